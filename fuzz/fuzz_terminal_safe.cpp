// libFuzzer target: arbitrary bytes through terminal_safe and the caret line. Nothing they return
// may act on a terminal: no C0 control or DEL (ESC, BEL), no byte that is not UTF-8 (a raw CSI,
// 0x9B), no C1 control as UTF-8 (C2 80 to C2 9F) and no bidirectional control (E2 80 AA to AE,
// E2 81 A6 to A9, the marks U+200E, U+200F and U+061C); and escaping twice changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/diagnostic.h"
#include "base/display_text.h"
#include "terminal_check.h"

using namespace relalg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string safe = terminal_safe(text);
  check_shown(safe, false);
  if (terminal_safe(safe) != safe) std::abort();
  if (!text.empty()) {
    check_shown(query_context(text, 1 + static_cast<int>(data[0] % size)), true);
  }
  return 0;
}

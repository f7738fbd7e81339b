// libFuzzer target: arbitrary bytes through terminal_safe and the caret line. Nothing they return
// may act on a terminal: no C0 control or DEL (ESC, BEL), no byte that is not UTF-8 (a raw CSI,
// 0x9B), no C1 control as UTF-8 (C2 80 to C2 9F) and no bidirectional control (E2 80 AA to AE,
// E2 81 A6 to A9, the marks U+200E, U+200F and U+061C); and escaping twice changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "diagnostic.h"
#include "display_text.h"

using namespace relalg;

namespace {

// The UTF-8 forms of the characters that must never come out, listed byte by byte rather than
// by the rule that terminal_safe follows, so that a fault in that rule shows.
bool holds_forbidden_sequence(std::string_view text) {
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    const auto first = static_cast<unsigned char>(text[at]);
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (first == 0xC2 && second >= 0x80 && second <= 0x9F) return true;
    if (first == 0xD8 && second == 0x9C) return true;
    if (first != 0xE2 || at + 2 >= text.size()) continue;
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (second == 0x80 && ((third >= 0xAA && third <= 0xAE) || third == 0x8E || third == 0x8F)) {
      return true;
    }
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return true;
  }
  return false;
}

void check_shown(std::string_view shown, bool line_ends_allowed) {
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !(line_ends_allowed && byte == '\n')) || byte == 0x7F) std::abort();
  }
  if (!is_valid_utf8(shown) || holds_forbidden_sequence(shown)) std::abort();
}

}  // namespace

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

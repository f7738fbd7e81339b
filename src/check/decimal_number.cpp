// Through fast_float, the reader behind std::from_chars in libstdc++: emscripten's libc++ has no
// from_chars for a double.
#include "check/decimal_number.h"

#include <fast_float/fast_float.h>

#include <cmath>

namespace relalg {

bool read_decimal(std::string_view text, double& value) {
  const char* last = text.data() + text.size();
  const auto [end, error] = fast_float::from_chars(text.data(), last, value);
  return !text.empty() && error == std::errc() && end == last && std::isfinite(value);
}

}  // namespace relalg

// Decimal numbers of the command line and the exercise sheet (seconds, points), read the same way
// by the native and the WebAssembly programs.
#pragma once

#include <string_view>

namespace relalg {

// True when the whole of `text` is a finite decimal number as std::from_chars reads one ("2",
// "0.5", "1e3"; not "", " 2", "+2", "2s" or "inf"), stored in `value`.
bool read_decimal(std::string_view text, double& value);

}  // namespace relalg

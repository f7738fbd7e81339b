// Conversions between 32-bit integers and their decimal texts, exactly as the C library's
// atoi and a standard output stream make them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace relalg {

// Room for the decimal text of any 32-bit integer ("-2147483648").
using int_digits = std::array<char, 11>;

// The value glibc's atoi gives for `text`: leading white space skipped, an optional sign, the
// digits up to the first other byte (0 when there are none); strtol's value saturated to the
// 64-bit range, then cut to its low 32 bits.
int32_t text_to_int(std::string_view text);

// text_to_int(text), and in `canonical` whether `text` is exactly the decimal text of that value
// ("7", "-12"; not "007", "+7", "-0", " 7" or a number beyond 32 bits).
int32_t text_to_int(std::string_view text, bool& canonical);

// The decimal text of `value` as a stream writes an int ("-" for negatives, no leading zeros),
// written into `digits`, which must outlive the view.
std::string_view int_to_text(int32_t value, int_digits& digits);

// True when `text` is an optional sign and decimal digits only, with a value in the 32-bit range
// ("7", "+7", "007", "-0"; not "", "12abc", " 7" or "99999999999").
bool is_whole_number(std::string_view text);

}  // namespace relalg

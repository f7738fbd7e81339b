// Integer conversions that reproduce the C library's results without its NUL-terminated strings.
#include "base/number.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace relalg {

namespace {

// Reading text as a number has a quick path and a tolerant one. The two-argument text_to_int makes
// one strict pass over plain decimal text and hands anything else to the one-argument version, so
// both give the same value. Every scan is bounded by the view's size, and no state is kept between
// calls.
bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int32_t text_to_int(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // strtol saturates at LONG_MIN or LONG_MAX; the magnitude of LONG_MIN is one more.
  const uint64_t limit = uint64_t{std::numeric_limits<int64_t>::max()} + (negative ? 1 : 0);
  uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<uint64_t>(text[i] - '0');
    // The test is magnitude * 10 + digit > limit, rearranged so that it cannot overflow. Once at
    // the limit, the magnitude stays there for all further digits.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  // Negating in unsigned arithmetic keeps a magnitude of 2^63 defined. The cut then keeps the low
  // 32 bits: "4294967297" gives 1, and a positive text saturated at 2^63 - 1 gives -1.
  const uint64_t value = negative ? 0 - magnitude : magnitude;
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t text_to_int(std::string_view text, bool& canonical) {
  const bool negative = !text.empty() && text[0] == '-';
  const size_t first = negative ? 1 : 0;
  const size_t count = text.size() - first;
  // One test per digit: a canonical text has 1 to 10 digits and no leading zero.
  canonical = count >= 1 && count <= 10 && (text[first] != '0' || count == 1);
  uint64_t magnitude = 0;
  for (size_t i = first; canonical && i < text.size(); ++i) {
    // A byte below '0' wraps to a huge unsigned value, so a single comparison rejects bytes on
    // both sides of the digits.
    const auto digit = static_cast<unsigned>(text[i]) - unsigned{'0'};
    canonical = digit <= 9;
    magnitude = magnitude * 10 + digit;
  }
  const uint64_t limit = uint64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
  canonical = canonical && magnitude <= limit && !(negative && magnitude == 0);
  if (!canonical) return text_to_int(text);
  return static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
}

std::string_view int_to_text(int32_t value, int_digits& digits) {
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return {digits.data(), static_cast<size_t>(result.ptr - digits.data())};
}

bool is_whole_number(std::string_view text) {
  const bool sign = !text.empty() && (text[0] == '+' || text[0] == '-');
  const std::string_view digits = text.substr(sign ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  // With leading zeros skipped, ten digits at most reach the loop, so the 64-bit sum cannot
  // overflow.
  if (digits.size() - first > 10) return false;
  int64_t value = 0;
  for (size_t i = first; i < digits.size(); ++i) value = value * 10 + (digits[i] - '0');
  if (sign && text[0] == '-') value = -value;
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

}  // namespace relalg

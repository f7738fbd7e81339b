// Small text helpers for messages and lists.
#include "base/text.h"

#include <cctype>
#include <unordered_map>

namespace relalg {

// These helpers build the pieces of readable messages: quoted text, counts, lists, ordinals and
// escapes. Most return a new string, while append_hex_escape extends the caller's and
// repeated_names returns views into the caller's text.
std::string quoted(std::string_view text) {
  std::string result = "\"";
  result += text;
  result += '"';
  return result;
}

std::string count_of(size_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text += ' ';
  text += noun;
  if (count != 1) text += 's';
  return text;
}

std::string lower_case(std::string_view text) {
  std::string lowered(text);
  // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
  // the unsigned cast.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

std::string joined_names(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string name_apart(std::string name, const std::vector<std::string>& taken) {
  // The suffix comes before the first test, so the result always differs from the given name: "x"
  // becomes "x2", or "x22" if "x2" is taken.
  do {
    name += '2';
  } while (is_one_of(name, taken));
  return name;
}

std::string ordinal(int k) {
  static constexpr std::string_view k_ordinals[] = {"first", "second", "third", "fourth", "fifth"};
  // k counts from zero: 0 gives "first", 5 gives "6th".
  if (k >= 0 && k < 5) return std::string(k_ordinals[k]);
  return ordinal_number(static_cast<size_t>(k) + 1);
}

std::string ordinal_number(size_t number) {
  static constexpr std::string_view k_suffixes[] = {"th", "st", "nd", "rd"};
  const size_t last = number % 10;
  const bool teen = number % 100 / 10 == 1;
  // A tens digit of 1 forces "th": 112 gives "112th", but 22 gives "22nd".
  return std::to_string(number) + std::string(k_suffixes[!teen && last <= 3 ? last : 0]);
}

std::string spoken_list(std::span<const std::string> items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

void append_hex_escape(unsigned char byte, std::string& out) {
  constexpr char k_digits[] = "0123456789ABCDEF";
  out += "\\x";
  out += k_digits[byte >> 4];
  out += k_digits[byte & 0xF];
}

std::vector<std::string_view> repeated_names(std::span<const std::string_view> names) {
  std::unordered_map<std::string_view, int> seen;
  std::vector<std::string_view> repeated;
  for (std::string_view name : names) {
    // Testing for exactly 2 lists a name once, however often it recurs, in order of second
    // appearances.
    if (++seen[name] == 2) repeated.push_back(name);
  }
  return repeated;
}

}  // namespace relalg

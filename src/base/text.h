// Small text helpers that messages and lists share: quoting, counts with their noun, ordinals,
// joining, hex escapes and looking a name up in a list.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relalg {

// `text` in double quotes: "R".
std::string quoted(std::string_view text);

// "1 value", "2 values": a count with its noun, for messages.
std::string count_of(size_t count, std::string_view noun);

// `text` with its ASCII letters in lower case.
std::string lower_case(std::string_view text);

// The names joined by ", ": "sid, name".
std::string joined_names(const std::vector<std::string>& names);

// A name of its own for a copy of `name` among `taken`: name2, name22, ...
std::string name_apart(std::string name, const std::vector<std::string>& taken);

// "first", "second", ... "fifth", then "6th", "21st", ...: the ordinal of parameter k, counted
// from 0, in words where a message reads best with them.
std::string ordinal(int k);

// "1st", "2nd", "3rd", "4th", "11th", "21st", ...: the ordinal of `number`, counted from 1.
std::string ordinal_number(size_t number);

// The texts of `items` as a sentence lists them: "a", "a and b", "a, b and c".
std::string spoken_list(std::span<const std::string> items);

// Appends `byte` as "\xNN" with upper-case hex digits.
void append_hex_escape(unsigned char byte, std::string& out);

// Position of the first element of `names` equal to `name`, byte for byte, or -1.
template <class Names>
int position_of(const Names& names, std::string_view name) {
  int position = 0;
  for (const auto& candidate : names) {
    if (std::string_view(candidate) == name) return position;
    ++position;
  }
  return -1;
}

// True when `name` is one of `names`.
template <class Names>
bool is_one_of(std::string_view name, const Names& names) {
  return position_of(names, name) >= 0;
}

// The names that stand more than once in `names`, each once, at its second place.
std::vector<std::string_view> repeated_names(std::span<const std::string_view> names);

}  // namespace relalg

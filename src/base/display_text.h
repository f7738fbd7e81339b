// Text as a person sees it: characters of UTF-8 (an invalid byte counts as one), and names with
// their invisible characters made visible.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace relalg {

// The bytes of a UTF-8 byte order mark, U+FEFF.
inline constexpr std::string_view k_byte_order_mark = "\xEF\xBB\xBF";

// The length in bytes of the character at byte `at` of `text`: 1 to 4 for a well-formed UTF-8
// sequence, 1 for a byte that starts none.
size_t character_length(std::string_view text, size_t at);

// Calls each(character) for the characters of `text` in order, each a view of its bytes: a
// well-formed UTF-8 sequence, or a single byte that starts none.
template <class Each>
void for_each_character(std::string_view text, Each&& each) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = character_length(text, at);
    each(text.substr(at, length));
    at += length;
  }
}

// True when `character`, as for_each_character gives it, is a byte that is not UTF-8.
inline bool is_invalid_byte(std::string_view character) {
  return character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80;
}

// The 1-based character column of each 1-based byte column of a text, counted once, for callers
// that ask for many columns of one long text.
class character_columns {
 public:
  explicit character_columns(std::string_view text);
  // The character column of `byte_column` (1 past the end allowed).
  int of(int byte_column) const;

 private:
  std::vector<int> columns;  // columns[i]: the character column of byte i
};

// The number of characters in `text`.
size_t character_count(std::string_view text);

// `text` with its invisible characters shown: a space as "·", a tab as "\t", a carriage return
// as "\r", a byte order mark as "\uFEFF", other control characters and invalid bytes as "\xNN".
std::string visible(std::string_view text);

// What invisible characters `text` holds, as "a space", "a tab and a space"; "" for none. Only a
// space at either end counts as invisible.
std::string invisible_characters(std::string_view text);

// `text` without the spaces, tabs, carriage returns and byte order marks at its ends.
std::string_view without_invisible_ends(std::string_view text);

}  // namespace relalg

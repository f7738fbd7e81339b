// Text as a person sees it: characters of UTF-8 (an invalid byte counts as one), input text made
// safe to show on a terminal, and names with their invisible characters made visible.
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

// True when every byte of `text` belongs to a well-formed UTF-8 sequence.
bool is_valid_utf8(std::string_view text);

// The code point of `character`, a well-formed UTF-8 sequence as for_each_character gives it.
char32_t code_point(std::string_view character);

// True when `character`, as for_each_character gives it, would act on a terminal or reorder the
// text around it instead of showing: a C0 or C1 control, DEL, a bidirectional control (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) or an invalid byte.
bool is_unsafe_character(std::string_view character);

// Appends "\u" and the code point in upper-case hex digits, at least four: "\u202E".
void append_unicode_escape(char32_t point, std::string& out);

// Appends `character`, as for_each_character gives it, as an escape: "\x1B" for a single byte,
// "\u202E" for the code point of a longer sequence.
void append_escape(std::string_view character, std::string& out);

// `text` safe to show on a terminal: each unsafe character as its escape ("\x1B", "\x9B",
// "\u009B", "\u202E"), every other character unchanged. Every piece of input text that reaches
// standard output or standard error goes through it.
std::string terminal_safe(std::string_view text);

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
// as "\r", a byte order mark as "\uFEFF", other unsafe characters escaped as terminal_safe does.
std::string visible(std::string_view text);

// What invisible characters `text` holds, as "a space", "a tab and a space"; "" for none. Only a
// space at either end counts as invisible.
std::string invisible_characters(std::string_view text);

// `text` without the spaces, tabs, carriage returns and byte order marks at its ends.
std::string_view without_invisible_ends(std::string_view text);

}  // namespace relalg

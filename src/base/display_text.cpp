// UTF-8 character boundaries, escapes of unsafe characters and the visible form of names.
#include "base/display_text.h"

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace relalg {

namespace {

// Splits text into UTF-8 characters and bases counting, columns, validity and escaping on that
// split. character_length() sets each boundary, and for_each_character() passes the pieces on. A
// byte outside any well-formed sequence becomes a piece of its own, recognized later by its size
// of 1 and a value of 0x80 or more. is_unsafe_character() decides what terminal_safe() replaces,
// and append_escape() gives the replacement its form.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The sequence length that a lead byte announces, or 0 for a byte that leads none.
size_t announced_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. Continuation
  // bytes, from 0x80 to 0xBF, also fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The range the second byte of a sequence must lie in, so that no sequence is overlong, a
// surrogate or beyond U+10FFFF.
bool second_byte_fits(unsigned char lead, unsigned char second) {
  // Only the bound that is special to each lead is tested; that the byte is a continuation at all
  // is left to the loop in character_length().
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second < 0xA0;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second < 0x90;
  return true;
}

// The bidirectional controls: marks, embeddings, overrides and isolates, which reorder what a
// terminal shows around them.
bool is_bidirectional_control(char32_t point) {
  return point == 0x061C || point == 0x200E || point == 0x200F ||
         (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

}  // namespace

size_t character_length(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = announced_length(lead);
  // `at` must lie inside the text. A sequence cut off by the end counts byte by byte: a final
  // "\xE2\x82" gives two characters of length 1, and text[at + 1] is never read past the end.
  if (length <= 1 || at + length > text.size()) return 1;
  if (!second_byte_fits(lead, static_cast<unsigned char>(text[at + 1]))) return 1;
  for (size_t i = 1; i < length; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[at + i]))) return 1;
  }
  return length;
}

size_t character_count(std::string_view text) {
  size_t count = 0;
  for_each_character(text, [&](std::string_view) { ++count; });
  return count;
}

character_columns::character_columns(std::string_view text) {
  columns.reserve(text.size() + 1);
  int column = 1;
  for_each_character(text, [&](std::string_view character) {
    // Each byte of a character gets the same column: "é1" gives 1, 1, 2, and the entry added after
    // the loop is 3, for the place past the end.
    columns.insert(columns.end(), character.size(), column++);
  });
  columns.push_back(column);
}

int character_columns::of(int byte_column) const {
  // Columns below 1 are read as 1, and those beyond the text as the place past its end, so any int
  // is accepted.
  const auto at = static_cast<size_t>(std::max(byte_column, 1) - 1);
  return columns[std::min(at, columns.size() - 1)];
}

bool is_valid_utf8(std::string_view text) {
  bool valid = true;
  for_each_character(
      text, [&](std::string_view character) { valid = valid && !is_invalid_byte(character); });
  return valid;
}

char32_t code_point(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead;
  // The mask drops the length bits of the lead: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
  // gives 0x2, then 0x82, then 0x20AC.
  char32_t point = lead & (0x7F >> character.size());
  for (const char continuation : character.substr(1)) {
    point = (point << 6) | (static_cast<unsigned char>(continuation) & 0x3F);
  }
  return point;
}

bool is_unsafe_character(std::string_view character) {
  // Has to come before code_point(), which returns a single byte as it is: a lone 0xE9 would pass
  // for the printable U+00E9.
  if (is_invalid_byte(character)) return true;
  const char32_t point = code_point(character);
  return point < 0x20 || (point >= 0x7F && point <= 0x9F) || is_bidirectional_control(point);
}

void append_unicode_escape(char32_t point, std::string& out) {
  constexpr char k_digits[] = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = point > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
    out += k_digits[(point >> shift) & 0xF];
  }
}

void append_escape(std::string_view character, std::string& out) {
  if (character.size() == 1) {
    append_hex_escape(static_cast<unsigned char>(character[0]), out);
  } else {
    append_unicode_escape(code_point(character), out);
  }
}

std::string terminal_safe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for_each_character(text, [&](std::string_view character) {
    if (is_unsafe_character(character)) {
      append_escape(character, safe);
    } else {
      safe += character;
    }
  });
  return safe;
}

std::string visible(std::string_view text) {
  std::string shown;
  for_each_character(text, [&](std::string_view character) {
    if (character == " ") {
      shown += "\xC2\xB7";
    } else if (character == "\t") {
      // Tab and carriage return are tested before the general case, which would show them as hex
      // escapes.
      shown += "\\t";
    } else if (character == "\r") {
      shown += "\\r";
    } else if (character == k_byte_order_mark || is_unsafe_character(character)) {
      // The byte order mark is named here because is_unsafe_character() does not count it, so
      // terminal_safe() leaves it unchanged.
      append_escape(character, shown);
    } else {
      shown += character;
    }
  });
  return shown;
}

std::string invisible_characters(std::string_view text) {
  std::vector<std::string> found;
  const auto note = [&](bool present, std::string_view what) {
    if (present) found.emplace_back(what);
  };
  // A space between words shows; one at either end does not.
  note(text.starts_with(' ') || text.ends_with(' '), "a space (shown as \xC2\xB7)");
  note(text.find('\t') != std::string_view::npos, "a tab");
  note(text.find('\r') != std::string_view::npos, "a carriage return");
  note(text.find(k_byte_order_mark) != std::string_view::npos, "a byte order mark");
  bool control = false;
  for_each_character(text, [&](std::string_view character) {
    // Tabs and carriage returns are unsafe too, but have been noted by name above and would
    // otherwise be reported twice.
    control = control || (is_unsafe_character(character) && character != "\t" && character != "\r");
  });
  note(control, "a control character or an invalid byte");
  return spoken_list(found);
}

std::string_view without_invisible_ends(std::string_view text) {
  constexpr std::string_view k_invisible = " \t\r\xEF\xBB\xBF";
  const size_t first = text.find_first_not_of(k_invisible);
  // When nothing else is left, the result is an empty view at the end of `text`, still pointing
  // into it.
  if (first == std::string_view::npos) return text.substr(text.size());
  return text.substr(first, text.find_last_not_of(k_invisible) + 1 - first);
}

}  // namespace relalg

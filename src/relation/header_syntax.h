// The grammar of header lines such as "R(a int, b char(10))", read in one place: the table name,
// the attribute declarations, and the name and type each declares.
#pragma once

#include <string_view>
#include <vector>

namespace relalg {

// The type text of an int attribute; every other type text makes a char attribute.
inline constexpr std::string_view k_int_type = "int";

// One attribute declaration of a header line.
struct attribute_declaration {
  std::string_view written;    // as written between commas, trimmed
  std::string_view name;       // before its first space
  std::string_view type_text;  // after its last space
  std::string_view type;       // "int", or the width text of a char attribute
};

// What keeps a header line from declaring a table.
enum class header_fault { none, no_attributes, declaration_without_space };

// A header line as read: its table name and declarations, or the fault that stops it.
struct header_reading {
  std::string_view name;  // the text before the first "(", spaces included
  std::vector<attribute_declaration> attributes;
  header_fault fault = header_fault::none;
  std::string_view faulty_declaration;  // with declaration_without_space
};

// True when both readings declare the same table: the same fault, or the same attribute names
// and types.
bool declares_same(const header_reading& a, const header_reading& b);

// Reads a header line. The attribute list runs from after the first "(" to before the line's
// last character, whatever that is; each declaration's name is its text before its first space,
// its type the text after its last space.
header_reading read_header(std::string_view header);

// The attribute list of a header line: after its first "(", up to and not including its last
// character ("R(a int)" gives "a int"); the line without its last character when it has no "(".
std::string_view attribute_list_of(std::string_view header);

// The width text of a char type text: after its last "(", up to and not including its last
// character ("char(10)" gives "10", "char" gives "cha").
std::string_view width_text_of(std::string_view type);

// True when `width` is a width written as a plain positive number, as in char(10).
bool is_plain_width(std::string_view width);

// Splits `text` at commas into `pieces`, each trimmed of spaces. A comma at position 0 belongs
// to the first piece; there is always at least one piece.
void split_values(std::string_view text, std::vector<std::string_view>& pieces);

// `text` without its leading and trailing spaces (only byte 0x20).
std::string_view trim_spaces(std::string_view text);

}  // namespace relalg

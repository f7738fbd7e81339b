// Header lines read into a table name and attribute declarations, and the comma splitting that
// header lines and data lines share.
#include "relation/header_syntax.h"

#include <algorithm>

#include "base/number.h"

namespace relalg {

namespace {

// The text after the first "(" of `text` (after its last "(" when `last`), up to and not
// including its last character; when `text` holds no "(", the text without its last character.
std::string_view inside_parens(std::string_view text, bool last) {
  const size_t open = last ? text.rfind('(') : text.find('(');
  const size_t start = open == std::string_view::npos ? 0 : open + 1;
  const size_t end = text.empty() ? 0 : text.size() - 1;
  // For "R(" start is 2 and end is 1, so the test keeps the unsigned subtraction from wrapping.
  return start < end ? text.substr(start, end - start) : std::string_view{};
}

}  // namespace

header_reading read_header(std::string_view header) {
  header_reading reading;
  reading.name = header.substr(0, header.find('('));
  std::vector<std::string_view> declarations;
  split_values(attribute_list_of(header), declarations);
  // split_values gives at least one piece, so the empty list of "R()" shows up as a single empty
  // piece. In "R(a int,)" the empty piece is the second one, and it is reported as a declaration
  // without a space.
  if (declarations.size() == 1 && declarations[0].empty()) {
    reading.fault = header_fault::no_attributes;
    return reading;
  }
  for (std::string_view declaration : declarations) {
    const size_t first_space = declaration.find(' ');
    if (first_space == std::string_view::npos) {
      reading.fault = header_fault::declaration_without_space;
      reading.faulty_declaration = declaration;
      // The declarations read before the faulty one stay in `attributes`.
      return reading;
    }
    // Words between the first and the last space count for neither name nor type: "a big int"
    // declares an int named a.
    const std::string_view type_text = declaration.substr(declaration.rfind(' ') + 1);
    const std::string_view type = type_text == k_int_type ? k_int_type : width_text_of(type_text);
    reading.attributes.push_back(
        {declaration, declaration.substr(0, first_space), type_text, type});
  }
  return reading;
}

bool declares_same(const header_reading& a, const header_reading& b) {
  const auto same_attribute = [](const attribute_declaration& x, const attribute_declaration& y) {
    // Compares the derived type and not its spelling, so "char(10)" and "varchar(10)" agree, as
    // both give "10".
    return x.name == y.name && x.type == y.type;
  };
  // With both ends given, std::equal also returns false when the lists differ in length.
  return a.name == b.name && a.fault == b.fault &&
         std::equal(a.attributes.begin(), a.attributes.end(), b.attributes.begin(),
                    b.attributes.end(), same_attribute);
}

std::string_view attribute_list_of(std::string_view header) { return inside_parens(header, false); }

std::string_view width_text_of(std::string_view type) { return inside_parens(type, true); }

bool is_plain_width(std::string_view width) {
  // The first test turns away "" and all zeros such as "00", so width[0] exists when it is read.
  return width.find_first_not_of('0') != std::string_view::npos && is_whole_number(width) &&
         width[0] != '+' && width[0] != '-';
}

void split_values(std::string_view text, std::vector<std::string_view>& pieces) {
  pieces.clear();
  size_t start = 0;
  // Only the first search skips a character: ",a,b" gives ",a" and "b", while "a,,b" gives "a", ""
  // and "b".
  for (size_t comma = text.find(',', 1); comma != std::string_view::npos;
       comma = text.find(',', start)) {
    pieces.push_back(trim_spaces(text.substr(start, comma - start)));
    start = comma + 1;
  }
  // The rest after the last comma is a piece even when empty, so "" gives one piece and "a," gives
  // two.
  pieces.push_back(trim_spaces(text.substr(start)));
}

std::string_view trim_spaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of spaces alone gives an empty view at its end, which still points into the caller's
  // text.
  if (first == std::string_view::npos) return text.substr(text.size());
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

}  // namespace relalg

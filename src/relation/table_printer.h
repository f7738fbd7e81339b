// The printed form of a table: the header line, then one line per row with the text forms of its
// values joined by ",". The same printer serves gettabledata and the output file.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "relation/table.h"

namespace relalg {

// Appends a type as a header line declares it: "int", or "char(10)" for the width text "10".
void print_type(std::string_view type, std::string& out);
// The type as print_type writes it.
std::string type_text(std::string_view type);
// Appends an attribute as a header line declares it: "a int", "b char(10)".
void print_attribute(std::string_view name, std::string_view type, std::string& out);
// The attribute as print_attribute writes it.
std::string attribute_text(std::string_view name, std::string_view type);
// Attribute `column` of `t` as print_attribute writes it.
std::string attribute_text(const table& t, int column);

// Appends the attributes as a header line lists them: "(a int, b char(10))".
void print_attributes(const table& t, std::string& out);
// Appends the header line without its line end: "R(a int, b char(10))".
void print_header(const table& t, std::string& out);
// Appends the text forms of a row's values joined by ",", without line end.
void print_row(const table& t, int row, std::string& out);

// Appends rows `first` to `end` - 1 of `t`, each followed by `line_end`; a block of many rows is
// printed in two halves on two threads (the second into `spare`, then appended).
void print_rows(const table& t, int first, int end, std::string_view line_end, std::string& out,
                std::string& spare);

// Appends the printed form of `t` to `out`, each line followed by `line_end`; after the header
// line and after each block of rows, line_done(out) may take the text written so far away.
template <class LineDone>
void print_table(const table& t, std::string_view line_end, std::string& out,
                 LineDone&& line_done) {
  // Rows are printed this many at a time: a few hundred KiB of text.
  constexpr int k_print_block = 16384;
  print_header(t, out);
  out += line_end;
  line_done(out);
  std::string spare;
  for (int first = 0; first < t.getnumofrows(); first += k_print_block) {
    print_rows(t, first, std::min(first + k_print_block, t.getnumofrows()), line_end, out, spare);
    line_done(out);
  }
}

}  // namespace relalg

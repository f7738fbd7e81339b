// Header lines and rows as text.
#include "relation/table_printer.h"

#include "base/thread_pair.h"

namespace relalg {

// Builds text by appending to a string the caller passes in, so larger pieces come from smaller
// ones: a type goes into an attribute, attributes into the header line, values into rows.
// gettabledata gives print_table a callback that does nothing, so the whole text gathers in one
// string.
std::string table::gettabledata() const {
  std::string text;
  print_table(*this, "\n", text, [](std::string&) {});
  return text;
}

void print_type(std::string_view type, std::string& out) {
  if (type == k_int_type) {
    out += type;
    return;
  }
  out += "char(";
  out += type;
  out += ')';
}

std::string type_text(std::string_view type) {
  std::string text;
  print_type(type, text);
  return text;
}

void print_attribute(std::string_view name, std::string_view type, std::string& out) {
  out += name;
  out += ' ';
  print_type(type, out);
}

std::string attribute_text(std::string_view name, std::string_view type) {
  std::string text;
  print_attribute(name, type, text);
  return text;
}

std::string attribute_text(const table& t, int column) {
  return attribute_text(t.getattrnames()[column], t.getattrtypes()[column]);
}

void print_attributes(const table& t, std::string& out) {
  const auto& names = t.getattrnames();
  const auto& types = t.getattrtypes();
  out += '(';
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    print_attribute(names[i], types[i], out);
  }
  out += ')';
}

void print_header(const table& t, std::string& out) {
  out += t.getname();
  print_attributes(t, out);
}

void print_row(const table& t, int row, std::string& out) {
  int_digits digits;
  for (int column = 0; column < t.getnumofcols(); ++column) {
    if (column > 0) out += ',';
    // The text is appended before the next getvalue call gets the same `digits`.
    out += t.getvalue(row, column, digits);
  }
}

namespace {

// Fewer rows are printed on one thread.
constexpr size_t k_shared_print_rows = 8192;

void print_lines(const table& t, int first, int end, std::string_view line_end, std::string& out) {
  for (int row = first; row < end; ++row) {
    print_row(t, row, out);
    out += line_end;
  }
}

}  // namespace

void print_rows(const table& t, int first, int end, std::string_view line_end, std::string& out,
                std::string& spare) {
  if (!worth_two_threads(static_cast<size_t>(end - first), k_shared_print_rows)) {
    print_lines(t, first, end, line_end, out);
    return;
  }
  // Halving the distance rather than a sum of row numbers avoids int overflow: rows 16384 to 32768
  // split at 24576.
  const int middle = first + (end - first) / 2;
  // print_table passes the same `spare` for each block; uncleared, it would print the previous
  // block's second half again.
  spare.clear();
  run_both(
      true, [&] { print_lines(t, middle, end, line_end, spare); },
      [&] { print_lines(t, first, middle, line_end, out); });
  // The halves go to separate strings, and appending the second one last keeps the rows in order.
  out += spare;
}

}  // namespace relalg

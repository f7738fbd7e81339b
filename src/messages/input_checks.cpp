// Messages for data lines and header lines, in the user's terms: what was written, what the
// program made of it.
#include "messages/input_checks.h"

#include <algorithm>
#include <optional>

#include "base/display_text.h"
#include "base/number.h"
#include "messages/declaration_advice.h"
#include "relation/table.h"
#include "relation/table_printer.h"

namespace relalg {

namespace {

// The values of `line` as the table stores them, printed as a row is printed.
std::string stored_form(const table& t, const std::vector<std::string_view>& values) {
  std::string text;
  int_digits digits;
  // One buffer serves all columns, because each value's text is appended before the next column
  // reuses it. `values` needs at least one entry per attribute, since the index below is
  // unchecked; surplus values are left out.
  for (int column = 0; column < t.getnumofcols(); ++column) {
    if (column > 0) text += ',';
    text += t.stored_form(column, values[column], digits);
  }
  return text;
}

// Expects a value already known to be at fault for an int attribute: the range itself is not
// tested here, so even "7" would be said to lie outside it. Digits after at most one sign count as
// a number that is too large or too small, as in "+99999999999"; "12a", "--5" and "-" count as no
// whole number.
std::string int_value_message(std::string_view value, const std::string& attribute) {
  int_digits digits;
  const std::string stored(int_to_text(text_to_int(value), digits));
  const bool sign = !value.empty() && (value[0] == '+' || value[0] == '-');
  const std::string_view magnitude = value.substr(sign ? 1 : 0);
  // The test for an empty magnitude is needed because find_first_not_of() gives npos for empty
  // text too, which would make a lone "-" a number out of range.
  if (!magnitude.empty() && magnitude.find_first_not_of("0123456789") == std::string_view::npos) {
    return std::string(value) + " lies outside the 32-bit range of " + attribute + ": stored as " +
           stored;
  }
  const std::string what = value.empty() ? "the empty value" : quoted(value);
  return what + " is not a whole number: " + attribute + " stores it as " + stored;
}

// "attribute name "\tname" holds a tab, ...".
std::string tab_message(std::string_view what, std::string_view name) {
  return std::string(what) + " " + quoted(visible(name)) +
         " holds a tab, which is kept as part of it: only spaces around names and values are "
         "dropped";
}

// "a space", "3 spaces", "a tab", "spaces and tabs": the blanks of `blanks` in words.
std::string blanks_in_words(std::string_view blanks) {
  const size_t spaces = static_cast<size_t>(std::count(blanks.begin(), blanks.end(), ' '));
  // Some but not all characters are spaces, so the rest are taken as tabs: " \t" counts 1 of 2.
  // Expects `blanks` to hold nothing but spaces and tabs, and at least one of them.
  if (spaces > 0 && spaces < blanks.size()) return "spaces and tabs";
  const std::string noun = spaces > 0 ? "space" : "tab";
  return blanks.size() == 1 ? "a " + noun : std::to_string(blanks.size()) + " " + noun + "s";
}

// The header line without the spaces and tabs after its final ")"; the line itself when
// something else ends it.
std::string_view without_blanks_after_paren(std::string_view header) {
  // For a line of blanks alone the search gives npos, and npos + 1 wraps to 0: `written` is then
  // empty, does not end with ")", and the line comes back unchanged.
  const std::string_view written = header.substr(0, header.find_last_not_of(" \t") + 1);
  return written.ends_with(')') ? written : header;
}

// The warning about where the attribute list of a header line ends, unless the line ends with
// its one final ")"; `last` is the last attribute as read.
std::optional<std::string> header_end_message(std::string_view header, const std::string& last) {
  const std::string_view written = without_blanks_after_paren(header);
  // A shorter result means that blanks follow a ")", since without_blanks_after_paren() gives the
  // whole line back in other cases. This comes first because such a line would also fail the next
  // test, with a vaguer message about its last character.
  if (written.size() < header.size()) {
    return "header line goes on after its final \")\" with " +
           blanks_in_words(header.substr(written.size())) +
           ": only its last character is dropped, so the last attribute is " + last +
           "; end the line at \")\"";
  }
  // back() needs a header that is not empty.
  if (header.back() != ')') {
    return "header line does not end with \")\": its last character " +
           quoted(header.substr(header.size() - 1)) + " is dropped, so the last attribute is " +
           last;
  }
  // Parentheses are counted, not matched. "R(a char(8)" ends with ")" but has two "(" against one
  // ")", so the one that closes the width is taken to end the list. A surplus of ")" draws no
  // message here.
  if (std::count(header.begin(), header.end(), '(') >
      std::count(header.begin(), header.end(), ')')) {
    return "header line lacks a \")\": its last one is taken to end the attribute list, so the "
           "last attribute is " +
           last;
  }
  return std::nullopt;
}

}  // namespace

// Finds a tab or a pair of quotes that a char attribute would keep as part of the value. Int
// attributes, empty values and values beyond the last attribute get no mark. Tabs are tested
// first, so a value with a tab at either end is never marked as quoted.
std::optional<warning_kind> value_mark(const table& t, int column, std::string_view value) {
  if (value.empty() || column >= t.getnumofcols() || t.isint(column)) return {};
  const char first = value.front();
  if (first == '\t' || value.back() == '\t') return warning_kind::tab_kept;
  // The size test keeps a lone quote character, which is both first and last, from passing as a
  // quoted value.
  if (value.size() >= 2 && (first == '\'' || first == '"') && value.back() == first) {
    return warning_kind::quoted_value;
  }
  return {};
}

// Call it when value_mark() gives a mark for the same arguments: whatever is not tab_kept is
// worded as a quoted value, and its first and last characters are cut off in the advice. A value
// with tabs at both ends is said to start with one.
std::string value_mark_message(const table& t, int column, std::string_view value) {
  const std::string of = " of attribute " + quoted(visible(t.getattrnames()[column]));
  if (value_mark(t, column, value) == warning_kind::tab_kept) {
    return "the value " + quoted(visible(value)) + of +
           (value.front() == '\t' ? " starts" : " ends") +
           " with a tab, which is kept as part of the value: only spaces around values are "
           "dropped";
  }
  return "the value " + std::string(value) + of +
         " keeps its quotes: values are written without them, as " +
         std::string(value.substr(1, value.size() - 2));
}

// Gives the first char attribute whose value is empty, or -1. Empty int values are passed over, as
// int_value_message() has its own wording for them. Taking the smaller of the two counts keeps the
// index valid for rows with too few or too many values.
int empty_value_column(const table& t, const std::vector<std::string_view>& values) {
  const int width = std::min(t.getnumofcols(), static_cast<int>(values.size()));
  for (int column = 0; column < width; ++column) {
    if (values[column].empty() && !t.isint(column)) return column;
  }
  return -1;
}

std::string empty_value_message(const table& t, int column) {
  return "the value of attribute " + quoted(visible(t.getattrnames()[column])) +
         " is empty: it is stored as \"\", which prints as nothing (an empty line where it stands "
         "alone), and a comparison reads the attribute's name in its place; write the value "
         "between the commas";
}

namespace {

// The pieces of `line` cut at `separator`, trimmed of spaces; runs of spaces count as one.
std::vector<std::string_view> cut_at(std::string_view line, char separator) {
  std::vector<std::string_view> pieces;
  // The loop runs while start <= size, so a separator at the very end still yields a last, empty
  // piece: "a;b;" cut at ";" gives "a", "b" and "". For spaces empty pieces are dropped, so "a  b"
  // gives two pieces.
  for (size_t start = 0; start <= line.size();) {
    const size_t end = std::min(line.find(separator, start), line.size());
    const std::string_view piece = trim_spaces(line.substr(start, end - start));
    if (!piece.empty() || separator != ' ') pieces.push_back(piece);
    start = end + 1;
  }
  return pieces;
}

// "; ..." when a row of one value holds `width` values separated by ";", tabs or spaces.
std::string separator_hint(std::string_view line, size_t width) {
  static constexpr std::pair<char, std::string_view> k_separators[] = {
      {';', "\";\" (as a CSV export may)"}, {'\t', "tabs"}, {' ', "spaces"}};
  // The first separator that yields exactly `width` pieces wins, so the order of the list matters.
  // With width 2, "a b;c" is cut at ";" into "a b" and "c"; cutting at spaces would also give two
  // pieces, "a" and "b;c".
  for (const auto& [separator, said] : k_separators) {
    const std::vector<std::string_view> pieces = cut_at(line, separator);
    // Without the test for width < 2, a line with no separator in it would match a table of one
    // attribute as its single piece.
    if (pieces.size() != width || width < 2) continue;
    std::string fixed;
    for (std::string_view piece : pieces) fixed += (fixed.empty() ? "" : ", ") + std::string(piece);
    return "; values are separated by commas, and this row separates them by " + std::string(said) +
           ": write " + fixed;
  }
  return "";
}

// Both limits are inclusive. A `least` of 1 or more is what refuses empty text, since all_of() is
// true for no characters.
bool is_digits(std::string_view text, size_t least, size_t most) {
  if (text.size() < least || text.size() > most) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a row with more values than `t` has attributes most likely means: a comma at its end, or
// a number of an int attribute written with thousands separators; "" when neither.
std::string extra_values_cause(const table& t, const std::vector<std::string_view>& values,
                               std::string_view line) {
  const size_t width = static_cast<size_t>(t.getnumofcols());
  // Exactly one value too many, together with a comma at the end of the line, shows that the last
  // comma made the surplus.
  if (values.size() == width + 1 && trim_spaces(line).ends_with(',')) {
    return "the row ends with \",\", which starts an empty value that is ignored: delete the last "
           "comma";
  }
  // Looks for an int value of 1 to 3 digits followed by groups of exactly 3. For two int
  // attributes, "50,000,5" has 3 values: "50" is followed by one group, 3 - 1 = 2 fits, and the
  // advice is to write 50000. The bound i + 1 < width keeps an attribute after this one, which the
  // message names.
  for (size_t i = 0; i + 1 < values.size() && i + 1 < width; ++i) {
    if (!t.isint(static_cast<int>(i)) || !is_digits(values[i], 1, 3)) continue;
    size_t groups = 0;
    while (i + groups + 1 < values.size() && is_digits(values[i + groups + 1], 3, 3)) ++groups;
    // The groups must account for the whole surplus. "1,200,300" in a table of two attributes has
    // 2 groups after "1", which leaves 3 - 2 = 1 value, so no number is proposed from there.
    if (groups == 0 || values.size() - groups != width) continue;
    std::string written(values[i]);
    std::string number(values[i]);
    for (size_t g = 1; g <= groups; ++g) {
      written.push_back(',');
      written.append(values[i + g]);
      number += values[i + g];
    }
    const std::string next = t.getattrnames()[i + 1];
    return quoted(written) + " is one number written with a thousands separator, so " +
           t.getattrnames()[i] + " takes " + std::string(values[i]) + " and " + next + " takes " +
           quoted(values[i + 1]) + ": write " + number;
  }
  return "";
}

}  // namespace

std::string message_of(const line_fault& fault, const table& t, std::string_view line) {
  std::vector<std::string_view> values;
  split_values(line, values);
  const auto width = static_cast<size_t>(t.getnumofcols());
  const std::string shape = "the row has " + count_of(values.size(), "value") + ", but table " +
                            quoted(t.getname()) + " has " + count_of(width, "attribute");
  switch (fault.fault) {
    case line_fault::what::too_few_values:
      // A hint about the separator makes sense when the whole row was read as one value. A row
      // that has a comma somewhere gets the counts alone.
      return values.size() == 1 ? shape + separator_hint(line, width) : shape;
    case line_fault::what::extra_values: {
      const std::string cause = extra_values_cause(t, values, line);
      if (!cause.empty()) return shape + ": " + cause;
      // Relies on the fault meaning more values than attributes; otherwise this unsigned
      // subtraction would wrap around.
      const size_t extra = values.size() - width;
      return shape + ": the last " + (extra == 1 ? "value is" : count_of(extra, "value") + " are") +
             " ignored";
    }
    case line_fault::what::int_value:
      return int_value_message(values[fault.attribute], attribute_text(t, fault.attribute));
    case line_fault::what::cut_value: {
      const std::string_view value = values[fault.attribute];
      int_digits digits;
      return quoted(value) + " is longer than " + attribute_text(t, fault.attribute) +
             ": stored as " + quoted(t.stored_form(fault.attribute, value, digits));
    }
    case line_fault::what::prints_alike:
      return "the row is stored as " + quoted(stored_form(t, values)) +
             ", like an earlier row of table " + quoted(t.getname()) +
             ": both are kept, because their values are written differently (as 007 and 7 are)";
  }
  return shape;
}

// Faults without a case of their own, too_few_values among them, come out as prints_alike, so a
// new fault that has its own warning kind needs a case here.
warning_kind kind_of(line_fault::what fault) {
  switch (fault) {
    case line_fault::what::extra_values:
      return warning_kind::extra_values;
    case line_fault::what::int_value:
      return warning_kind::int_value;
    case line_fault::what::cut_value:
      return warning_kind::cut_value;
    default:
      return warning_kind::prints_alike;
  }
}

// Needs a reading with at least one attribute, since back() is taken below. The warnings come in a
// fixed order: the end of the line, the declarations, tabs in the table name, tabs in attribute
// names, and repeated names.
std::vector<std::pair<warning_kind, std::string>> header_warnings(std::string_view header,
                                                                  const header_reading& reading) {
  // Spaces and tabs after the final ")" are not part of the attribute list as a learner reads it:
  // when the line declares the same table without them, it is judged as written without them.
  const std::string_view written = without_blanks_after_paren(header);
  if (written.size() < header.size()) {
    const header_reading written_reading = read_header(written);
    // This goes one level deep: `written` ends with ")", so the call finds no blanks to cut. When
    // the two readings differ, the blanks changed the table, and header_end_message() reports them
    // below.
    if (declares_same(written_reading, reading)) return header_warnings(written, written_reading);
  }
  std::vector<std::pair<warning_kind, std::string>> warnings;
  const auto& attributes = reading.attributes;
  const attribute_declaration& last = attributes.back();
  std::string last_text = quoted(attribute_text(last.name, last.type));
  // The text of an int attribute already says what it is. Other types get their meaning added,
  // such as ", a char attribute of width 8".
  if (last.type != k_int_type) last_text += ", " + attribute_meaning(last);
  const auto end_message = header_end_message(header, last_text);
  if (end_message) warnings.emplace_back(warning_kind::header_end, *end_message);
  for (size_t i = 0; i < attributes.size(); ++i) {
    // The warning about the line's end already tells how the last attribute was read. Its
    // declaration is distorted by the wrong end, so advice on it would mislead.
    if (end_message && i + 1 == attributes.size()) break;
    if (auto advice = declaration_advice(attributes[i])) {
      warnings.emplace_back(warning_kind::type_text, std::move(*advice));
    }
  }
  if (reading.name.find('\t') != std::string_view::npos) {
    warnings.emplace_back(warning_kind::tab_kept, tab_message("table name", reading.name));
  }
  std::vector<std::string_view> names;
  // Names are gathered in full first, because repeats can be told only from the whole list.
  for (const attribute_declaration& attribute : attributes) {
    names.push_back(attribute.name);
    if (attribute.name.find('\t') != std::string_view::npos) {
      warnings.emplace_back(warning_kind::tab_kept, tab_message("attribute name", attribute.name));
    }
  }
  for (std::string_view name : repeated_names(names)) {
    warnings.emplace_back(warning_kind::attribute_name_again, repeated_name_message(name));
  }
  return warnings;
}

// Call it for a reading with a fault: whatever is not no_attributes is worded as a faulty
// declaration.
std::string header_fault_message(std::string_view header, const header_reading& reading) {
  // A line of spaces is a row or a header line, never a blank line.
  const std::string spaces_hint =
      is_spaces(header) ? ": a line of spaces is not blank; a blank line must be empty" : "";
  if (reading.fault == header_fault::no_attributes) {
    return "header line " + quoted(header) + " declares no attributes" + spaces_hint;
  }
  return "attribute declaration " + quoted(reading.faulty_declaration) +
         " needs a name, a space and a type, as in \"a int\"" +
         declaration_without_space_hint(reading.faulty_declaration) + spaces_hint;
}

std::string row_without_table_message() {
  return "a row with no table: a table starts with a header line after a blank line";
}

std::string byte_order_mark_message() {
  return "the file starts with a UTF-8 byte order mark, which is read as part of the query: save "
         "the file without it";
}

std::string table_name_again_message(std::string_view name, int first_line) {
  return "table name " + quoted(name) + " is given again (first on line " +
         std::to_string(first_line) + "): a reference by that name finds the first";
}

std::string spaces_line_message() {
  return "the line of spaces is a row of empty values, not a blank line: a blank line must be "
         "empty";
}

std::string header_like_row_message() {
  return "the row looks like a header line: a new table starts only after a blank line";
}

// Judges by the number of values alone, not by their types, so "x,y" passes for any table of two
// attributes. A line with "(" may be a header line and is refused, even if it could be a row. A
// line of spaces has no comma and would otherwise pass as the one value of a table with one
// attribute.
bool reads_as_row_of(std::string_view line, const table& t) {
  if (line.find('(') != std::string_view::npos || is_spaces(line)) return false;
  std::vector<std::string_view> values;
  split_values(line, values);
  return static_cast<int>(values.size()) == t.getnumofcols();
}

std::string blank_line_in_table_message(const table& t, int row) {
  return "blank line inside table " + quoted(t.getname()) + ": line " + std::to_string(row) +
         " after it is a row of the table, not a header line; delete the blank line";
}

std::string table_full_message(const table_full& full) {
  const std::string called =
      full.table_name.empty() ? "the table" : "table " + quoted(full.table_name);
  // An empty attribute name stands for the limit on rows; a name stands for the limit on that
  // attribute's text.
  if (full.attribute.empty()) {
    return called + " would hold more than " + std::to_string(table::k_max_rows) + " rows";
  }
  return called + " would hold more than 4 GiB of text in attribute " + quoted(full.attribute);
}

std::string repeated_name_message(std::string_view name) {
  return "attribute name " + quoted(name) +
         " is given twice: a condition or project naming it finds the first";
}

// Stricter than read_header(), because a data row can read as a header line too: "Miller (New
// York)" has a name, a space and a type inside its parentheses. Finding "(" also proves that the
// line is not empty, which back() needs.
bool looks_like_header(std::string_view line) {
  const size_t open = line.find('(');
  if (open == 0 || open == std::string_view::npos || line.back() != ')') return false;
  const header_reading reading = read_header(line);
  if (reading.fault != header_fault::none) return false;
  // A comma before the "(" points to a row of several values, as in "5, f(a int)".
  if (reading.name.find(',') != std::string_view::npos) return false;
  // Types must be written exactly as int or start with "char(", so a header line with another
  // type, such as "R(a INT)", is not recognized here.
  return std::all_of(reading.attributes.begin(), reading.attributes.end(),
                     [](const attribute_declaration& attribute) {
                       return attribute.type_text == k_int_type ||
                              attribute.type_text.starts_with("char(");
                     });
}

// An empty line does not count, and neither does one that holds a tab.
bool is_spaces(std::string_view line) {
  return !line.empty() && line.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace relalg

// Messages for data lines and header lines, in the user's terms: what was written, what the
// program made of it.
#include "input_checks.h"

#include <algorithm>

#include "number.h"
#include "query_checks.h"
#include "table.h"
#include "table_printer.h"

namespace {

std::string attribute_of(const table& t, int column) {
  return attribute_text(t.getattrnames()[column], t.getattrtypes()[column]);
}

// The values of `line` as the table stores them, printed as a row is printed.
std::string stored_form(const table& t, const std::vector<std::string_view>& values) {
  // The line must have at least as many values as the table has columns; values beyond those are
  // left out.
  std::string text;
  int_digits digits;
  for (int column = 0; column < t.getnumofcols(); ++column) {
    if (column > 0) text += ',';
    const std::string_view value = values[column];
    if (t.getattrtypes()[column] == "int") {
      // The number is converted and written back, so 007 comes out as 7. The digits buffer serves
      // each int column in turn, which works because the append copies the text first.
      text += int_to_text(text_to_int(value), digits);
      continue;
    }
    const int32_t width = text_to_int(t.getattrtypes()[column]);
    // The type text of a column that is not int holds its width. A negative width keeps the value
    // whole, and a width beyond the value's length changes nothing.
    text += width >= 0 ? value.substr(0, static_cast<size_t>(width)) : value;
  }
  return text;
}

// Expects a value already found faulty, so it does not test the range itself: digits alone, after
// an optional sign, are taken to be too large, as in +99999999999. Everything else, such as 12a, a
// lone "-" or the empty value, is reported as no whole number.
std::string int_value_message(std::string_view value, const std::string& attribute) {
  int_digits digits;
  const std::string stored(int_to_text(text_to_int(value), digits));
  const bool sign = !value.empty() && (value[0] == '+' || value[0] == '-');
  const std::string_view magnitude = value.substr(sign ? 1 : 0);
  if (!magnitude.empty() && magnitude.find_first_not_of("0123456789") == std::string_view::npos) {
    return std::string(value) + " lies outside the 32-bit range of " + attribute + ": stored as " +
           stored;
  }
  const std::string what = value.empty() ? "the empty value" : quoted(value);
  return what + " is not a whole number: " + attribute + " stores it as " + stored;
}

// The words of a declaration, split at runs of spaces.
std::vector<std::string_view> words_of(std::string_view declaration) {
  std::vector<std::string_view> words;
  for (size_t start = 0; start < declaration.size();) {
    // Without a further space the end is the end of the text, and start then moves past it and
    // ends the loop. In a run of spaces end equals start, so no empty word is added. The words are
    // views into the declaration.
    const size_t end = std::min(declaration.find(' ', start), declaration.size());
    if (end > start) words.push_back(declaration.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The words of a declaration joined by single spaces.
std::string spaced(std::string_view declaration) {
  std::string text;
  for (std::string_view word : words_of(declaration)) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// True when a declaration is written as "name int" or "name char(N)", spaces aside.
bool is_plain_declaration(std::string_view declaration) {
  const std::vector<std::string_view> words = words_of(declaration);
  // A type with a space inside, as in "x char( 10)", makes three words and so is not plain.
  if (words.size() != 2) return false;
  const std::string_view type = words[1];
  if (type == "int") return true;
  // More than six characters means at least one between "char(" and ")", so the subtraction cannot
  // wrap. For char(10), size 8, the two characters from position 5 are checked.
  return type.size() > 6 && type.substr(0, 5) == "char(" && type.back() == ')' &&
         is_plain_width(type.substr(5, type.size() - 6));
}

// What a declaration that is not "name int" or "name char(N)" was read as, and what that means.
std::string reading_of(std::string_view declaration, std::string_view name, std::string_view type) {
  const std::string reading = attribute_text(name, type);
  // Runs of spaces are evened out before comparing, so spacing alone does not count as a different
  // reading. When the texts agree, only the effect of the width is left to explain.
  std::string text = reading == spaced(declaration)
                         ? "attribute " + quoted(reading) + " has"
                         : "attribute declaration " + quoted(declaration) + " is read as " +
                               quoted(reading) + ", which has";
  if (type == "int") return text.substr(0, text.rfind(',')) + " (an int attribute)";
  const int32_t width = text_to_int(type);
  if (width == 0) return text + " width 0: every value is stored as \"\"";
  if (width < 0) return text + " a negative width: every value is kept whole";
  return text + " width " + std::to_string(width) + ": longer values are cut to it";
}

}  // namespace

std::string message_of(const line_fault& fault, const table& t, std::string_view line) {
  // A fault holds just its kind and attribute index, so the line is split again to get at the
  // values. It must be the line in which the fault was found, or the index may not fit.
  std::vector<std::string_view> values;
  table::getcomp(line, values);
  const auto width = static_cast<size_t>(t.getnumofcols());
  const std::string shape = "the row has " + count_of(values.size(), "value") + ", but table " +
                            quoted(t.getname()) + " has " + count_of(width, "attribute");
  switch (fault.fault) {
    case line_fault::what::too_few_values:
      return shape;
    case line_fault::what::extra_values: {
      // Needs more values than attributes, or the unsigned difference wraps. Five values for three
      // attributes give "the last 2 values are ignored".
      const size_t extra = values.size() - width;
      return shape + ": the last " + (extra == 1 ? "value is" : count_of(extra, "value") + " are") +
             " ignored";
    }
    case line_fault::what::int_value:
      return int_value_message(values[fault.attribute], attribute_of(t, fault.attribute));
    case line_fault::what::cut_value: {
      const std::string_view value = values[fault.attribute];
      // The kept part is the first bytes up to the width, as in stored_form: abcdef under width 4
      // is shown as abcd.
      const auto kept = static_cast<size_t>(text_to_int(t.getattrtypes()[fault.attribute]));
      return quoted(value) + " is longer than " + attribute_of(t, fault.attribute) +
             ": stored as " + quoted(value.substr(0, kept));
    }
    case line_fault::what::prints_alike:
      return "the row is stored as " + quoted(stored_form(t, values)) +
             ", like an earlier row of table " + quoted(t.getname()) +
             ": both are kept, because their values are written differently (as 007 and 7 are)";
  }
  return shape;
}

warning_kind kind_of(line_fault::what fault) {
  switch (fault) {
    case line_fault::what::extra_values:
      return warning_kind::extra_values;
    case line_fault::what::int_value:
      return warning_kind::int_value;
    case line_fault::what::cut_value:
      return warning_kind::cut_value;
    // too_few_values would end up here as well, so a caller has to handle that error before asking
    // for a kind.
    default:
      return warning_kind::prints_alike;
  }
}

std::vector<std::pair<warning_kind, std::string>> header_warnings(std::string_view header) {
  // A scratch table is built to learn how the header is really read, so the warnings quote that
  // reading. It must give at least one attribute, because names.back() is used below.
  table built;
  built.build(header);
  std::vector<std::pair<warning_kind, std::string>> warnings;
  const auto& names = built.getattrnames();
  const auto& types = built.getattrtypes();
  const bool ends_with_paren = !header.empty() && header.back() == ')';
  // "T(a int, b char(10)" ends with ")" but has two "(" and one ")", so its only ")" is taken as
  // the end of the list and the last attribute is left unclosed.
  const bool balanced = std::count(header.begin(), header.end(), '(') <=
                        std::count(header.begin(), header.end(), ')');
  const bool cut_last = !ends_with_paren || !balanced;
  const std::string last = quoted(attribute_text(names.back(), types.back()));
  if (!ends_with_paren) {
    warnings.emplace_back(warning_kind::header_end,
                          "header line does not end with \")\": its last character " +
                              quoted(header.substr(header.size() - 1)) +
                              " is dropped, so the last attribute is " + last);
  } else if (!balanced) {
    warnings.emplace_back(warning_kind::header_end,
                          "header line lacks a \")\": its last one is taken to end the attribute "
                          "list, so the last attribute is " +
                              last);
  }
  std::vector<std::string_view> declarations;
  // Declarations are matched to names and types by position, so this split must give them in the
  // order in which the table was built.
  table::getcomp(attribute_list_of(header), declarations);
  for (size_t i = 0; i < names.size(); ++i) {
    // The last declaration was already reported by the header_end warning above; checking it too
    // would warn twice about one mistake.
    if (cut_last && i + 1 == names.size()) break;
    if (!is_plain_declaration(declarations[i])) {
      warnings.emplace_back(warning_kind::type_text,
                            reading_of(declarations[i], names[i], types[i]));
    }
  }
  // These views point into the names held by the scratch table, which outlives them here.
  const std::vector<std::string_view> name_views(names.begin(), names.end());
  for (std::string_view name : repeated_names(name_views)) {
    warnings.emplace_back(warning_kind::attribute_name_again, repeated_name_message(name));
  }
  return warnings;
}

std::string repeated_name_message(std::string_view name) {
  return "attribute name " + quoted(name) +
         " is given twice: a condition or project naming it finds the first";
}

bool is_plain_width(std::string_view width) {
  // The first test turns away "", "0" and "000", so width[0] is read only from a text that is not
  // empty.
  return width.find_first_not_of('0') != std::string_view::npos && is_whole_number(width) &&
         width[0] != '+' && width[0] != '-';
}

bool looks_like_header(std::string_view line) {
  const size_t open = line.find('(');
  // Finding "(" proves that the line is not empty before back() is called. At position 0 there
  // would be no table name.
  if (open == 0 || open == std::string_view::npos || line.back() != ')') return false;
  // A comma before the "(" means that several values come first, as in a data row.
  if (line.substr(0, open).find(',') != std::string_view::npos) return false;
  std::vector<std::string_view> declarations;
  // The final ")" lies after open, so the length cannot wrap. "T(a int,b char(3))" has 18
  // characters and open 1, which leaves the 15 of "a int,b char(3)".
  table::getcomp(line.substr(open + 1, line.size() - open - 2), declarations);
  for (std::string_view declaration : declarations) {
    const size_t space = declaration.rfind(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view type = declaration.substr(space + 1);
    // Only the start of a char type is compared, so char(x) passes too: the line need only
    // resemble a header.
    if (type != "int" && type.substr(0, 5) != "char(") return false;
  }
  return true;
}

bool is_spaces(std::string_view line) {
  return !line.empty() && line.find_first_not_of(' ') == std::string_view::npos;
}

// Queries that run with a plausible result that is almost surely not the one meant, each named
// with the query that says what was most likely meant.
#include "messages/silent_traps.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "base/number.h"
#include "base/text.h"
#include "messages/language_names.h"
#include "relation/table.h"
#include "relation/table_printer.h"

namespace relalg {

namespace {

// The sign takes more than one byte in the text, so stripping it means removing
// k_minus_sign.size() bytes, not a single char.
constexpr std::string_view k_minus_sign = "\u2212";

// How a message calls an operand written as `text`: its name, or "the first table".
std::string operand_name(std::string_view text, std::string_view which) {
  // A parenthesis, comma or space means that the operand is itself a call, such as project(R, a),
  // which would read badly inside a sentence; the message then names the table by its position, as
  // it does for an empty text.
  if (!text.empty() && text.find_first_of("(), ") == std::string_view::npos) {
    return std::string(text);
  }
  return "the " + std::string(which) + " table";
}

// The distinct values of `column` of `t`, as texts.
std::set<std::string> values_of(const table& t, int column) {
  // The set holds its own copy of each text, which matters because one `digits` buffer serves all
  // rows. Its sorted order is what std::includes in values_included needs.
  std::set<std::string> values;
  int_digits digits;
  for (int row = 0; row < t.getnumofrows(); ++row) {
    values.emplace(t.getvalue(row, column, digits));
  }
  return values;
}

// True when the values of two columns look like one kind of thing: every value of the one with
// fewer is one of the other's, and it has at least two.
bool values_included(const std::set<std::string>& a, const std::set<std::string>& b) {
  // {1, 2} against {1, 2, 3} passes; {1} against {1, 2} does not, since a single shared value says
  // little. With equal sizes `a` counts as the fewer, and inclusion then means that the sets are
  // equal.
  const auto& fewer = a.size() <= b.size() ? a : b;
  const auto& more = a.size() <= b.size() ? b : a;
  return fewer.size() >= 2 && std::includes(more.begin(), more.end(), fewer.begin(), fewer.end());
}

// Column positions counted from 0 within each table on its own, not within their product.
struct join_pair {
  int first = -1;
  int second = -1;
};

// An attribute of `a` and one of `b` that a join would most likely match: the same name and type,
// or else the same type and values of one kind.
std::optional<join_pair> join_candidate(const table& a, const table& b) {
  // Names are compared over all pairs before any value is read, so a shared name wins over an
  // earlier pair of columns that merely hold similar values. Within each pass the first pair in
  // column order is taken.
  const auto& first_names = a.getattrnames();
  const auto& second_names = b.getattrnames();
  for (int i = 0; i < a.getnumofcols(); ++i) {
    for (int j = 0; j < b.getnumofcols(); ++j) {
      if (first_names[i] == second_names[j] && a.isint(i) == b.isint(j)) return join_pair{i, j};
    }
  }
  for (int i = 0; i < a.getnumofcols(); ++i) {
    // These values are collected once per column of `a`. Those of `b` are read anew for each pair,
    // but only when the types agree, because && stops at the first false.
    const std::set<std::string> first_values = values_of(a, i);
    for (int j = 0; j < b.getnumofcols(); ++j) {
      if (a.isint(i) == b.isint(j) && values_included(first_values, values_of(b, j))) {
        return join_pair{i, j};
      }
    }
  }
  return {};
}

// A number written as decimals: an optional "-", digits, ".", digits.
struct decimal {
  bool negative = false;
  // Both parts are views into the parsed text, which must outlive the decimal. `fraction` is empty
  // exactly when the text has no point.
  std::string_view whole;
  std::string_view fraction;
};

// Refusing the empty text is what makes decimal_of reject ".5", "5." and a lone sign.
bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Takes off one sign, then cuts at the first point; a second point fails the digit check on the
// fraction. A whole number such as 42 passes too, with an empty fraction, so a caller that needs a
// point must test for it, as is_decimal_number does.
std::optional<decimal> decimal_of(std::string_view text) {
  decimal found;
  if (text.starts_with('-') || text.starts_with('+')) {
    found.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  found.whole = text.substr(0, point);
  found.fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (!all_digits(found.whole)) return {};
  if (point != std::string_view::npos && !all_digits(found.fraction)) return {};
  return found;
}

// The number a decimal text writes, in one form: "042" and "42.0" give "42".
std::string number_key(const decimal& number) {
  // A leading zero goes only while another digit follows, so "000" becomes "0" and not an empty
  // text. "-007.50" is cut to 7 and 5, which gives "-7.5".
  std::string_view whole = number.whole;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  std::string_view fraction = number.fraction;
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  std::string key;
  // Zero gets no sign, so "-0.0" and "0" share the key "0".
  if (number.negative && (whole != "0" || !fraction.empty())) key.push_back('-');
  key.append(whole);
  if (!fraction.empty()) key.append(".").append(fraction);
  return key;
}

// The warning about the decimal `constant` compared by `written` with the int attribute
// `attribute`; `keyword` compares them with the attribute first.
std::optional<query_warning> decimal_warning(std::string_view written, std::string_view keyword,
                                             std::string_view attribute, std::string_view constant,
                                             const decimal& number) {
  // text_to_int stops at the point and so cuts towards zero: 9.5 reads as 9, and -5.5 as -5. The
  // wider type leaves room for the steps by one that follow.
  const int64_t read = text_to_int(constant);
  const bool fraction = number_key(number).find('.') != std::string::npos;
  // `below` and `above` are the nearest ints on either side of the constant: 9 and 10 for 9.5, -6
  // and -5 for -5.5. The key of 42.0 has no fraction, so there both equal `read`.
  const int64_t below = number.negative && fraction ? read - 1 : read;
  const int64_t above = !number.negative && fraction ? read + 1 : read;
  const std::string start =
      quoted(constant) + " is no whole number, and " + std::string(attribute) + " is an int: ";
  const std::string meant = std::string(attribute) + " " + std::string(comparison_sign(keyword)) +
                            " " + std::string(constant);
  // Equality needs no bound. No int equals 9.5, so there is nothing to propose and the message
  // only states the effect; 5.0 does name an int, but an int attribute's text is "5", so the
  // message proposes that.
  if (keyword == "EQ" || keyword == "NEQ") {
    if (fraction) {
      return query_warning{warning_kind::number_form, constant,
                           start + "no value of " + std::string(attribute) + " is " +
                               std::string(constant) + ", so " + std::string(keyword) + " keeps " +
                               (keyword == "EQ" ? "no row" : "every row")};
    }
    return query_warning{warning_kind::number_form, constant,
                         start + std::string(keyword) + " compares texts, and " +
                             std::string(attribute) + " never holds " + quoted(constant) +
                             ": for " + meant + ", write " + std::string(keyword) + "(" +
                             std::string(attribute) + ", " + std::to_string(read) + ")"};
  }
  // For ints, x < 9.5 and x >= 9.5 say the same as x < 10 and x >= 10, while x <= 9.5 and x > 9.5
  // say the same as x <= 9 and x > 9.
  const int64_t bound = keyword == "LT" || keyword == "GTE" ? above : below;
  // When the cut constant is already the right bound, the query keeps the rows it says: LTE with
  // 9.5 reads 9 and gets no warning, whereas LT also reads 9 but needs 10.
  if (bound == read) return {};
  return query_warning{warning_kind::number_form, constant,
                       start + std::string(written) + " reads it as " + std::to_string(read) +
                           "; for " + meant + ", write " + std::string(keyword) + "(" +
                           std::string(attribute) + ", " + std::to_string(bound) + ")"};
}

// The warning about `constant`, compared by `keyword` with `attribute`, when it is a number
// written with the sign U+2212.
std::optional<query_warning> minus_sign_warning(std::string_view keyword, std::string_view constant,
                                                std::string_view attribute) {
  // What follows the sign must be a number, so a text that merely begins with U+2212 gets no
  // warning.
  if (!constant.starts_with(k_minus_sign) || !decimal_of(constant.substr(k_minus_sign.size()))) {
    return {};
  }
  std::string number(1, '-');
  number.append(constant.substr(k_minus_sign.size()));
  // EQ and NEQ compare the constant as a text, while the other keywords convert it. text_to_int
  // gives 0 there, as it finds neither a digit nor a sign it knows at the start.
  const bool as_text = keyword == "EQ" || keyword == "NEQ";
  return query_warning{warning_kind::number_form, constant,
                       quoted(constant) +
                           " is written with the sign \"\u2212\" (U+2212), not the \"-\" of a "
                           "number, so " +
                           (as_text ? "the int " + std::string(attribute) + " never holds it"
                                    : std::string(keyword) + " reads it as " +
                                          std::to_string(text_to_int(constant))) +
                           ": write " + number};
}

}  // namespace

bool is_decimal_number(std::string_view text) {
  const std::optional<decimal> number = decimal_of(text);
  return number && !number->fraction.empty();
}

bool relates_sides(const table& product, int first_width, std::string_view left,
                   std::string_view right) {
  // Positions below `first_width` belong to the first table. A constant has no position among the
  // names, so a comparison with one relates nothing, and neither does one between two attributes
  // of the same side.
  const int a = position_of(product.getattrnames(), left);
  const int b = position_of(product.getattrnames(), right);
  return a >= 0 && b >= 0 && (a < first_width) != (b < first_width);
}

std::optional<query_warning> forgotten_join_warning(std::string_view at, const product_sides& sides,
                                                    std::string_view condition) {
  // A table of one row does not multiply the rows of the other, so such a product gives no reason
  // to suspect a forgotten join.
  if (sides.first.getnumofrows() < 2 || sides.second.getnumofrows() < 2) return {};
  const std::optional<join_pair> pair = join_candidate(sides.first, sides.second);
  if (!pair) return {};
  const std::vector<std::string>& first_names = sides.first.getattrnames();
  // New names are chosen against the attributes of both tables, because one that avoided only the
  // first's could still equal another attribute of the second.
  std::vector<std::string> taken = first_names;
  const std::vector<std::string>& second_names = sides.second.getattrnames();
  taken.insert(taken.end(), second_names.begin(), second_names.end());
  std::vector<std::string> renamed;
  for (const std::string& name : second_names) {
    // Each name keeps its place, changed or not, so `renamed` can be indexed by the second table's
    // column positions, as pair->second does.
    renamed.push_back(is_one_of(name, first_names) ? name_apart(name, taken) : name);
  }
  std::string second(sides.second_text);
  if (renamed != second_names) {
    // front() needs a text that is not empty, so `second_text` must hold something whenever names
    // clash. The cast to unsigned char keeps std::isalpha defined for bytes above 127.
    const auto initial = static_cast<unsigned char>(second.front());
    const std::string copy_name =
        std::isalpha(initial) != 0 ? std::string(1, static_cast<char>(std::toupper(initial))) : "T";
    second = "rename(" + second + ", " + copy_name + "(" + joined_names(renamed) + "))";
  }
  // `b` comes from `renamed`, so that the proposed EQ uses the name the attribute has after the
  // rename in the same proposal.
  const std::string& a = first_names[pair->first];
  const std::string& b = renamed[pair->second];
  const std::string one = operand_name(sides.first_text, "first");
  const std::string other = operand_name(sides.second_text, "second");
  // The original name is compared here: when both tables have dno, the message says "dno" once,
  // although `b` is by now called something else.
  const std::string on = a == second_names[pair->second] ? a : a + " and " + b;
  return query_warning{warning_kind::forgotten_join, at,
                       "the condition of select compares no attribute of " + one + " with one of " +
                           other + ", so every row of " + one + " is paired with every row of " +
                           other + " that it keeps; to join them on " + on +
                           ", write select(product(" + std::string(sides.first_text) + ", " +
                           second + "), AND(" + std::string(condition) + ", EQ(" + a + ", " + b +
                           ")))"};
}

std::optional<query_warning> reordered_names_warning(std::string_view function, std::string_view at,
                                                     const product_sides& operands) {
  const std::vector<std::string>& first = operands.first.getattrnames();
  const std::vector<std::string>& second = operands.second.getattrnames();
  // Past this test the lists have the same length and differ somewhere, which is what keeps the
  // search for `moved` within bounds.
  if (first == second || first.size() != second.size() ||
      !std::is_permutation(first.begin(), first.end(), second.begin(), second.end())) {
    return {};
  }
  // The first position that differs serves as the message's example: for (id, name, year) and (id,
  // year, name) it is 1, so the second's year meets the first's name.
  size_t moved = 0;
  while (first[moved] == second[moved]) ++moved;
  const std::string name(function);
  const std::string effect =
      function == "union" ? " values stand under " : " values are compared with ";
  return query_warning{warning_kind::reordered_names, at,
                       name + " matches attributes by position, not by name: the second table's (" +
                           joined_names(second) + ") are the first's (" + joined_names(first) +
                           ") in another order, so its " + second[moved] + effect + first[moved] +
                           "; write " + name + "(" + std::string(operands.first_text) +
                           ", project(" + std::string(operands.second_text) + ", " +
                           joined_names(first) + "))"};
}

std::optional<query_warning> empty_minus_warning(std::string_view at, const product_sides& operands,
                                                 const table& result) {
  const int first_rows = operands.first.getnumofrows();
  const int second_rows = operands.second.getnumofrows();
  // An empty result although the first table has rows means that the second holds them all. Asking
  // for more rows in the second leaves out two equal tables and keeps the difference positive
  // before its cast to size_t.
  if (result.getnumofrows() > 0 || first_rows == 0 || second_rows <= first_rows ||
      operands.first.getnumofcols() != operands.second.getnumofcols()) {
    return {};
  }
  const std::string one = operand_name(operands.first_text, "first");
  const std::string other = operand_name(operands.second_text, "second");
  return query_warning{
      warning_kind::empty_minus, at,
      "minus keeps no row: every row of " + one + " is also in " + other + ", which holds " +
          count_of(static_cast<size_t>(second_rows - first_rows), "row") +
          " more; if the rows of " + other + " that " + one +
          " lacks are meant, the operands are swapped: write minus(" +
          std::string(operands.second_text) + ", " + std::string(operands.first_text) + ")"};
}

std::vector<query_warning> number_form_warnings(std::string_view keyword, const table& source,
                                                std::string_view left, std::string_view right) {
  std::vector<query_warning> warnings;
  const auto& names = source.getattrnames();
  // The constant may stand on either side, so both readings are tried; two attributes or two
  // constants give no warning.
  for (const auto& [constant, other] : {std::pair(left, right), std::pair(right, left)}) {
    const int column = position_of(names, other);
    if (column < 0 || is_one_of(constant, names)) continue;
    // EQ and NEQ on a char attribute compare texts, and there "5.0" may well be a stored value;
    // number_text_warning deals with those.
    const bool compared_as_number = source.isint(column) || (keyword != "EQ" && keyword != "NEQ");
    if (!compared_as_number) continue;
    std::optional<query_warning> found = minus_sign_warning(keyword, constant, other);
    if (!found && is_decimal_number(constant) && source.isint(column)) {
      // LT(9.5, age) means age > 9.5, so the mirrored keyword picks the bound and words the
      // proposal, while `keyword` still names what the query says.
      found = decimal_warning(keyword, constant == left ? mirrored_keyword(keyword) : keyword,
                              other, constant, *decimal_of(constant));
    }
    if (found) warnings.push_back(std::move(*found));
  }
  return warnings;
}

std::optional<query_warning> number_text_warning(std::string_view keyword, const table& source,
                                                 std::string_view left, std::string_view right,
                                                 int kept) {
  // Collecting the values reads a whole column, so this cheap test on the row counts comes first.
  if (!matched_no_value(keyword, source.getnumofrows(), kept)) return {};
  const auto& names = source.getattrnames();
  for (const auto& [constant, other] : {std::pair(left, right), std::pair(right, left)}) {
    const int column = position_of(names, other);
    const std::optional<decimal> number = decimal_of(constant);
    if (column < 0 || source.isint(column) || is_one_of(constant, names) || !number) continue;
    const std::string key = number_key(*number);
    // The values come in text order and the first match wins: for the constant 42, with "042" and
    // "42.0" both stored, the message proposes "042".
    for (const std::string& value : values_of(source, column)) {
      const std::optional<decimal> stored = decimal_of(value);
      if (!stored || number_key(*stored) != key) continue;
      // The proposal keeps the operands in the query's order: EQ(42, code) becomes EQ(042, code).
      const bool first = constant == left;
      return query_warning{
          warning_kind::number_form, constant,
          "no value of " + std::string(other) + " is " + quoted(constant) + ", but " +
              quoted(value) + " is: " + std::string(keyword) +
              " compares texts, so a number must be written as it is stored: write " +
              std::string(keyword) + "(" + (first ? value : std::string(left)) + ", " +
              (first ? std::string(right) : value) + ")"};
    }
  }
  return {};
}

}  // namespace relalg

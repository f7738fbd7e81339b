// Comparison operands and operand tables, checked against the attributes they meet.
#include "messages/query_checks.h"

#include <algorithm>

#include "base/number.h"
#include "base/suggestion.h"
#include "messages/declaration_advice.h"
#include "messages/language_names.h"
#include "messages/silent_traps.h"
#include "relation/header_syntax.h"
#include "relation/table.h"
#include "relation/table_printer.h"

namespace relalg {

namespace {

// This test decides throughout the checks whether an operand is taken as an attribute or as a
// constant that stands for itself.
bool names_attribute(const table& source, std::string_view text) {
  return is_one_of(text, source.getattrnames());
}

std::string schema_of(const table& t) {
  std::string text;
  print_attributes(t, text);
  return text;
}

// "; did you mean "dno"?" when an attribute of `source` is close to `text`.
std::string attribute_hint(const table& source, std::string_view text) {
  const std::string_view close = closest_name(text, source.getattrnames());
  return close.empty() ? "" : "; did you mean " + quoted(close) + "?";
}

// A warning about an operand that is no attribute but holds quotes or a table prefix, or none.
std::vector<query_warning> written_like_sql(const table& source, std::string_view operand) {
  // Quotes are looked for before the dot, so a quoted text with a dot in it is explained by its
  // quotes, and an operand gets one warning at most. For '5' the message advises to write 5.
  if (operand.find_first_of("'\"") != std::string_view::npos) {
    std::string bare(operand);
    std::erase_if(bare, [](char c) { return c == '\'' || c == '"'; });
    // The operand shows its own quotes; quoting it again would only add more.
    return {{warning_kind::quoted_operand, operand,
             std::string(operand) +
                 " names no attribute and holds quotes, which are part of the value: values are "
                 "written without them, as " +
                 bare}};
  }
  // Only a text that starts with a letter and has something on both sides of its first dot counts
  // as prefixed: Employee.dno does, while 3.5, .a and a. do not. The cast is needed because
  // `std::isalpha` is undefined for negative char values.
  const size_t dot = operand.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == operand.size() ||
      !std::isalpha(static_cast<unsigned char>(operand[0]))) {
    return {};
  }
  const std::string_view attribute = operand.substr(dot + 1);
  // The part after the dot is suggested as it stands when it is an attribute. Otherwise the
  // closest attribute is offered, and when none is close the warning carries no suggestion.
  const std::string hint = names_attribute(source, attribute)
                               ? "; did you mean " + quoted(attribute) + "?"
                               : attribute_hint(source, attribute);
  return {{warning_kind::quoted_operand, operand,
           quoted(operand) +
               " names no attribute: attributes have no table prefix (rename a table's "
               "attributes apart before a product)" +
               hint}};
}

// The scan stops at the first equal value, and a table without rows holds none. `column` is not
// checked, so the caller must pass a valid one.
bool holds_value(const table& t, int column, std::string_view text) {
  int_digits digits;
  for (int row = 0; row < t.getnumofrows(); ++row) {
    if (t.getvalue(row, column, digits) == text) return true;
  }
  return false;
}

// The first value of `column` of `t` that equals `text` when letter case is ignored; "" for none.
std::string value_ignoring_case(const table& t, int column, std::string_view text) {
  int_digits digits;
  for (int row = 0; row < t.getnumofrows(); ++row) {
    const std::string_view value = t.getvalue(row, column, digits);
    // An exact match is passed over, because the caller wants a value that differs from `text`.
    // Requiring the same length keeps out near names that have a character more or less.
    if (value != text && value.size() == text.size() && is_near_name(text, value)) {
      // The value is returned as a string of its own because a view into the local `digits` would
      // not survive the return.
      return std::string(value);
    }
  }
  return "";
}

// A constant operand that is an attribute's name with a slip, compared with `attribute`.
std::vector<query_warning> near_attribute_warnings(const table& source, std::string_view operand,
                                                   std::string_view attribute) {
  // `attribute` must be an attribute of `source`, since its position goes unchecked to holds_value
  // below. An empty operand or a whole number is never taken for a misspelt name.
  if (operand.empty() || is_whole_number(operand)) return {};
  for (const std::string& name : source.getattrnames()) {
    if (!is_near_name(operand, name)) continue;
    // If the compared column really holds the operand as a value, the constant is meant as written
    // and nothing is said. The first near name settles the matter either way; later names are not
    // tried.
    if (holds_value(source, position_of(source.getattrnames(), attribute), operand)) return {};
    return {{warning_kind::near_attribute, operand,
             quoted(operand) + " is no attribute of " + schema_of(source) +
                 ", so it stands for itself; did you mean " + quoted(name) + "?"}};
  }
  return {};
}

// A number written otherwise than an int prints (07, +7), compared as text with the int
// attribute `attribute`.
std::vector<query_warning> leading_zero_warnings(std::string_view keyword, const table& source,
                                                 std::string_view operand,
                                                 std::string_view attribute) {
  // `text_to_int` gives the value and also tells through `canonical` whether the operand is
  // already written as an int prints. Only other spellings of a whole number go on, and only
  // against an int attribute, because a text attribute may well hold 07 as it stands.
  bool canonical = false;
  const int32_t value = text_to_int(operand, canonical);
  if (canonical || !is_whole_number(operand) ||
      !source.isint(position_of(source.getattrnames(), attribute))) {
    return {};
  }
  int_digits digits;
  // The value is turned back into text to show the spelling that can match: 07 is read as 7, and
  // the advice is to write 7.
  const std::string written(int_to_text(value, digits));
  return {{warning_kind::leading_zeros, operand,
           std::string(keyword) + " compares texts, and the int " + std::string(attribute) +
               " holds " + written + " as " + quoted(written) + ", never as " + quoted(operand) +
               ": write " + written}};
}

}  // namespace

// The checks run from the most telling to the most general, and several of them run only while
// `warnings` is empty, so that an operand already explained as SQL is not explained again in other
// words. Moving a check changes which message the reader gets.
std::vector<query_warning> comparison_warnings(std::string_view keyword, const table& source,
                                               std::string_view left, std::string_view right) {
  std::vector<query_warning> warnings;
  const bool left_named = names_attribute(source, left);
  const bool right_named = names_attribute(source, right);
  for (std::string_view operand : {left, right}) {
    if (names_attribute(source, operand)) continue;
    for (query_warning& found : written_like_sql(source, operand)) {
      warnings.push_back(std::move(found));
    }
  }
  // With two constants no row plays a part in the comparison, as in EQ(1, 2). Each operand may add
  // its own suggestion. Empty operands are left out, and so is a pair that already has a warning.
  if (!left_named && !right_named && warnings.empty() && !left.empty() && !right.empty()) {
    warnings.push_back({warning_kind::constant_condition, left,
                        "neither " + quoted(left) + " nor " + quoted(right) +
                            " names an attribute of " + schema_of(source) +
                            ": the condition is the same for every row" +
                            attribute_hint(source, left) + attribute_hint(source, right)});
  }
  // Exactly one operand is an attribute here, so the other is a constant. This also meets the
  // precondition of near_attribute_warnings that `attribute` belongs to `source`.
  if (warnings.empty() && left_named != right_named) {
    const std::string_view operand = left_named ? right : left;
    const std::string_view attribute = left_named ? left : right;
    for (query_warning& found : near_attribute_warnings(source, operand, attribute)) {
      warnings.push_back(std::move(found));
    }
  }
  // A constant is passed on as "", which shared_name_warnings skips. The array keeps both
  // positions, so its size does not depend on the operands.
  const std::string_view named[] = {left_named ? left : "", right_named ? right : ""};
  for (query_warning& found : shared_name_warnings(keyword, source, named)) {
    warnings.push_back(std::move(found));
  }
  // EQ and NEQ compare texts, so they need only the check on how a number is written and return
  // before the checks on numeric order. Both orders of the operands are tried, and the filter lets
  // through only a constant that meets an attribute.
  if (keyword == "EQ" || keyword == "NEQ") {
    for (const auto& [operand, other] : {std::pair(left, right), std::pair(right, left)}) {
      if (names_attribute(source, operand) || !names_attribute(source, other)) continue;
      for (query_warning& found : leading_zero_warnings(keyword, source, operand, other)) {
        warnings.push_back(std::move(found));
      }
    }
    return warnings;
  }
  // A number in front reverses the way the comparison reads, which is easy to miss. LT(5, a) keeps
  // the rows where 5 < a, that is a > 5, so the message offers GT(a, 5) and leaves the choice to
  // the reader.
  if (!left_named && right_named && is_whole_number(left)) {
    warnings.push_back(
        {warning_kind::number_first, left,
         quoted(left) + " stands first, so " + std::string(keyword) + " keeps the rows where " +
             std::string(left) + " " + std::string(comparison_sign(keyword)) + " " +
             std::string(right) + ", that is " + std::string(right) + " " +
             std::string(comparison_sign(mirrored_keyword(keyword))) + " " + std::string(left) +
             "; write " + std::string(mirrored_keyword(keyword)) + "(" + std::string(right) + ", " +
             std::string(left) + ") if that is meant"});
  }
  // From here on the keyword compares numbers, so a constant that is no whole number is compared
  // as whatever `text_to_int` makes of it. The warning shows that number.
  for (std::string_view operand : {left, right}) {
    if (operand.empty() || names_attribute(source, operand) || is_whole_number(operand)) continue;
    // A decimal met by an int is number_form_warnings' (silent_traps.h).
    const int other =
        position_of(source.getattrnames(), operand.data() == left.data() ? right : left);
    // Only a decimal against an int attribute is left to the other check. Against a text attribute
    // or another constant it still gets the warning below.
    if (is_decimal_number(operand) && other >= 0 && source.isint(other)) continue;
    int_digits digits;
    warnings.push_back(
        {warning_kind::text_as_number, operand,
         quoted(operand) + " is neither an attribute nor a number: " + std::string(keyword) +
             " compares it as " + std::string(int_to_text(text_to_int(operand), digits))});
  }
  return warnings;
}

std::vector<query_warning> comparison_result_warnings(std::string_view keyword, const table& source,
                                                      std::string_view left, std::string_view right,
                                                      int kept) {
  // The search through the column is made only after the result shows that the constant matched
  // nothing. This is why the check needs `kept` and must run after the comparison, unlike
  // comparison_warnings.
  if (!matched_no_value(keyword, source.getnumofrows(), kept)) return {};
  for (const auto& [operand, other] : {std::pair(left, right), std::pair(right, left)}) {
    const int column = position_of(source.getattrnames(), other);
    // The negative column comes first in the test because `isint` takes it as an index. Int
    // columns are passed over, as digits have no letter case, and so are pairs in which both
    // operands are attributes.
    if (column < 0 || source.isint(column) || operand.empty() || names_attribute(source, operand)) {
      continue;
    }
    const std::string match = value_ignoring_case(source, column, operand);
    if (match.empty()) continue;
    // The first pair with a match ends the search. For houston in a column that holds Houston, the
    // message quotes both spellings.
    return {{warning_kind::letter_case_value, operand,
             "no value of " + std::string(other) + " is " + quoted(operand) + ", but " +
                 quoted(match) + " is: " + std::string(keyword) +
                 " compares texts, letter case included"}};
  }
  return {};
}

std::vector<query_warning> operand_warnings(std::string_view function, std::string_view at,
                                            const table& first, const table& second) {
  const std::string name(function);
  // The counts become size_t so that they compare with the loop index below without mixing signed
  // and unsigned.
  const auto first_count = static_cast<size_t>(first.getnumofcols());
  const auto second_count = static_cast<size_t>(second.getnumofcols());
  std::vector<query_warning> warnings;
  // A product sets the attributes of both tables side by side, so neither their number nor their
  // types have to agree.
  if (function == "product") return warnings;
  // This is the legal half of a mismatch; the other half, a second table with rows and too few
  // attributes, is union_fault's. With 2 attributes against 3, the message says that the values
  // beyond the first 2 are dropped.
  if (function == "union" && second_count > first_count) {
    warnings.push_back({warning_kind::operand_mismatch, at,
                        "the second table of union has " + count_of(second_count, "attribute") +
                            ", the first " + std::to_string(first_count) +
                            ": the values beyond the " +
                            (first_count == 1 ? "first" : "first " + std::to_string(first_count)) +
                            " are dropped"});
  }
  // The mirror of the union case: a wider second table is minus_fault's, a narrower one is legal
  // and compared on fewer values. With 3 attributes against 1, only the first value of each row
  // counts.
  if (function == "minus" && second_count < first_count) {
    warnings.push_back(
        {warning_kind::operand_mismatch, at,
         "the second table of minus has " + count_of(second_count, "attribute") + ", the first " +
             std::to_string(first_count) + ": rows are compared on their first " +
             (second_count == 1 ? "value" : count_of(second_count, "value")) + " only"});
  }
  // Attributes are paired by position, not by name, and only as far as both tables reach.
  for (size_t i = 0; i < std::min(first_count, second_count); ++i) {
    // Two types agree when both are int or neither is, so two different spellings of a text type
    // raise no warning.
    if ((first.getattrtypes()[i] == "int") == (second.getattrtypes()[i] == "int")) continue;
    // Union keeps the first table's types, so the second table's values are stored as those. For
    // minus the mismatch only means that values are compared as texts.
    const std::string effect = function == "union" ? "the second table's values are stored as " +
                                                         attribute_text(first, static_cast<int>(i))
                                                   : "values are compared as texts";
    warnings.push_back(
        {warning_kind::operand_mismatch, at,
         name + ": attribute " + std::to_string(i + 1) + " is " +
             quoted(attribute_text(first, static_cast<int>(i))) + " in the first table but " +
             quoted(attribute_text(second, static_cast<int>(i))) + " in the second: " + effect});
    // One pair is enough to show the mistake; further mismatches would repeat the same warning for
    // other positions.
    break;
  }
  return warnings;
}

query_warning same_operand_warning(std::string_view function, std::string_view at,
                                   std::string_view label) {
  // Any `function` other than union is described as minus, so callers must pass one of these two.
  // A table joined with itself gives the same table, and a table minus itself leaves no rows.
  return {warning_kind::same_operands, at,
          std::string(function) + " of a table with itself: both operands are " +
              std::string(label) + ", so the result " +
              (function == "union" ? "is that table" : "is always empty")};
}

std::vector<query_warning> shared_name_warnings(std::string_view user, const table& source,
                                                std::span<const std::string_view> names) {
  std::vector<query_warning> warnings;
  const auto& attributes = source.getattrnames();
  for (std::string_view name : names) {
    const auto count = std::count(attributes.begin(), attributes.end(), name);
    // A count of 0 is a constant or an unknown name and 1 is unambiguous, so only 2 or more is
    // worth a warning. The empty names are the places that comparison_warnings leaves for
    // constants.
    if (name.empty() || count < 2) continue;
    warnings.push_back({warning_kind::shared_attribute, name,
                        quoted(name) + " is the name of " + std::to_string(count) +
                            " attributes of " + schema_of(source) + ": " + std::string(user) +
                            " takes the first; give them names of their own with rename before "
                            "the product"});
  }
  return warnings;
}

std::vector<query_warning> rename_warnings(std::string_view target, std::string_view new_name,
                                           std::span<const std::string_view> names) {
  std::vector<query_warning> warnings;
  std::string bare_names;
  for (std::string_view name : names) {
    // Each name is cut at its first space, so "dno int" gives dno. Without a space `find` returns
    // npos and `substr` keeps the whole name.
    bare_names += (bare_names.empty() ? "" : ", ") + std::string(name.substr(0, name.find(' ')));
  }
  const std::string_view table_name = trim_spaces(new_name);
  // Both warnings show the same corrected target, so following either one also mends the other
  // mistake. T stands in when no table name was written: "(dno int, dname)" becomes T(dno, dname).
  const std::string fix =
      std::string(table_name.empty() ? "T" : table_name) + "(" + bare_names + ")";
  if (table_name.empty()) {
    warnings.push_back({warning_kind::rename_without_name, target,
                        "rename gives the table no name: write one before \"(\", as in " + fix});
  }
  for (std::string_view name : names) {
    // Only the last word is tested, and only if a space comes before it, so an attribute that is
    // itself called int is not taken for a type.
    const size_t space = name.rfind(' ');
    if (space == std::string_view::npos || !is_type_word(name.substr(space + 1))) continue;
    warnings.push_back({warning_kind::rename_types, name,
                        "rename takes names only, and " + quoted(name) +
                            " holds a type: the attributes keep their types; write " + fix});
    // The corrected target already drops the types of all names, so one warning covers the whole
    // list.
    break;
  }
  return warnings;
}

}  // namespace relalg

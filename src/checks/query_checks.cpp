// Comparison operands and operand tables, checked against the attributes they meet.
#include "query_checks.h"

#include <algorithm>

#include "number.h"
#include "suggestion.h"
#include "table.h"
#include "table_printer.h"

namespace relalg {

namespace {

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
  // Quotes are looked for first, so an operand with both, such as 's.major', gets the warning
  // about quotes and none about its prefix. The caller has already ruled out that the operand
  // names an attribute.
  if (operand.find_first_of("'\"") != std::string_view::npos) {
    std::string bare(operand);
    // Every quote goes, not just an outer pair: for 'CS' the message suggests CS.
    std::erase_if(bare, [](char c) { return c == '\'' || c == '"'; });
    // The operand shows its own quotes; quoting it again would only add more.
    return {{warning_kind::quoted_operand, operand,
             std::string(operand) +
                 " names no attribute and holds quotes, which are part of the value: values are "
                 "written without them, as " +
                 bare}};
  }
  // A prefix needs a first dot with text on both sides and an operand that begins with a letter:
  // s.major counts, while 3.5, .major and s. do not. The cast is needed because isalpha is
  // undefined for negative char values.
  const size_t dot = operand.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == operand.size() ||
      !std::isalpha(static_cast<unsigned char>(operand[0]))) {
    return {};
  }
  const std::string_view attribute = operand.substr(dot + 1);
  // If the text after the first dot is an attribute, it is offered as it stands; otherwise a close
  // name is, when there is one.
  const std::string hint = names_attribute(source, attribute)
                               ? "; did you mean " + quoted(attribute) + "?"
                               : attribute_hint(source, attribute);
  return {{warning_kind::quoted_operand, operand,
           quoted(operand) +
               " names no attribute: attributes have no table prefix (rename a table's "
               "attributes apart before a product)" +
               hint}};
}

}  // namespace

// Three checks run in turn: each operand for SQL habits, both together for a condition without
// attributes, and, for the ordering keywords, each for text read as a number. The order matters,
// because the second check stays silent once the first has found something.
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
  // EQ(CS, 5) over a table with neither name gets this warning; EQ('CS', 5) has only the one about
  // quotes, and an empty operand suppresses it too.
  if (!left_named && !right_named && warnings.empty() && !left.empty() && !right.empty()) {
    warnings.push_back({warning_kind::constant_condition, left,
                        "neither " + quoted(left) + " nor " + quoted(right) +
                            " names an attribute of " + schema_of(source) +
                            ": the condition is the same for every row" +
                            attribute_hint(source, left) + attribute_hint(source, right)});
  }
  // EQ and NEQ compare texts, so a text operand is ordinary there; the other keywords compare
  // numbers.
  if (keyword == "EQ" || keyword == "NEQ") return warnings;
  for (std::string_view operand : {left, right}) {
    if (operand.empty() || names_attribute(source, operand) || is_whole_number(operand)) continue;
    int_digits digits;
    // The message shows the number text_to_int reads from the operand. It is copied into a string,
    // since `digits` lives for only one pass of the loop.
    warnings.push_back(
        {warning_kind::text_as_number, operand,
         quoted(operand) + " is neither an attribute nor a number: " + std::string(keyword) +
             " compares it as " + std::string(int_to_text(text_to_int(operand), digits))});
  }
  return warnings;
}

// Product is checked for shared names only and returns early. Union and minus are checked for
// attribute counts, then for types position by position, so they can yield one warning of each
// sort.
std::vector<query_warning> operand_warnings(std::string_view function, std::string_view at,
                                            const table& first, const table& second) {
  const std::string name(function);
  const auto first_count = static_cast<size_t>(first.getnumofcols());
  const auto second_count = static_cast<size_t>(second.getnumofcols());
  std::vector<query_warning> warnings;
  if (function == "product") {
    std::vector<std::string_view> both(first.getattrnames().begin(), first.getattrnames().end());
    both.insert(both.end(), second.getattrnames().begin(), second.getattrnames().end());
    const std::vector<std::string_view> shared = repeated_names(both);
    if (shared.empty()) return warnings;
    std::vector<std::string> quoted_names;
    for (std::string_view name : shared) quoted_names.push_back(quoted(name));
    const std::string names = spoken_list(quoted_names);
    const bool one = shared.size() == 1;
    warnings.push_back(
        {warning_kind::shared_attribute, at,
         "both tables of product have " + std::string(one ? "an attribute " : "the attributes ") +
             names + ": a later condition or project naming " + (one ? "it" : "one of them") +
             " finds the first table's (rename the attributes apart first)"});
    return warnings;
  }
  if (function == "union" && second_count > first_count) {
    warnings.push_back({warning_kind::operand_mismatch, at,
                        "the second table of union has " + count_of(second_count, "attribute") +
                            ", the first " + std::to_string(first_count) +
                            ": the values beyond the " +
                            (first_count == 1 ? "first" : "first " + std::to_string(first_count)) +
                            " are dropped"});
  }
  if (function == "minus" && second_count < first_count) {
    warnings.push_back(
        {warning_kind::operand_mismatch, at,
         "the second table of minus has " + count_of(second_count, "attribute") + ", the first " +
             std::to_string(first_count) + ": rows are compared on their first " +
             (second_count == 1 ? "value" : count_of(second_count, "value")) + " only"});
  }
  // Positions past the narrower table have no partner and are left out. An int against a char type
  // is a mismatch; two char types of different widths are not.
  for (size_t i = 0; i < std::min(first_count, second_count); ++i) {
    if ((first.getattrtypes()[i] == "int") == (second.getattrtypes()[i] == "int")) continue;
    const std::string effect = function == "union" ? "the second table's values are stored as " +
                                                         attribute_text(first, static_cast<int>(i))
                                                   : "values are compared as texts";
    warnings.push_back(
        {warning_kind::operand_mismatch, at,
         name + ": attribute " + std::to_string(i + 1) + " is " +
             quoted(attribute_text(first, static_cast<int>(i))) + " in the first table but " +
             quoted(attribute_text(second, static_cast<int>(i))) + " in the second: " + effect});
    // Only the first mismatched position is reported.
    break;
  }
  return warnings;
}

}  // namespace relalg

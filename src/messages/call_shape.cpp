// Calls written the wrong way round, rewritten as the calls that were meant.
#include "messages/call_shape.h"

#include "base/text.h"
#include "messages/language_names.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

// Turns the raw text of a misused call into advice that spells out a corrected call from the
// user's own words. The functions share no state and do no full parsing: they go by the first
// space, the keyword lists, the attribute names and the operator place that find_infix() reports.
// Two of them give a tail that starts with "; " or is empty, so it can be added to a longer
// message as it stands, while the comma check gives a complete warning or none.
constexpr size_t k_npos = std::string_view::npos;

// The connective that a word or sign between two conditions stands for, or "".
std::string_view connective_of(std::string_view word) {
  const std::string lowered = lower_case(word);
  if (lowered == "and" || lowered == "&&" || lowered == "&" || word == "\u2227") return "AND";
  if (lowered == "or" || lowered == "||" || lowered == "|" || word == "\u2228") return "OR";
  return "";
}

}  // namespace

std::string nested_keyword_hint(std::string_view name, std::string_view call_text) {
  const size_t space = name.find(' ');
  if (space == k_npos || name.substr(0, space) != "NOT") return "";
  // The position found in `name` is used in `call_text`, so `call_text` must begin with `name`.
  // "NOT EQ(a, 1)" has its space at 3, which leaves "EQ(a, 1)", and the text before its "(" must
  // be a condition keyword.
  const std::string_view inner = trim_spaces(call_text.substr(space + 1));
  if (!is_one_of(inner.substr(0, inner.find('(')), k_condition_keywords)) return "";
  return "; NOT takes its condition in parentheses: write NOT(" + std::string(inner) + ")";
}

std::string joined_after_hint(std::string_view name, std::string_view call_text,
                              std::string_view rest, const table_lookup& find) {
  const size_t space = rest.find(' ');
  if (space == k_npos) return "";
  const std::string_view connective = connective_of(rest.substr(0, space));
  const std::string_view second = trim_spaces(rest.substr(space + 1));
  // A connective joins conditions, so after a table call the text goes on to the operator search
  // below.
  if (!connective.empty() && is_one_of(name, k_condition_keywords) && !second.empty()) {
    return "; two conditions are joined by a call: write " + std::string(connective) + "(" +
           std::string(call_text) + ", " + std::string(second) + ")";
  }
  const std::string whole = std::string(call_text) + " " + std::string(rest);
  const infix_place op = find_infix(whole);
  // An operator found before the end of `call_text` stands inside the call itself and says nothing
  // about `rest`. k_npos is larger than any size, so it needs its own test.
  if (op.at < call_text.size() || op.at == k_npos) return "";
  // The views passed here point into `whole`, which must live until the call returns.
  return infix_hint(call_text, std::string_view(whole).substr(op.at, op.size),
                    std::string_view(whole).substr(op.at + op.size), find);
}

std::optional<query_warning> comma_as_space_warning(std::string_view keyword, const table& source,
                                                    std::string_view left, std::string_view right) {
  const size_t space = left.find(' ');
  // A `right` that holds text means that the comma was written.
  if (!right.empty() || space == k_npos) return {};
  const std::string_view first = left.substr(0, space);
  const std::string_view second = trim_spaces(left.substr(space));
  // "year 2" passes when year is an attribute of `source`, and gives EQ(year, 2) for keyword EQ. A
  // third word, as in "year 2 3", leaves it unclear where the comma belongs, so nothing is said.
  if (!is_one_of(first, source.getattrnames()) || second.find(' ') != k_npos) return {};
  return query_warning{warning_kind::text_as_number, left,
                       std::string(keyword) + " reads " + quoted(left) +
                           " as one operand and has no second: a space stands where the comma "
                           "belongs; write " +
                           std::string(keyword) + "(" + std::string(first) + ", " +
                           std::string(second) + ")"};
}

}  // namespace relalg

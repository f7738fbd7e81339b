// SQL comparisons and statements rewritten as this language's calls, for the hints of messages.
#include "messages/sql_shape.h"

#include <cctype>
#include <vector>

#include "base/text.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

constexpr size_t k_npos = std::string_view::npos;

// The parts of `text` between the occurrences of `separator`, a lower-case word with its
// spaces such as " and ", matched in any letter case; each part trimmed.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
  // Positions found in the lowered copy are used to cut `text`, so lower_case must keep the
  // length. The separator must not be empty, or the search would not advance. There is at least
  // one part even when nothing matches, which lets callers take the first unchecked. The parts are
  // views, so `text` must outlive them.
  const std::string lowered = lower_case(text);
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at = lowered.find(separator); at != k_npos; at = lowered.find(separator, start)) {
    parts.push_back(trim_spaces(text.substr(start, at - start)));
    start = at + separator.size();
  }
  parts.push_back(trim_spaces(text.substr(start)));
  return parts;
}

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A name or value without what SQL adds to it: the quotes around a value, the table before an
// attribute ("s.major" gives "major").
std::string_view bare(std::string_view word) {
  word = trim_spaces(word);
  // The length test keeps a lone quote from counting as both ends. A quoted value returns from
  // here, so a dot inside the quotes is not taken for a table prefix.
  if (word.size() >= 2 && (word.front() == '\'' || word.front() == '"') &&
      word.back() == word.front()) {
    return word.substr(1, word.size() - 2);
  }
  // Letters are required on both sides of the dot, so that 9.5 stays whole.
  const size_t dot = word.find('.');
  if (dot != k_npos && dot > 0 && dot + 1 < word.size() && is_letter(word[0]) &&
      is_letter(word[dot + 1])) {
    return word.substr(dot + 1);
  }
  return word;
}

// The operands joined by `function` two at a time: AND(AND(a, b), c).
std::string nested(std::string_view function, const std::vector<std::string>& operands) {
  // Needs at least one operand; a single one comes back as it is, without the function around it.
  std::string text = operands.front();
  for (size_t i = 1; i < operands.size(); ++i) {
    text = std::string(function) + "(" + text + ", " + operands[i] + ")";
  }
  return text;
}

// The first word of a table in a FROM clause, which may be followed by an alias.
std::string_view table_word(std::string_view text) { return bare(text.substr(0, text.find(' '))); }

}  // namespace

std::string comparison_as_call(std::string_view text) {
  // The order matters, since the first symbol of this list found anywhere in the text decides:
  // were "=" tried before "<=", "a <= 5" would become "EQ(a <, 5)".
  static constexpr std::pair<std::string_view, std::string_view> k_operators[] = {
      {"<=", "LTE"},     {">=", "GTE"},     {"!=", "NEQ"}, {"<>", "NEQ"}, {"\u2264", "LTE"},
      {"\u2265", "GTE"}, {"\u2260", "NEQ"}, {"=", "EQ"},   {"<", "LT"},   {">", "GT"}};
  for (const auto& [symbol, keyword] : k_operators) {
    const size_t at = text.find(symbol);
    if (at == k_npos) continue;
    return std::string(keyword) + "(" + std::string(bare(text.substr(0, at))) + ", " +
           std::string(bare(text.substr(at + symbol.size()))) + ")";
  }
  return "";
}

std::string condition_as_call(std::string_view condition) {
  std::vector<std::string> either;
  // The parts split off below are views into this copy, so it has to live through both loops.
  // Signs become words with spaces, the form split_at searches for, and as the words contain no
  // sign, the replacing ends.
  std::string spelled(condition);
  for (const auto& [sign, word] : {std::pair("\u2228", " or "), std::pair("\u2227", " and ")}) {
    for (size_t at = spelled.find(sign); at != std::string::npos; at = spelled.find(sign)) {
      spelled.replace(at, std::string_view(sign).size(), word);
    }
  }
  // Splitting at "or" before "and" makes AND bind tighter: "a = 1 or b = 2 and c = 3" gives
  // OR(EQ(a, 1), AND(EQ(b, 2), EQ(c, 3))).
  for (std::string_view alternative : split_at(spelled, " or ")) {
    std::vector<std::string> all;
    for (std::string_view part : split_at(alternative, " and ")) {
      std::string call = comparison_as_call(part);
      all.push_back(call.empty() ? "CONDITION" : call);
    }
    either.push_back(nested("AND", all));
  }
  return nested("OR", either);
}

bool is_sql_statement(std::string_view text) {
  const std::string lowered = lower_case(trim_spaces(text));
  // The space after "select" tells a statement from this language's own call, select(...).
  return lowered.starts_with("select ") && lowered.find(" from ") != k_npos;
}

std::string sql_as_calls(std::string_view statement) {
  std::string_view text = trim_spaces(statement);
  if (text.ends_with(';')) text = trim_spaces(text.substr(0, text.size() - 1));
  const std::string lowered = lower_case(text);
  // Relies on the statement having passed is_sql_statement, which looks for the same " from ".
  const size_t from = lowered.find(" from ");
  // 7 is the length of "select ", and the 6 below that of " from ". In "select from R" the two
  // share a space, so `from` is 6 and the test keeps 6 - 7 from wrapping round.
  const std::string_view columns = trim_spaces(text.substr(7, from > 7 ? from - 7 : 0));
  std::string_view rest = text.substr(from + 6);
  for (std::string_view tail : {" group by ", " order by ", " having "}) {
    // Each tail found shortens the rest further; when it is absent, find gives npos and substr
    // keeps everything.
    rest = rest.substr(0, lower_case(rest).find(tail));
  }
  const std::vector<std::string_view> clauses = split_at(rest, " where ");
  std::vector<std::string> tables;
  std::vector<std::string> conditions;
  for (std::string_view listed : split_at(clauses[0], ",")) {
    // Commas and joins alike become operands of product. "R left join S" splits into "R left" and
    // "S", and table_word then keeps only R of the first.
    for (std::string_view joined : split_at(listed, " join ")) {
      const std::vector<std::string_view> on = split_at(joined, " on ");
      tables.emplace_back(table_word(on[0]));
      if (on.size() > 1) conditions.push_back(condition_as_call(on[1]));
    }
  }
  if (clauses.size() > 1) conditions.push_back(condition_as_call(clauses[1]));
  std::string calls = nested("product", tables);
  // The selection goes inside the projection, so its conditions can still use attributes that the
  // column list drops.
  if (!conditions.empty()) calls = "select(" + calls + ", " + nested("AND", conditions) + ")";
  if (columns.empty() || columns == "*") return calls;
  calls = "project(" + calls;
  for (std::string_view column : split_at(columns, ",")) {
    if (lower_case(column).starts_with("distinct ")) column = trim_spaces(column.substr(9));
    calls += ", " + std::string(bare(column));
  }
  return calls + ")";
}

std::string foreign_function_hint(std::string_view name, std::string_view first,
                                  std::string_view second) {
  std::string key;  // the name in lower case, without spaces and underscores
  // "Cross Product" and "CROSS_PRODUCT" both become "crossproduct".
  for (const char c : lower_case(name)) {
    if (c != ' ' && c != '_') key += c;
  }
  const std::string a = first.empty() ? "R" : std::string(first);
  const std::string b = second.empty() ? "S" : std::string(second);
  if (key == "intersect" || key == "intersection") {
    // With {1, 2, 3} and {2, 3, 4} the inner minus leaves {1}, and taking that from the first
    // table leaves {2, 3}.
    return "; there is no intersect: write minus(" + a + ", minus(" + a + ", " + b +
           ")), the rows of " + a + " that " + b + " also holds";
  }
  if (key == "difference" || key == "except") return "; did you mean \"minus\"?";
  if (key == "cartesian" || key == "cross" || key == "crossproduct" || key == "times") {
    return "; did you mean \"product\"?";
  }
  return "";
}

std::string sql_condition_hint(std::string_view name, std::string_view inside) {
  const std::string_view written = trim_spaces(name);
  std::string key = lower_case(written);
  std::string attribute;
  std::string_view values = inside;
  // Both branches end in the same state: `key` is "in" or "between", `attribute` is the operand
  // and `values` the list without it.
  if (key.ends_with(" in")) {
    // city IN (x, y): the attribute before the keyword, the values in the parentheses.
    attribute = bare(written.substr(0, written.size() - 3));
    key = "in";
  } else {
    const size_t comma = inside.find(',');
    if ((key != "between" && key != "in") || comma == k_npos) return "";
    attribute = bare(inside.substr(0, comma));
    values = trim_spaces(inside.substr(comma + 1));
  }
  // IN(a, (x, y)), as SQL writes its list.
  if (values.size() >= 2 && values.front() == '(' && values.back() == ')') {
    values = values.substr(1, values.size() - 2);
  }
  std::vector<std::string> calls;
  for (const std::string_view value : split_at(values, ",")) {
    // A gap in the list, as in IN(a, x, ), drops the whole hint rather than proposing a call with
    // a missing operand.
    if (value.empty() || attribute.empty()) return "";
    calls.push_back(std::string(bare(value)));
  }
  // Stays empty for a BETWEEN that does not have exactly two values. IN repeats the attribute for
  // each value, so its hint can outgrow the query, which the length test at the end catches.
  std::string hint;
  if (key == "between" && calls.size() == 2) {
    hint = "; there is no BETWEEN: write AND(GTE(" + attribute + ", " + calls[0] + "), LTE(" +
           attribute + ", " + calls[1] + "))";
  } else if (key == "in") {
    for (std::string& value : calls) value = "EQ(" + attribute + ", " + value + ")";
    hint = "; there is no IN: write " + nested("OR", calls);
  }
  // A rewriting far longer than the query would help no one read it.
  return hint.size() > 4 * (name.size() + inside.size()) + 64 ? "" : hint;
}

std::string foreign_keyword_hint(std::string_view name) {
  // The foreign names must be written in lower case here, as they are compared with the lowered
  // name.
  static constexpr std::pair<std::string_view, std::string_view> k_keywords[] = {
      {"ne", "NEQ"}, {"le", "LTE"}, {"ge", "GTE"}, {"equal", "EQ"}, {"equals", "EQ"}};
  const std::string key = lower_case(name);
  for (const auto& [foreign, keyword] : k_keywords) {
    if (key == foreign) return "; did you mean \"" + std::string(keyword) + "\"?";
  }
  return "";
}

}  // namespace relalg

// The lectures' notation of relational algebra rewritten as this language's calls, with the
// tables and attribute names filled in from what was written.
#include "messages/lecture_notation.h"

#include <cctype>
#include <optional>
#include <vector>

#include "base/text.h"
#include "messages/sql_shape.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

constexpr size_t k_npos = std::string_view::npos;
// Lecture notation inside an operand is rewritten this many calls deep, and an operand is left as
// written when its rewriting would be longer than this (÷ repeats its operands); a hint gives no
// rewriting longer than this.
constexpr int k_nesting_followed = 16;
constexpr size_t k_longest_rewriting = 4096;

enum class operation {
  project,
  select,
  rename,
  join,
  unite,
  subtract,
  multiply,
  intersect,
  divide
};

struct written_operator {
  std::string_view text;
  operation meant;
};

// Signs that stand for an operator wherever they are written.
constexpr written_operator k_signs[] = {
    {"\u22C8", operation::join},     {"\u2A1D", operation::join},
    {"|><|", operation::join},       {"\u222A", operation::unite},
    {"\u2212", operation::subtract}, {"\u2216", operation::subtract},
    {"\u00D7", operation::multiply}, {"\u2229", operation::intersect},
    {"\u00F7", operation::divide}};
// Words and ASCII signs that stand for an operator between spaces, in any letter case.
constexpr written_operator k_words[] = {
    {"natural join", operation::join}, {"join", operation::join},
    {"union", operation::unite},       {"minus", operation::subtract},
    {"except", operation::subtract},   {"-", operation::subtract},
    {"\\", operation::subtract},       {"times", operation::multiply},
    {"cross", operation::multiply},    {"x", operation::multiply},
    {"*", operation::multiply},        {"intersect", operation::intersect},
    {"divide", operation::divide},     {"/", operation::divide}};
// The prefixes of π, σ and ρ written with their subscripts.
constexpr written_operator k_prefixes[] = {
    {"\u03C0", operation::project}, {"\u03A0", operation::project}, {"\u03C3", operation::select},
    {"\u03A3", operation::select},  {"\u03C1", operation::rename},  {"pi", operation::project},
    {"sigma", operation::select},   {"rho", operation::rename}};

// The texts between the commas of `list`, trimmed.
std::vector<std::string> listed(std::string_view list) {
  std::vector<std::string> items;
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = trim_spaces(list.substr(start, comma - start));
    if (!item.empty()) items.emplace_back(item);
    start = comma + 1;
  }
  return items;
}

// The attribute names of the table that `text` writes: an input table's name, or a project of
// named attributes; empty when they cannot be told.
std::vector<std::string> attributes_written(std::string_view text, const table_lookup& find) {
  if (const table* named = find(text)) return named->getattrnames();
  if (!text.starts_with("project(") || !text.ends_with(")")) return {};
  const std::string_view args = text.substr(8, text.size() - 9);
  if (args.find_first_of("()") != k_npos) return {};
  std::vector<std::string> items = listed(args);
  if (!items.empty()) items.erase(items.begin());
  return items;
}

// The natural join of `left` and `right`: a select over a product, the shared attributes of
// `right` renamed apart, and a project that keeps one of each.
std::string join_calls(std::string_view left, std::string_view right, const table_lookup& find) {
  const std::vector<std::string> first = attributes_written(left, find);
  const std::vector<std::string> second = attributes_written(right, find);
  const std::string product = "product(" + std::string(left) + ", " + std::string(right) + ")";
  if (first.empty() || second.empty()) {
    return "select(" + product + ", EQ(x, y)), with x and y the attributes to match";
  }
  std::vector<std::string> taken = first;
  taken.insert(taken.end(), second.begin(), second.end());
  std::vector<std::string> renamed;
  std::vector<std::string> kept = first;
  std::string condition;
  for (const std::string& name : second) {
    if (!is_one_of(name, first)) {
      renamed.push_back(name);
      kept.push_back(name);
      continue;
    }
    renamed.push_back(name_apart(name, taken));
    const std::string equal = "EQ(" + name + ", " + renamed.back() + ")";
    condition = condition.empty() ? equal : "AND(" + condition + ", " + equal + ")";
  }
  if (condition.empty()) return product;
  const std::string copy_name =
      std::isalpha(static_cast<unsigned char>(right.front())) != 0
          ? std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(right[0]))))
          : "T";
  return "project(select(product(" + std::string(left) + ", rename(" + std::string(right) + ", " +
         copy_name + "(" + joined_names(renamed) + "))), " + condition + "), " +
         joined_names(kept) + ")";
}

// `dividend` ÷ `divisor`: the rows of A (the dividend's attributes that the divisor lacks) that
// are paired in the dividend with every row of the divisor.
std::string division_calls(std::string_view dividend, std::string_view divisor,
                           const table_lookup& find) {
  const std::string r(dividend);
  const std::string s(divisor);
  const std::vector<std::string> all = attributes_written(dividend, find);
  const std::vector<std::string> divided = attributes_written(divisor, find);
  std::vector<std::string> quotient;
  bool fits = !all.empty() && !divided.empty();
  for (const std::string& name : divided) fits = fits && is_one_of(name, all);
  for (const std::string& name : all) {
    if (!is_one_of(name, divided)) quotient.push_back(name);
  }
  if (!fits || quotient.empty()) {
    return "minus(project(" + r + ", A), project(minus(product(project(" + r + ", A), " + s +
           "), " + r + "), A)), with A the attributes of " + r + " that " + s + " lacks";
  }
  const std::string a = joined_names(quotient);
  std::vector<std::string> in_order = quotient;
  in_order.insert(in_order.end(), divided.begin(), divided.end());
  const std::string pairs =
      in_order == all ? r : "project(" + r + ", " + joined_names(in_order) + ")";
  const std::string candidates = "project(" + r + ", " + a + ")";
  return "minus(" + candidates + ", project(minus(product(" + candidates + ", " + s + "), " +
         pairs + "), " + a + "))";
}

// The operator that `op` writes, when it is one of k_signs or k_words.
std::optional<operation> operation_of(std::string_view op) {
  for (const written_operator& sign : k_signs) {
    if (op == sign.text) return sign.meant;
  }
  const std::string lowered = lower_case(op);
  for (const written_operator& word : k_words) {
    if (lowered == word.text) return word.meant;
  }
  return {};
}

// `subscript` without the "_", braces and spaces around it.
std::string_view bare_subscript(std::string_view subscript) {
  while (!subscript.empty() &&
         (subscript.front() == '_' || subscript.front() == '{' || subscript.front() == ' ')) {
    subscript.remove_prefix(1);
  }
  while (!subscript.empty() && (subscript.back() == '}' || subscript.back() == ' ')) {
    subscript.remove_suffix(1);
  }
  return subscript;
}

// The prefix of `name` that writes π, σ or ρ, followed by a subscript or nothing.
const written_operator* prefix_of(std::string_view name) {
  const std::string lowered = lower_case(name);
  for (const written_operator& prefix : k_prefixes) {
    if (!std::string_view(lowered).starts_with(prefix.text)) continue;
    const bool sign = static_cast<unsigned char>(prefix.text[0]) >= 0x80;
    const std::string_view rest = name.substr(prefix.text.size());
    if (sign || rest.empty() || rest[0] == '_' || rest[0] == ' ' || rest[0] == '{') return &prefix;
  }
  return nullptr;
}

std::string as_calls(std::string_view text, const table_lookup& find, int depth);

// The call that π, σ or ρ with `subscript` over the text in its parentheses means; lecture
// notation in its operand is followed `depth` calls deep.
std::string lecture_call(operation meant, std::string_view subscript, std::string_view inside,
                         std::string_view after, const table_lookup& find, int depth) {
  const std::string source = as_calls(inside, find, depth);
  const bool listed_inside = std::string_view(inside).find(',') != k_npos;
  if (meant == operation::project) {
    if (subscript.empty()) return "project(" + source + (listed_inside ? ")" : ", ATTRIBUTES)");
    return "project(" + source + ", " + joined_names(listed(subscript)) + ")";
  }
  if (meant == operation::select) {
    if (subscript.empty()) return "select(" + source + (listed_inside ? ")" : ", CONDITION)");
    return "select(" + source + ", " + condition_as_call(subscript) + ")";
  }
  std::string_view rest = trim_spaces(after);
  // ρ_{E(a, b)}(R): the subscript's brace closes after the names.
  if (rest.starts_with('}')) rest = trim_spaces(rest.substr(1));
  const std::string new_name(subscript.empty() ? "T" : subscript);
  if (rest.size() > 2 && rest.front() == '(' && rest.back() == ')') {
    // ρ E(a, b) (R): the names are inside, the operand after.
    return "rename(" + as_calls(rest.substr(1, rest.size() - 2), find, depth) + ", " + new_name +
           "(" + std::string(trim_spaces(inside)) + "))";
  }
  const std::vector<std::string> names = attributes_written(source, find);
  return "rename(" + source + ", " + new_name + "(" +
         (names.empty() ? "NAMES" : joined_names(names)) + "))";
}

// The call of this language that an operator is, by operation; "" for those written otherwise.
std::string_view function_of(operation meant) {
  static constexpr std::string_view k_functions[] = {"project", "select",  "rename", "", "union",
                                                     "minus",   "product", "",       ""};
  return k_functions[static_cast<size_t>(meant)];
}

// `left` `op` `right` as calls: the natural join as a select over a product, ∩ with minus, ÷
// with minus, product and project, the others as the call of their name.
std::string infix_calls(operation meant, const std::string& left, const std::string& right,
                        const table_lookup& find) {
  switch (meant) {
    case operation::join:
      return join_calls(left, right, find);
    case operation::intersect:
      return "minus(" + left + ", minus(" + left + ", " + right + "))";
    case operation::divide:
      return division_calls(left, right, find);
    default:
      return std::string(function_of(meant)) + "(" + left + ", " + right + ")";
  }
}

// `text` with every byte inside parentheses or braces made "#", so that an infix operator found
// in it stands between whole operands.
std::string outside_groups(std::string_view text) {
  std::string masked(text);
  int depth = 0;
  for (char& c : masked) {
    const bool opens = c == '(' || c == '{';
    const bool closes = (c == ')' || c == '}') && depth > 0;
    if (closes) --depth;
    if (depth > 0 || opens || closes) c = '#';
    if (opens) ++depth;
  }
  return masked;
}

// A call written NAME(INSIDE)AFTER: the text before the first "(", the text up to the ")" that
// closes it, and the rest.
struct call_parts {
  std::string_view name;
  std::string_view inside;
  std::string_view after;
};
std::optional<call_parts> call_parts_of(std::string_view text) {
  const size_t open = text.find('(');
  if (open == k_npos) return {};
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) {
      return call_parts{text.substr(0, open), text.substr(open + 1, i - open - 1),
                        text.substr(i + 1)};
    }
  }
  return {};
}

// `text` without the parentheses that enclose all of it, however many pairs: "((R))" gives "R".
// One pass: the k-th "(" of those that open the text encloses all of it when the depth first
// falls back below k at the k-th ")" of those that close it.
std::string_view without_outer_parentheses(std::string_view text) {
  text = trim_spaces(text);
  std::vector<size_t> opening;  // the "(" that open the text, outermost first
  for (size_t i = 0; i < text.size() && (text[i] == '(' || text[i] == ' '); ++i) {
    if (text[i] == '(') opening.push_back(i);
  }
  std::vector<size_t> closing;  // the ")" that close it, outermost first
  for (size_t i = text.size(); i > opening.size() && (text[i - 1] == ')' || text[i - 1] == ' ');
       --i) {
    if (text[i - 1] == ')') closing.push_back(i - 1);
  }
  const size_t pairs = std::min(opening.size(), closing.size());
  std::vector<size_t> closed_at(pairs, k_npos);  // where the depth first falls back to k
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] != ')' || depth == 0) continue;
    --depth;
    if (depth < pairs && closed_at[depth] == k_npos) closed_at[depth] = i;
  }
  size_t enclosing = 0;
  while (enclosing < pairs && closed_at[enclosing] == closing[enclosing]) ++enclosing;
  if (enclosing == 0) return text;
  const size_t from = opening[enclosing - 1] + 1;
  return trim_spaces(text.substr(from, closing[enclosing - 1] - from));
}

// `text`, an operand, with the lectures' notation in it written as calls, `depth` calls deep:
// π, σ or ρ before parentheses, an operator such as ⋈ or ∪ between two operands, and parentheses
// around an operand. Anything else, and a rewriting longer than k_longest_rewriting, is left as
// written.
std::string as_calls(std::string_view text, const table_lookup& find, int depth) {
  const std::string_view written = without_outer_parentheses(text);
  if (depth == 0) return std::string(written);
  std::string rewritten;
  const std::optional<call_parts> call = call_parts_of(written);
  const written_operator* prefix = call ? prefix_of(call->name) : nullptr;
  const std::string_view after = call ? trim_spaces(call->after) : std::string_view();
  if (prefix != nullptr && (after.empty() || (prefix->meant == operation::rename &&
                                              (after.front() == '(' || after.front() == '}')))) {
    rewritten = lecture_call(prefix->meant, bare_subscript(call->name.substr(prefix->text.size())),
                             call->inside, call->after, find, depth - 1);
  } else if (const infix_place op = find_infix(written); op.at != k_npos) {
    if (const std::optional<operation> meant = operation_of(written.substr(op.at, op.size))) {
      rewritten = infix_calls(*meant, as_calls(written.substr(0, op.at), find, depth - 1),
                              as_calls(written.substr(op.at + op.size), find, depth - 1), find);
    }
  }
  if (rewritten.empty() || rewritten.size() > k_longest_rewriting) return std::string(written);
  return rewritten;
}

// ": write CALLS", or "" when the calls are too long to read in a message (a query of many
// thousands of characters rewritten whole).
std::string written_fix(const std::string& calls) {
  return calls.size() > k_longest_rewriting ? "" : ": write " + calls;
}

}  // namespace

std::string grouping_hint(std::string_view text, const table_lookup& find) {
  const std::string calls = as_calls(text, find, k_nesting_followed);
  // Parentheses that neither enclose an operand nor group one, as in (R)(S): no rewriting helps.
  if (calls == trim_spaces(text)) return "";
  return "; the parentheses follow no function name" + written_fix(calls);
}

bool starts_with_operator_sign(std::string_view name) {
  const written_operator* prefix = prefix_of(name);
  return prefix != nullptr && static_cast<unsigned char>(prefix->text[0]) >= 0x80;
}

std::string lecture_call_hint(std::string_view name, std::string_view inside,
                              std::string_view after, const table_lookup& find) {
  const written_operator* prefix = prefix_of(name);
  if (prefix == nullptr) return "";
  const std::string_view subscript = bare_subscript(name.substr(prefix->text.size()));
  return "; " + quoted(name.substr(0, prefix->text.size())) + " is the call " +
         std::string(function_of(prefix->meant)) + " here" +
         written_fix(
             lecture_call(prefix->meant, subscript, inside, after, find, k_nesting_followed));
}

infix_place find_infix(std::string_view written) {
  // An operator inside parentheses or braces belongs to an operand or a subscript.
  const std::string text = outside_groups(written);
  infix_place found;
  const auto consider = [&](size_t at, size_t size) {
    if (at == k_npos || at >= found.at) return;
    if (trim_spaces(written.substr(0, at)).empty()) return;
    if (trim_spaces(written.substr(at + size)).empty()) return;
    found = {at, size};
  };
  for (const written_operator& sign : k_signs) consider(text.find(sign.text), sign.text.size());
  const std::string lowered = lower_case(text);
  for (const written_operator& word : k_words) {
    std::string spaced(1, ' ');
    spaced.append(word.text).push_back(' ');
    const size_t at = lowered.find(spaced);
    consider(at == k_npos ? k_npos : at + 1, word.text.size());
  }
  return found;
}

std::string infix_hint(std::string_view left, std::string_view op, std::string_view right,
                       const table_lookup& find) {
  const std::optional<operation> meant = operation_of(op);
  if (!meant) return "";
  const std::string calls = infix_calls(*meant, as_calls(left, find, k_nesting_followed),
                                        as_calls(right, find, k_nesting_followed), find);
  const std::string sign = quoted(op);
  const std::string fix = written_fix(calls);
  switch (*meant) {
    case operation::join:
      return "; " + sign + " is written as a select over a product" + fix;
    case operation::intersect:
      return "; " + sign + " is written with minus" + fix;
    case operation::divide:
      return "; " + sign + " is written with minus, product and project" + fix;
    default:
      return "; " + sign + " is the call " + std::string(function_of(*meant)) + " here" + fix;
  }
}

std::string join_call_hint(std::string_view name, std::string_view left, std::string_view right,
                           const table_lookup& find) {
  std::string key;  // the name in lower case, without spaces and underscores
  for (const char c : lower_case(name)) {
    if (c != ' ' && c != '_') key += c;
  }
  if (!key.ends_with("join")) return "";
  return "; there is no join: write " +
         join_calls(left.empty() ? "R" : left, right.empty() ? "S" : right, find);
}

std::string division_call_hint(std::string_view name, std::string_view dividend,
                               std::string_view divisor, const table_lookup& find) {
  const std::string key = lower_case(name);
  if (key != "divide" && key != "division" && key != "div" && key != "\u00F7") return "";
  return "; there is no division: write " +
         division_calls(dividend.empty() ? "R" : dividend, divisor.empty() ? "S" : divisor, find);
}

}  // namespace relalg

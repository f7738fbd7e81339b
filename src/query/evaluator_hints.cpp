// The hints of the evaluator's errors that read what the evaluation has seen: the tables
// registered so far and their labels, the calls still open, the query's parentheses and the notes
// on the input's header lines. Their wording stands with the other messages (messages/); what
// they look up stands here.
#include <algorithm>

#include "base/display_text.h"
#include "base/suggestion.h"
#include "messages/call_messages.h"
#include "messages/call_shape.h"
#include "messages/lecture_notation.h"
#include "messages/sql_shape.h"
#include "query/evaluator.h"
#include "query/param_cursor.h"

namespace relalg {

namespace {

constexpr size_t k_npos = std::string_view::npos;

}  // namespace

// What a function name of another language or of the lectures' notation is written as here, as
// "; ..." or "".
std::string evaluator::notation_hint(call c) const {
  const std::string_view first = plain_param(c, 0);
  const std::string_view second = plain_param(c, 1);
  std::string hint = join_call_hint(c.name, first, second, lookup());
  if (hint.empty()) hint = foreign_function_hint(c.name, first, second);
  if (hint.empty()) hint = division_call_hint(c.name, first, second, lookup());
  const std::string_view text = call_text(c);
  const std::string_view inside = inside_of(c);
  const std::string_view after = c.args.substr(std::min(inside.size() + 1, c.args.size()));
  if (hint.empty()) hint = lecture_call_hint(c.name, inside, after, lookup());
  const infix_place op = find_infix(text);
  if (hint.empty() && op.at != k_npos) {
    hint = infix_hint(text.substr(0, op.at), text.substr(op.at, op.size),
                      text.substr(op.at + op.size), lookup());
  }
  if (hint.empty()) hint = nested_keyword_hint(c.name, text);
  if (hint.empty()) hint = parentheses_hint(c, inside, after);
  return hint;
}

// Parentheses with no function name before them, closed, around `inside`, with `after` the text
// after them, as "; ..." or "": (R), or (R ∪ S) − T, where they group an operand of the lectures'
// notation.
std::string evaluator::parentheses_hint(call c, std::string_view inside,
                                        std::string_view after) const {
  const std::string_view whole(c.name.data(), c.name.size() + 1 + c.args.size());
  const bool closed = parens.closing_paren(whole, c.name.size()) != k_npos;
  if (!trim_spaces(c.name).empty() || !closed || trim_spaces(inside).empty()) return "";
  // A ")" after them is one too many, which a warning names.
  const bool operand = !trim_spaces(after).empty() && !trim_spaces(after).starts_with(')');
  return grouping_hint(std::string(call_text(c)) + std::string(operand ? after : ""), lookup());
}

// The text between the "(" of call `c` and the ")" that closes it.
std::string_view evaluator::inside_of(call c) const {
  const std::string_view text = call_text(c);
  const size_t end = text.size() - (text.ends_with(')') ? 1 : 0);
  return text.substr(std::min(end, c.name.size() + 1), end - std::min(end, c.name.size() + 1));
}

// Looks an input table up by its name or index, for hints that fill in attribute names.
table_lookup evaluator::lookup() const {
  return [this](std::string_view name) -> const table* { return table_named_by(tables, name); };
}

// The error about call `c`, whose name is none of `known`: `foreign`, the hint for a name of
// another language, or else what name_hint() finds.
query_error evaluator::unknown_name(std::string_view what, call c, const std::string& foreign,
                                    std::span<const std::string_view> known,
                                    std::span<const std::string_view> others,
                                    std::string_view others_are) const {
  return query_error(
      {std::string(what) + std::string(c.name) +
           (foreign.empty() ? name_hint(c.name, known, others, others_are) : foreign),
       1, column_of(c.name)});
}

diagnostic evaluator::unresolved(std::string_view text, call context, int k) const {
  if (is_syntax_error(text)) return unclosed(context);
  if (is_table_index(text)) {
    const int count = tables.getnumoftables();
    const std::string known =
        count == 0 ? "there are no tables" : "tables 0 to " + std::to_string(count - 1) + " exist";
    return diagnostic{
        "no table with index " + std::string(text) + " (" + known + ")" + index_order_hint(text), 1,
        column_of(text)};
  }
  return diagnostic{"no table named " + quoted(text) + table_hint(text, context, k), 1,
                    column_of(text)};
}

// Why a name finds no table, as "; ..." or "".
std::string evaluator::table_hint(std::string_view text, call context, int k) const {
  if (text.empty() && k < 0) return "; the query line is empty";
  if (text.empty()) {
    return "; the " + ordinal(k) + " parameter of " + std::string(context.name) +
           " is empty or missing: " + parameter_needs(context.name, k);
  }
  const std::string invisible = invisible_characters(text);
  if (!invisible.empty()) {
    const std::string_view bare = without_invisible_ends(text);
    const std::string fix =
        table_named_by(tables, bare) != nullptr ? ": write " + quoted(bare) : "";
    return "; " + quoted(visible(text)) + " holds " + invisible + fix;
  }
  const std::string comparison = comparison_hint(text);
  if (!comparison.empty()) return comparison;
  const auto header_like = notes.rows_like_headers.find(std::string(text));
  if (header_like != notes.rows_like_headers.end()) {
    return "; line " + std::to_string(header_like->second) +
           " looks like its header line, but a table must follow a blank line";
  }
  std::vector<std::string_view> names;
  for (int index = 0; index < tables.getnumoftables(); ++index) {
    names.push_back(tables.gettable(index)->getname());
    if (trim_spaces(names.back()) == text) {
      return "; the header line names the table " + quoted(names.back()) +
             ", with a space before \"(\": write " + quoted(std::string(text) + "(") + " there";
    }
  }
  const std::string unnamed = unnamed_header_hint(text);
  if (!unnamed.empty()) return unnamed;
  const infix_place op = find_infix(text);
  if (op.at != k_npos) {
    return infix_hint(text.substr(0, op.at), text.substr(op.at, op.size),
                      text.substr(op.at + op.size), lookup());
  }
  if (text.starts_with('#') && table_named_by(tables, text.substr(1)) != nullptr &&
      is_table_index(text.substr(1))) {
    return "; a table index is written without \"#\": write " + std::string(text.substr(1));
  }
  const std::string_view unopened = trim_spaces(text.substr(0, text.find_last_not_of(") ") + 1));
  if (text.ends_with(')') && text.find('(') == k_npos && table_named_by(tables, unopened)) {
    return "; its \")\" closes no call: write " + std::string(unopened);
  }
  const std::string_view close = closest_name(text, names);
  return close.empty() ? "" : "; did you mean " + quoted(close) + "?";
}

// How messages call the table that the parameter text `written` names: "#2 (the result of
// select at column 9)" or "#1 (Enrolled)" for an index, else the text itself.
std::string evaluator::label_of(std::string_view written) const {
  return is_table_index(written) ? labels.of(text_to_int(written)) : quoted(written);
}

// Why index `text` names no table yet, as "; ..." or "": a call
// written before it has not run, because union, minus, product and OR evaluate their second
// parameter first; or indices count from 0.
std::string evaluator::index_order_hint(std::string_view text) const {
  static constexpr std::string_view k_second_first[] = {"union", "minus", "product", "OR"};
  for (size_t i = open_calls.size(); i-- > 0;) {
    const call outer = open_calls[i];
    if (!is_one_of(outer.name, k_second_first)) continue;
    const std::string_view first = getparam(outer.args, 0);
    if (text.data() < first.data() + first.size() || first.find('(') == k_npos) continue;
    return "; " + std::string(outer.name) + " evaluates its second parameter first, so " +
           std::string(first) + ", written before " + std::string(text) +
           ", has not run yet when " + std::string(text) +
           " is read: if its table is meant, write " + std::string(first) + " in place of " +
           std::string(text);
  }
  const int count = tables.getnumoftables();
  if (text_to_int(text) != count || count == 0) return "";
  return "; indices count from 0: the last table is " + label_of(std::to_string(count - 1));
}

// "; the first is #2 (...)" for each operand of `c` written as an index, or "".
std::string evaluator::operand_labels(call c) const {
  std::string labels;
  for (int k = 0; k < 2; ++k) {
    const std::string_view written = getparam(c.args, k);
    if (!is_table_index(written)) continue;
    labels += "; the " + ordinal(k) + " is " + label_of(written);
  }
  return labels;
}

// Why project `c`, whose table is `source_text`, has no names, as "; ..." or "": they stand
// inside the call of its table, whose ")" comes after them, or after project's own ")".
std::string evaluator::moved_paren_hint(call c, std::string_view source_text) const {
  const std::string_view text = call_text(c);
  const std::string_view rest = trim_spaces(c.args.substr(text.size() - c.name.size() - 1));
  if (rest.starts_with(',') && text.ends_with(')')) {
    return "; the names stand after the \")\" that closes \"project(\": write " +
           std::string(text.substr(0, text.size() - 1)) + std::string(rest);
  }
  const size_t open = source_text.find('(');
  if (open == k_npos || !source_text.ends_with(')')) return "";
  const call inner = split_call(source_text, open);
  static constexpr std::string_view k_two_parameters[] = {"select", "union", "minus", "product",
                                                          "rename"};
  if (!is_one_of(inner.name, k_two_parameters)) return "";
  param_cursor params(inner.args, parens);
  params.next();
  const std::string_view second = params.next();
  const std::string_view extra = params.next();
  if (extra.empty() || is_syntax_error(extra)) return "";
  const std::string_view kept(inner.args.data(), second.data() + second.size() - inner.args.data());
  const std::string_view names(extra.data(),
                               source_text.data() + source_text.size() - 1 - extra.data());
  return "; the names stand inside " + quoted(std::string(inner.name) + "(") +
         ", whose \")\" comes after them: write project(" + std::string(inner.name) + "(" +
         std::string(kept) + "), " + std::string(trim_spaces(names)) + ")";
}

// Why `name` is no attribute of `source`, when a header line is at fault, as "; ..." or "": the
// header line of `source` draws a warning whose fix declares `name`, or another input table of the
// same name, which a reference never finds, has it.
std::string evaluator::header_hint(const table& source, std::string_view name) const {
  for (size_t index = 0; index < notes.headers.size(); ++index) {
    const table& input = *tables.gettable(static_cast<int>(index));
    const header_note& note = notes.headers[index];
    if (&input == &source && !note.fixed.empty()) {
      return "; the header line " + std::to_string(note.line) + " reads " + quoted(note.written) +
             ": write " + note.fixed + " there";
    }
    if (&input != &source && !source.getname().empty() && input.getname() == source.getname() &&
        is_one_of(name, input.getattrnames())) {
      return "; line " + std::to_string(note.line) + " declares another table named " +
             quoted(input.getname()) + ", which has " + quoted(name) +
             ", but a name finds the first table of that name: give that table a name of its own "
             "and use it here";
    }
  }
  return "";
}

// "; line 3 declares a table without a name: write Students(...) there" when an input table has
// no name and `text`, which names no table, is a plain name; else "".
std::string evaluator::unnamed_header_hint(std::string_view text) const {
  if (text.empty() || text.find_first_of(" (),#") != k_npos) return "";
  for (size_t index = 0; index < notes.headers.size(); ++index) {
    const header_note& note = notes.headers[index];
    if (!tables.gettable(static_cast<int>(index))->getname().empty()) continue;
    const std::string_view list = trim_spaces(note.written);
    return "; line " + std::to_string(note.line) + ", " + quoted(note.written) +
           ", declares a table without a name: write " + std::string(text) +
           std::string(note.fixed.empty() ? list : std::string_view(note.fixed)) + " there";
  }
  return "";
}

// The parameter list of `c` ran to the end of the query without its ")".
diagnostic evaluator::unclosed(call c) const {
  std::string_view innermost = parens.innermost_unclosed_call();
  if (innermost.data() == c.name.data()) innermost = {};
  const int end = character_column(expression, static_cast<int>(expression.size()) + 1);
  const int innermost_column =
      innermost.empty() ? 0 : character_column(expression, column_of(innermost));
  diagnostic fault{unclosed_call_message(c.name, end, static_cast<int>(parens.unclosed_count()),
                                         innermost, innermost_column),
                   1, column_of(c.name)};
  fault.missing_column = static_cast<int>(expression.size()) + 1;
  return fault;
}

}  // namespace relalg

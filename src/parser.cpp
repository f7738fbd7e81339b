// The run driver (line classification, echo, gap, result) and the recursive evaluator of the
// query and of select's conditions.
#include "parser.h"

#include <algorithm>

#include "input_checks.h"
#include "large_stack.h"
#include "param_cursor.h"
#include "table_printer.h"

namespace {

constexpr std::string_view k_line_end = "\r\n";
constexpr size_t k_npos = std::string_view::npos;
// Data lines are handed to their table this many at a time.
constexpr size_t k_batch_lines = 4096;
// Room for k_max_depth nested calls: about 300 bytes a level, and up to 1.4 KB in sanitizer
// builds (28 MB), which must stay under 64 MB for AddressSanitizer to follow an exception thrown
// there.
constexpr size_t k_stack_bytes = size_t{64} << 20;
// Queries nested no deeper than this are evaluated on the calling thread's stack: 256 levels take
// about 360 KB even in sanitizer builds.
constexpr size_t k_shallow_depth = 256;
constexpr std::string_view k_byte_order_mark = "\xEF\xBB\xBF";
// Said of a line of spaces, which is a row or a header line, never a blank line.
constexpr char k_spaces_hint[] = ": a line of spaces is not blank; a blank line must be empty";

// The line that starts at `start`: its text without the line end, and where the next one starts
// (past the end of `input` after the last line).
std::pair<std::string_view, size_t> line_at(std::string_view input, size_t start) {
  const size_t line_feed = input.find('\n', start);
  if (line_feed == k_npos) return {input.substr(start), input.size() + 1};
  std::string_view line = input.substr(start, line_feed - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return {line, line_feed + 1};
}

// The data lines at the start of `text`: how many there are before the first blank line, and how
// many bytes they span.
std::pair<size_t, size_t> block_size(std::string_view text) {
  size_t lines = 0;
  size_t next = 0;
  while (next <= text.size()) {
    const auto [line, after] = line_at(text, next);
    if (line.empty()) break;
    ++lines;
    next = after;
  }
  return {lines, std::min(next, text.size())};
}

// One level of call nesting, counted in `depth` for as long as it lives.
class nesting {
 public:
  nesting(int& depth, int column) : depth(depth) {
    if (depth == Parser::k_max_depth) {
      throw diagnostic{
          "the query nests deeper than " + std::to_string(Parser::k_max_depth) + " calls", 1,
          column};
    }
    ++depth;
  }
  nesting(const nesting&) = delete;
  nesting& operator=(const nesting&) = delete;
  ~nesting() { --depth; }

 private:
  int& depth;
};

}  // namespace

Parser::Parser(std::string_view input, std::ostream& out, std::string input_name)
    : input_name(std::move(input_name)) {
  output_buffer output(out);
  const int trailing_blanks = readinput(input, output);
  for (int gap = trailing_blanks; gap < 2; ++gap) output.put(k_line_end);
  writeresult(output);
  output.put(k_line_end);
  output.flush();
}

const diagnostic_log& Parser::getdiagnostics() const { return log; }

const std::string& Parser::getexpression() const { return expression; }

// Sorts the lines into the query, header lines and data lines, echoing each; returns the number
// of blank lines at the end of the input.
int Parser::readinput(std::string_view input, output_buffer& out) {
  block current = block::none;
  bool after_blank = false;
  int trailing_blanks = 0;
  row_batch rows;
  for (size_t start = 0, number = 1; start <= input.size(); ++number) {
    const auto [line, next] = line_at(input, start);
    start = next;
    if (number == 1) {
      setexpression(line);
      check_query_line(line);
      out.put(line);
      continue;
    }
    out.put(k_line_end);
    out.put(line);
    if (line.empty()) {
      add_batch(rows);
      after_blank = true;
      ++trailing_blanks;
      continue;
    }
    trailing_blanks = 0;
    const int line_number = static_cast<int>(number);
    if (after_blank) {
      current = starttable(line, input.substr(std::min(start, input.size())), line_number);
    } else if (current == block::none) {
      log.error(
          diagnostic{"a row with no table: a table starts with a header line after a blank line",
                     line_number});
    } else if (current == block::open) {
      check_data_line(line, line_number);
      if (rows.lines.empty()) rows.first_line = line_number;
      rows.lines.push_back(line);
      if (rows.lines.size() == k_batch_lines) add_batch(rows);
    }
    after_blank = false;
  }
  add_batch(rows);
  return trailing_blanks;
}

// Registers the table of a header line at line `number`, sized for the block of data lines at
// the start of `rest`; the block is broken when the header line is.
Parser::block Parser::starttable(std::string_view header, std::string_view rest, int number) {
  try {
    addtable(header);
  } catch (diagnostic& fault) {
    fault.line = number;
    if (is_spaces(header)) fault.message += k_spaces_hint;
    log.error(std::move(fault));
    return block::broken;
  }
  header_lines.push_back(number);
  check_header_line(header, number);
  const auto [lines, bytes] = block_size(rest);
  Database::gettable(getnumoftables() - 1)->reserve(lines, bytes);
  return block::open;
}

// Hands the batch of data lines to the last table and empties it.
void Parser::add_batch(row_batch& rows) {
  if (rows.lines.empty()) return;
  const table& filled = *Database::gettable(getnumoftables() - 1);
  for (const line_fault& fault : addlines(rows.lines)) {
    const int number = rows.first_line + static_cast<int>(fault.position);
    const auto message = [&] { return message_of(fault, filled, rows.lines[fault.position]); };
    if (fault.fault == line_fault::what::too_few_values) {
      log.error({message(), number});
    } else {
      log.warn(kind_of(fault.fault), number, 0, message);
    }
  }
  rows.lines.clear();
}

// The query line starts with the bytes of a UTF-8 byte order mark.
void Parser::check_query_line(std::string_view query) {
  if (!query.starts_with(k_byte_order_mark)) return;
  log.warn(warning_kind::byte_order_mark, 1, 1, [] {
    return std::string(
        "the file starts with a UTF-8 byte order mark, which is read as part of the query: "
        "save the file without it");
  });
}

// A header line that builds: types written otherwise than "int" or "char(N)", a last character
// other than ")", repeated attribute names, a table name given before.
void Parser::check_header_line(std::string_view header, int number) {
  for (auto& [kind, message] : header_warnings(header)) {
    log.warn(kind, number, 0, [&] { return std::move(message); });
  }
  const std::string& name = Database::gettable(getnumoftables() - 1)->getname();
  const int first = gettableindex(name);
  if (first == getnumoftables() - 1) return;
  log.warn(warning_kind::table_name_again, number, 0, [&] {
    return "table name " + quoted(name) + " is given again (first on line " +
           std::to_string(header_lines[first]) + "): a reference by that name finds the first";
  });
}

// A data line of spaces only, or one that looks like a header line.
void Parser::check_data_line(std::string_view line, int number) {
  if (line[0] == ' ' && is_spaces(line)) {
    log.warn(warning_kind::spaces_line, number, 0, [] {
      return std::string(
          "the line of spaces is a row of empty values, not a blank line: a blank line must be "
          "empty");
    });
  }
  if (line.back() == ')' && looks_like_header(line)) {
    log.warn(warning_kind::header_like_row, number, 0, [] {
      return std::string(
          "the row looks like a header line: a new table starts only after a blank line");
    });
  }
}

void Parser::setexpression(std::string_view query) {
  expression = query;
  parens = paren_table(expression);
}

// Evaluates the query, or records why it cannot be; null when it cannot.
const table* Parser::evaluate_query() {
  const table* result = nullptr;
  try {
    // Each level of evaluation is one level of parentheses deeper; shallow queries fit on the
    // stack at hand, however small it is.
    if (parens.depth() <= k_shallow_depth) {
      result = getresult();
    } else {
      run_on_large_stack(k_stack_bytes, [&] { result = getresult(); });
    }
  } catch (diagnostic& fault) {
    fault.line = 1;
    log.error(std::move(fault));
  } catch (const std::bad_alloc&) {
    log.error(diagnostic{"out of memory while evaluating the query"});
  }
  return result;
}

// Writes the result table, or the diagnostics when the input or the query has a fault.
void Parser::writeresult(output_buffer& out) {
  const table* result = log.has_errors() ? nullptr : evaluate_query();
  if (result != nullptr) {
    print_table(*result, k_line_end, out.pending(), [&](std::string&) { out.flush_if_full(); });
    return;
  }
  for (const diagnostic& fault : log.all()) {
    if (fault.is_warning) continue;
    out.put(format_diagnostic(fault, input_name));
    out.put(k_line_end);
  }
}

result_reference Parser::parse(std::string_view text) {
  const size_t open = text.find('(');
  if (open == k_npos) return {-1, text};
  const call c = split_call(text, open);
  const nesting level(depth, column_of(c.name));
  if (c.name == "union") return combine(c, &Database::unionf);
  if (c.name == "minus") return combine(c, &Database::minus);
  if (c.name == "product") return combine(c, &Database::product);
  if (c.name == "project") return project_arm(c);
  if (c.name == "rename") return rename_arm(c);
  if (c.name == "select") return select_arm(c);
  throw diagnostic{"Unknown function: " + std::string(c.name), 1, column_of(c.name)};
}

std::string_view Parser::getparam(std::string_view args, int k) const {
  param_cursor params(args, parens);
  std::string_view parameter = params.next();
  for (int i = 0; i < k; ++i) parameter = params.next();
  return parameter;
}

bool Parser::isnumber(std::string_view text) {
  bool canonical = false;
  text_to_int(text, canonical);
  return canonical;
}

table* Parser::gettable(std::string_view reference_text) const {
  if (isnumber(reference_text)) return Database::gettable(text_to_int(reference_text));
  return Database::gettable(reference_text);
}

const table* Parser::getresult() {
  const call whole = split_call(expression, expression.find('('));
  return resolve(parse(expression), whole);
}

result_reference Parser::parseexpression(const table* source, std::string_view condition) {
  const size_t open = condition.find('(');
  if (open == k_npos) return {-1, condition};
  const call c = split_call(condition, open);
  const nesting level(depth, column_of(c.name));
  if (c.name == "EQ") return compare(c, source, &Database::eq);
  if (c.name == "NEQ") return compare(c, source, &Database::neq);
  if (c.name == "LT") return compare(c, source, &Database::lt);
  if (c.name == "LTE") return compare(c, source, &Database::lte);
  if (c.name == "GT") return compare(c, source, &Database::gt);
  if (c.name == "GTE") return compare(c, source, &Database::gte);
  if (c.name == "AND") {
    const table* first = resolve(parseexpression(source, getparam(c.args, 0)), c);
    const table* second = resolve(parseexpression(source, getparam(c.args, 1)), c);
    return intersect(c, first, second);
  }
  if (c.name == "OR") {
    const table* second = resolve(parseexpression(source, getparam(c.args, 1)), c);
    const table* first = resolve(parseexpression(source, getparam(c.args, 0)), c);
    return at_call(c, [&] { return unionf(first, second); });
  }
  if (c.name == "NOT") {
    const table* excluded = resolve(parseexpression(source, getparam(c.args, 0)), c);
    return at_call(c, [&] { return minus(source, excluded); });
  }
  throw diagnostic{"Unknown expression: " + std::string(c.name), 1, column_of(c.name)};
}

Parser::call Parser::split_call(std::string_view text, size_t open) {
  if (open == k_npos) return {text, text.substr(text.size())};
  return {text.substr(0, open), text.substr(open + 1)};
}

// union, minus and product: parameter 1 is evaluated before parameter 0.
result_reference Parser::combine(call c, int (Database::*operation)(const table*, const table*)) {
  const table* second = resolve(parse(getparam(c.args, 1)), c);
  const table* first = resolve(parse(getparam(c.args, 0)), c);
  return at_call(c, [&] { return (this->*operation)(first, second); });
}

// project(A, a1, a2, ...): the names are read before A is evaluated.
result_reference Parser::project_arm(call c) {
  param_cursor params(c.args, parens);
  const std::string_view source_text = params.next();
  const std::vector<std::string_view> names = read_names(params, c);
  const table* source = resolve(parse(source_text), c);
  return at_call(c, [&] { return project(source, names); });
}

// rename(A, N(m1, m2, ...)): the new names are read before A is evaluated.
result_reference Parser::rename_arm(call c) {
  param_cursor params(c.args, parens);
  const std::string_view source_text = params.next();
  const std::string_view target = params.next();
  if (is_syntax_error(target)) throw unclosed(c);
  const size_t open = target.find('(');
  if (open == k_npos) {
    throw diagnostic{
        "Syntax error :D: rename needs a new name with attribute names, as in "
        "T(x, y), not \"" +
            std::string(target) + "\"",
        1, column_of(target)};
  }
  param_cursor list(target.substr(open + 1), parens);
  const std::vector<std::string_view> names = read_names(list, c);
  const table* source = resolve(parse(source_text), c);
  return at_call(c, [&] { return rename(target.substr(0, open), source, names); });
}

// select(A, condition): A is evaluated first, then the condition against A's table.
result_reference Parser::select_arm(call c) {
  const std::string_view condition = getparam(c.args, 1);
  const table* source = resolve(parse(getparam(c.args, 0)), c);
  return parseexpression(source, condition);
}

result_reference Parser::compare(call c, const table* source,
                                 int (Database::*filter)(const table*, std::string_view,
                                                         std::string_view)) {
  const std::string_view left = getparam(c.args, 0);
  const std::string_view right = getparam(c.args, 1);
  return at_call(c, [&] { return (this->*filter)(source, left, right); });
}

// AND: the rows of `first` that `second` also holds, as the union minus the symmetric
// difference, registering the five tables D1, D2, S, U and the result.
result_reference Parser::intersect(call c, const table* first, const table* second) {
  return at_call(c, [&] {
    const table* only_first = Database::gettable(minus(first, second));
    const table* only_second = Database::gettable(minus(second, first));
    const table* either_only = Database::gettable(unionf(only_second, only_first));
    const table* both = Database::gettable(unionf(first, second));
    return minus(both, either_only);
  });
}

// The names of a name list, up to its first empty parameter.
std::vector<std::string_view> Parser::read_names(param_cursor& params, call c) const {
  std::vector<std::string_view> names;
  for (std::string_view name = params.next(); !name.empty(); name = params.next()) {
    if (is_syntax_error(name)) throw unclosed(c);
    names.push_back(name);
  }
  return names;
}

// Runs an operator of call `c`; a diagnostic it throws is placed at the call.
template <class Operation>
result_reference Parser::at_call(call c, Operation operation) {
  try {
    return {operation(), {}};
  } catch (diagnostic& fault) {
    fault.line = 1;
    fault.column = column_of(c.name);
    throw;
  }
}

table* Parser::resolve(result_reference ref, call context) const {
  if (ref.index >= 0) return Database::gettable(ref.index);
  if (table* found = gettable(ref.text)) return found;
  throw unresolved(ref.text, context);
}

diagnostic Parser::unresolved(std::string_view text, call context) const {
  if (is_syntax_error(text)) return unclosed(context);
  if (!isnumber(text)) {
    return diagnostic{"no table named \"" + std::string(text) + "\"", 1, column_of(text)};
  }
  const int count = getnumoftables();
  const std::string known =
      count == 0 ? "there are no tables" : "tables 0 to " + std::to_string(count - 1) + " exist";
  return diagnostic{"no table with index " + std::string(text) + " (" + known + ")", 1,
                    column_of(text)};
}

// The parameter list of `c` ran to the end of the query without its ")".
diagnostic Parser::unclosed(call c) const {
  return diagnostic{
      "Syntax error :D: the call \"" + std::string(c.name) + "(\" has no closing \")\"", 1,
      column_of(c.name)};
}

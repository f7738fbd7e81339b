// The run driver (line classification, echo, gap, result) and the recursive evaluator of the
// query and of select's conditions.
#include "parser.h"

#include <algorithm>

#include "display_text.h"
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

}  // namespace

Parser::Parser(std::string_view input, std::ostream& out, std::string input_name,
               run_observer* watcher)
    : input_name(std::move(input_name)) {
  observer = watcher;
  output_buffer output(out);
  const int trailing_blanks = readinput(input, output);
  if (observer != nullptr) observer->input_done();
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
  if (observer != nullptr) {
    observer->input_table(getnumoftables() - 1, *Database::gettable(getnumoftables() - 1), number);
  }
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
  for (auto& warning : header_warnings(header)) {
    log.warn(warning.first, number, 0, [&] { return std::move(warning.second); });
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
    header_like_rows.try_emplace(std::string(line.substr(0, line.find('('))), number);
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
  result_table = result;
  if (observer != nullptr) observer->evaluation_done();
  if (result != nullptr) {
    print_table(*result, k_line_end, out.pending(), [&](std::string&) { out.flush_if_full(); });
    return;
  }
  for (const diagnostic& fault : log.all()) {
    if (fault.is_warning) continue;
    out.put(format_diagnostic(fault, input_name, expression));
    out.put(k_line_end);
  }
}

// Sorting the lines of an input file into the query, header lines and data lines, with the
// messages about the lines.
#include "run/input_reader.h"

#include <algorithm>
#include <cstring>

#include "base/display_text.h"
#include "messages/declaration_advice.h"
#include "messages/input_checks.h"
#include "messages/query_line_checks.h"

namespace relalg {

namespace {

constexpr std::string_view k_line_end = "\r\n";
constexpr size_t k_npos = std::string_view::npos;
// Data lines are handed to their table this many at a time: enough that a batch shared between
// two threads (row_inserter::add_data_lines) pays for handing half of it over.
constexpr size_t k_batch_lines = 16384;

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

input_reader::input_reader(Database& tables, diagnostic_log& log) : tables(tables), log(log) {}

void echo_input(std::string_view input, output_buffer& echo) {
  std::string& out = echo.pending();
  size_t start = 0;
  for (size_t feed = input.find('\n'); feed != k_npos; feed = input.find('\n', start)) {
    const bool has_return = feed > start && input[feed - 1] == '\r';
    out.append(input.data() + start, feed - start - (has_return ? 1 : 0));
    out += k_line_end;
    echo.flush_if_full();
    start = feed + 1;
  }
  out.append(input.substr(start));
  echo.flush_if_full();
}

// Sorts the lines into the query, header lines and data lines; returns the number of blank lines
// at the end of the input.
int input_reader::read(std::string_view input) {
  whole_input = input;
  check_query_place(input);
  block current = block::none;
  int first_blank = 0;  // the first of the blank lines just read; 0 after a non-blank line
  int trailing_blanks = 0;
  row_batch rows;
  for (size_t start = 0, number = 1; start <= input.size(); ++number) {
    const auto [line, next] = line_at(input, start);
    start = next;
    if (number == 1) {
      query_line = line;
      check_query_line(line);
      continue;
    }
    const int line_number = static_cast<int>(number);
    if (line.empty()) {
      add_batch(rows);
      if (first_blank == 0) first_blank = line_number;
      ++trailing_blanks;
      continue;
    }
    trailing_blanks = 0;
    if (first_blank > 0) {
      current = start_table(line, input.substr(std::min(start, input.size())), line_number,
                            current == block::open ? first_blank : 0);
    } else if (current == block::none) {
      log.error(diagnostic{row_without_table_message(), line_number});
    } else if (current == block::open) {
      check_data_line(line, line_number);
      if (rows.lines.empty()) rows.first_line = line_number;
      rows.lines.push_back(line);
      if (rows.lines.size() == k_batch_lines) add_batch(rows);
    }
    first_blank = 0;
  }
  add_batch(rows);
  return trailing_blanks;
}

// Registers the table of a header line at line `number`, sized for the block of data lines at
// the start of `rest`; the block is broken when the header line is. `blank_in_table` is the
// blank line before it when that ended a table, else 0.
input_reader::block input_reader::start_table(std::string_view header, std::string_view rest,
                                              int number, int blank_in_table) {
  const header_reading reading = read_header(header);
  if (reading.fault != header_fault::none) {
    const table* before =
        blank_in_table > 0 ? tables.gettable(tables.getnumoftables() - 1) : nullptr;
    if (before != nullptr && reads_as_row_of(header, *before)) {
      log.error({blank_line_in_table_message(*before, number), blank_in_table});
      return block::broken;
    }
    log.error({header_fault_message(header, reading), number});
    return block::broken;
  }
  tables.addtable(reading);
  table_is_full = false;
  const int index = tables.getnumoftables() - 1;
  table& registered = *tables.gettable(index);
  registered.lend_texts(whole_input);
  found_notes.headers.push_back({number, header, fixed_header(reading.name, reading.attributes)});
  if (run_observer* observer = tables.current_observer()) {
    observer->input_table(index, registered, number);
  }
  check_header_line(header, reading, number);
  const auto [lines, bytes] = block_size(rest);
  registered.reserve(lines, bytes);
  return block::open;
}

// Hands the batch of data lines to the last table and empties it.
void input_reader::add_batch(row_batch& rows) {
  if (rows.lines.empty()) return;
  const table& filled = *tables.gettable(tables.getnumoftables() - 1);
  check_marked_values(rows, filled);
  check_empty_values(rows, filled);
  std::vector<line_fault> faults;
  try {
    if (!table_is_full) faults = tables.addlines(rows.lines);
  } catch (const table_full& full) {
    // The rows from this batch on are not stored; the lines are echoed all the same.
    table_is_full = true;
    log.error({table_full_message(full), rows.first_line});
  }
  for (const line_fault& fault : faults) {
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

// Line 1 that holds no query, or a query that goes on over line 2: one message at line 1 stands
// for the errors it causes further down.
void input_reader::check_query_place(std::string_view input) {
  const auto [query, after] = line_at(input, 0);
  query_line_outline outline{input, query, {}, 0};
  const bool search = is_other_than_query(query);
  bool in_first_block = true;
  for (size_t start = after, number = 2; start <= input.size(); ++number) {
    const auto [line, next] = line_at(input, start);
    start = next;
    if (line.empty()) {
      if (!search) break;
      in_first_block = false;
      continue;
    }
    if (in_first_block) outline.first_block.push_back(line);
    if (search && starts_like_query(line)) outline.query_like_line = static_cast<int>(number);
  }
  if (auto fault = query_line_fault_of(outline)) {
    log.set_cause({std::move(fault->message), fault->line}, std::move(fault->caused));
  }
}

// The data lines of a batch for `t` that hold a tab or a quote, found with one scan of the
// batch's bytes per character, then checked value by value.
void input_reader::check_marked_values(const row_batch& rows, const table& t) {
  const std::vector<std::string_view>& lines = rows.lines;
  const char* const end = lines.back().data() + lines.back().size();
  std::vector<bool> marked(lines.size());
  for (const char mark : {'\t', '\'', '"'}) {
    size_t line = 0;  // the lines are consecutive in the input: the finds come in their order
    for (const char* at = lines.front().data();
         const void* found = std::memchr(at, mark, static_cast<size_t>(end - at));) {
      while (line + 1 < lines.size() && lines[line + 1].data() <= found) ++line;
      marked[line] = true;
      at = lines[line].data() + lines[line].size();
    }
  }
  std::vector<std::string_view> values;
  for (size_t position = 0; position < lines.size(); ++position) {
    if (!marked[position]) continue;
    split_values(lines[position], values);
    for (int column = 0; column < static_cast<int>(values.size()); ++column) {
      const std::optional<warning_kind> kind = value_mark(t, column, values[column]);
      if (!kind) continue;
      log.warn(*kind, rows.first_line + static_cast<int>(position), 0,
               [&] { return value_mark_message(t, column, values[column]); });
    }
  }
}

// The data lines of a batch for `t` that hold an empty char value: those that start or end with
// a comma, or hold two commas with only spaces between them, found with one scan of the batch's
// commas, then checked value by value.
void input_reader::check_empty_values(const row_batch& rows, const table& t) {
  const std::vector<std::string_view>& lines = rows.lines;
  std::vector<bool> marked(lines.size());
  for (size_t position = 0; position < lines.size(); ++position) {
    const std::string_view line = trim_spaces(lines[position]);
    marked[position] = !line.empty() && (line.front() == ',' || line.back() == ',');
  }
  const char* const end = lines.back().data() + lines.back().size();
  size_t line = 0;  // the lines are consecutive in the input: the commas come in their order
  for (const char* at = lines.front().data();
       const auto* comma =
           static_cast<const char*>(std::memchr(at, ',', static_cast<size_t>(end - at)));
       at = comma + 1) {
    const char* next = comma + 1;
    while (next < end && *next == ' ') ++next;
    if (next == end || *next != ',') continue;
    while (line + 1 < lines.size() && lines[line + 1].data() <= comma) ++line;
    marked[line] = true;
  }
  std::vector<std::string_view> values;
  for (size_t position = 0; position < lines.size(); ++position) {
    if (!marked[position]) continue;
    split_values(lines[position], values);
    const int column = empty_value_column(t, values);
    if (column < 0) continue;
    log.warn(warning_kind::empty_value, rows.first_line + static_cast<int>(position), 0,
             [&] { return empty_value_message(t, column); });
  }
}

// The query line starts with the bytes of a UTF-8 byte order mark.
void input_reader::check_query_line(std::string_view query) {
  if (!query.starts_with(k_byte_order_mark)) return;
  log.warn(warning_kind::byte_order_mark, 1, 1, byte_order_mark_message);
}

// A header line that builds: types written otherwise than "int" or "char(N)", a last character
// other than ")", repeated attribute names, a table name given before.
void input_reader::check_header_line(std::string_view header, const header_reading& reading,
                                     int number) {
  for (auto& warning : header_warnings(header, reading)) {
    log.warn(warning.first, number, 0, [&] { return std::move(warning.second); });
  }
  const std::string& name = tables.gettable(tables.getnumoftables() - 1)->getname();
  const int first = tables.gettableindex(name);
  if (first == tables.getnumoftables() - 1) return;
  log.warn(warning_kind::table_name_again, number, 0,
           [&] { return table_name_again_message(name, found_notes.headers[first].line); });
}

// A data line of spaces only, or one that looks like a header line.
void input_reader::check_data_line(std::string_view line, int number) {
  if (line[0] == ' ' && is_spaces(line)) {
    log.warn(warning_kind::spaces_line, number, 0, spaces_line_message);
  }
  if (line.back() == ')' && looks_like_header(line)) {
    found_notes.rows_like_headers.try_emplace(std::string(line.substr(0, line.find('('))), number);
    log.warn(warning_kind::header_like_row, number, 0, header_like_row_message);
  }
}

}  // namespace relalg

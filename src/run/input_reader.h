// The lines of an input file sorted into the query line, header lines and data lines: a table is
// registered for each header line and given its data lines, and the faults and warnings about the
// lines are logged.
#pragma once

#include <string_view>
#include <vector>

#include "algebra/database.h"
#include "base/diagnostic.h"
#include "base/not_copyable.h"
#include "base/output_buffer.h"
#include "query/evaluator.h"

namespace relalg {

// Writes every line of `input` to `echo`, with CR LF between lines and none after the last: the
// input with a CR put before each LF that has none.
void echo_input(std::string_view input, output_buffer& echo);

class input_reader : not_copyable {
 public:
  // A reader that registers the input tables in `tables` and logs to `log`.
  input_reader(Database& tables, diagnostic_log& log);

  // Reads the whole of `input`. Returns the number of blank lines at the end of the input.
  // REQUIRES: `input` does not change while the tables live: their char values refer to it.
  int read(std::string_view input);

  // The first line of the input, without its line end.
  std::string_view query() const { return query_line; }
  // What the lines tell the messages about the query: rows that look like header lines, and
  // each input table's header line.
  const input_notes& notes() const { return found_notes; }

 private:
  // Whether data lines go to a table: none before the first header line, a broken one after a
  // faulty header line.
  enum class block { none, open, broken };
  // Data lines of one block on their way to its table; lines[i] is line first_line + i.
  struct row_batch {
    std::vector<std::string_view> lines;
    int first_line = 0;
  };

  block start_table(std::string_view header, std::string_view rest, int number, int blank_in_table);
  void add_batch(row_batch& rows);
  void check_marked_values(const row_batch& rows, const table& t);
  void check_empty_values(const row_batch& rows, const table& t);
  void check_query_place(std::string_view input);
  void check_query_line(std::string_view query);
  void check_header_line(std::string_view header, const header_reading& reading, int number);
  void check_data_line(std::string_view line, int number);

  Database& tables;
  diagnostic_log& log;
  std::string_view whole_input;  // what read() reads
  std::string_view query_line;
  input_notes found_notes;
  bool table_is_full = false;  // the last table has refused rows for want of room
};

}  // namespace relalg

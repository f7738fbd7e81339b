// The library's interface for programs: run an input file as relalg does, or load the tables of an
// input file once and evaluate any number of queries over them. relalg, relalg-trace,
// relalg-check and the browser build all go through it.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "algebra/run_observer.h"
#include "base/diagnostic.h"
#include "base/not_copyable.h"
#include "relation/table.h"

namespace relalg {

class Database;
class Parser;
class input_reader;

// A whole run over the text of an input file: the output file written, the diagnostics kept.
class file_run : not_copyable {
 public:
  // Runs `input`, the text of the file `input_name`, as relalg does, writing the output file's
  // bytes to `out`. Throws std::system_error when writing to `out` fails, std::bad_alloc when
  // memory runs out outside the evaluation. `observer`, when given, watches the run.
  // REQUIRES: `input` does not change while the run lives: its tables refer to it.
  file_run(std::string_view input, std::ostream& out, std::string input_name,
           run_observer* observer = nullptr);
  ~file_run();

  // The exit status relalg gives: 0 after a clean run, 2 after an error.
  int status() const;
  const diagnostic_log& diagnostics() const;
  // The query line, as read.
  std::string_view query() const;
  // The result table; null when the run failed.
  const table* result() const;
  // Prints the diagnostics as relalg prints them on standard error.
  void print_diagnostics(std::ostream& err) const;

 private:
  std::string name;
  std::unique_ptr<Parser> run;
};

// A query's outcome over loaded tables. Its rows are held once, as printed.
struct query_result {
  diagnostic_log diagnostics;  // the warnings about the query, and its error when it failed
  bool ok = false;
  std::string header;  // the result's header line as printed: "(b char(5))"; "" on failure
  std::vector<std::string> attribute_names;
  std::vector<std::string> attribute_types;  // "int", or the width text of a char attribute
  // The rows in row order, each its values' text forms joined by "," and ended by "\n". A value
  // holds no line end; it holds a comma only as its first character (as a data line's first
  // value may), so a row is cut at its commas unless a value starts with one.
  std::string row_text;
  std::vector<size_t> row_starts;                          // where each row starts in row_text
  std::map<size_t, std::vector<size_t>> comma_value_ends;  // by row, for a row of such values

  size_t row_count() const { return row_starts.size(); }
  // Row `row` as printed, without its line end.
  std::string_view row(size_t row) const;
  // The value texts of row `row`.
  std::vector<std::string> values(size_t row) const;
  // Appends a row of value texts.
  void add_row(const std::vector<std::string_view>& values);
  // The printed form, as gettabledata gives it.
  std::string printed() const { return header + '\n' + row_text; }
};

// The tables of an input file, loaded once, to evaluate queries over.
class loaded_tables : not_copyable {
 public:
  // Loads the tables of `input`, the text of the file `input_name`, as relalg builds them; the
  // first line, the query, is not evaluated. The faults and warnings of the lines are kept.
  loaded_tables(std::string_view input, std::string input_name);
  ~loaded_tables();

  // The errors and warnings about the input's lines. With an error, queries are still evaluated
  // over the tables that were built.
  const diagnostic_log& load_diagnostics() const { return load_log; }
  // The input's first line.
  std::string_view query_line() const;
  int table_count() const;
  // Input table `index`, 0 to table_count() - 1.
  const table& input_table(int index) const;

  // Evaluates `query` over the input tables as relalg evaluates its query line: the tables it
  // derives get the indices after the input tables, and are gone once the result is taken, also
  // when `observer` ends the evaluation by throwing.
  query_result evaluate(std::string_view query, run_observer* observer = nullptr);
  // Prints `diagnostics` of a query as relalg prints them, naming the file `file`, each line
  // after `program`'s name.
  static void print_diagnostics(std::ostream& err, const diagnostic_log& diagnostics,
                                std::string_view file, std::string_view query,
                                std::string_view program = "relalg");

 private:
  std::string text;  // the input, which the tables refer to
  std::string name;
  diagnostic_log load_log;
  std::unique_ptr<Database> tables;
  std::unique_ptr<input_reader> reader;
};

}  // namespace relalg

// The run driver, which reads the input file and writes the output file: the one object of a run
// of relalg, which is also the registry of its tables and forwards the query to the evaluator.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "algebra/database.h"
#include "base/diagnostic.h"
#include "base/output_buffer.h"
#include "query/evaluator.h"
#include "run/input_reader.h"

namespace relalg {

class Parser : public Database {
 public:
  // Performs the whole run: echoes the input with every line end written as CR LF, builds its
  // tables, evaluates its query and writes the result table, or the errors in its place, to
  // `out`. Diagnostics name the file `input_name`. Throws std::system_error when writing to
  // `out` fails. `watcher`, when given, is told of every table and call of the run.
  // REQUIRES: `input` does not change while the Parser lives: its tables refer to it.
  Parser(std::string_view input, std::ostream& out, std::string input_name,
         run_observer* watcher = nullptr);

  // The errors and warnings the run found, in the order found.
  const diagnostic_log& getdiagnostics() const;
  // The result table of the run; null when the run failed.
  const table* getresulttable() const { return result_table; }
  // The query: the first line of the input, as read.
  const std::string& getexpression() const;

  // The evaluator's operations over this registry (see evaluator.h), kept under the names the
  // design gives them: the run itself calls the evaluator through evaluate_logged, and only the
  // tests call getparam.
  result_reference parse(std::string_view text);
  std::string_view getparam(std::string_view args, int k) const;
  static bool isnumber(std::string_view text);
  using Database::gettable;
  table* gettable(std::string_view reference_text) const;
  const table* getresult();
  result_reference parseexpression(const table* source, std::string_view condition);

 private:
  void writeresult(output_buffer& out);

  std::string input_name;
  std::string expression;
  diagnostic_log log;
  input_reader reader;
  std::optional<evaluator> evaluation;  // made once the query line is read
  const table* result_table = nullptr;
};

}  // namespace relalg

// The run driver, which reads the input file and writes the output file, and the evaluator of
// the query: function calls, their parameters, table references and select's conditions.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database.h"
#include "diagnostic.h"
#include "output_buffer.h"
#include "paren_table.h"
#include "query_checks.h"

// What evaluating a query text gives: the index of the table that an operator registered, or a
// table reference (a leaf of the query, or the syntax-error text) still to be resolved.
struct result_reference {
  int index = -1;  // the registered table, when 0 or more
  std::string_view text;
};

class param_cursor;

class Parser : public Database {
 public:
  // The deepest nesting of calls (table functions and conditions) that a query may have.
  static constexpr int k_max_depth = 20000;

  // Performs the whole run: echoes the input with every line end written as CR LF, builds its
  // tables, evaluates its query and writes the result table, or the diagnostics in its place, to
  // `out`. Diagnostics name the file `input_name`. Throws std::system_error when writing to
  // `out` fails. `watcher`, when given, is told of every table and call of the run.
  Parser(std::string_view input, std::ostream& out, std::string input_name,
         run_observer* watcher = nullptr);

  // The errors and warnings the run found, in the order found.
  const diagnostic_log& getdiagnostics() const;
  // The result table of the run; null when the run failed.
  const table* getresulttable() const { return result_table; }
  // The query: the first line of the input, as read.
  const std::string& getexpression() const;

  // Evaluates a query text. A leaf comes back unchanged; a call gives the index of the table its
  // operator registered. Throws a diagnostic for a fault in the query.
  result_reference parse(std::string_view text);
  // Parameter k (from 0) of an argument text, trimmed: "" once the list has ended at its ")",
  // and "Syntax error :D" when the text ends before parameter k does.
  std::string_view getparam(std::string_view args, int k) const;
  // True when `text` is a 32-bit integer written in canonical decimal form.
  static bool isnumber(std::string_view text);
  // The table a reference names: by table index when it is a number, else by name; null when
  // there is none.
  table* gettable(std::string_view reference_text) const;
  // Evaluates the query and resolves its result to a table. Throws a diagnostic for a fault.
  const table* getresult();
  // Evaluates a condition of select against `source`. A leaf comes back unchanged; a call gives
  // the index of the table of the rows it keeps. Throws a diagnostic for a fault.
  result_reference parseexpression(const table* source, std::string_view condition);

 private:
  // A function call cut from the query: the text before its first "(" and the text after it.
  struct call {
    std::string_view name;
    std::string_view args;
  };
  // Whether data lines go to a table: none before the first header line, a broken one after a
  // faulty header line.
  enum class block { none, open, broken };
  // Data lines of one block on their way to its table; lines[i] is line first_line + i.
  struct row_batch {
    std::vector<std::string_view> lines;
    int first_line = 0;
  };

  int readinput(std::string_view input, output_buffer& out);
  block starttable(std::string_view header, std::string_view rest, int number);
  void add_batch(row_batch& rows);
  void check_query_line(std::string_view query);
  void check_header_line(std::string_view header, int number);
  void check_data_line(std::string_view line, int number);
  void setexpression(std::string_view query);
  const table* evaluate_query();
  void writeresult(output_buffer& out);

  static call split_call(std::string_view text, size_t open);
  result_reference combine(call c, int (Database::*operation)(const table*, const table*));
  result_reference project_arm(call c);
  result_reference rename_arm(call c);
  result_reference select_arm(call c);
  result_reference compare(call c, const table* source,
                           int (Database::*filter)(const table*, std::string_view,
                                                   std::string_view));
  result_reference intersect(call c, const table* first, const table* second);
  std::vector<std::string_view> read_names(param_cursor& params, call c) const;
  template <class Operation>
  result_reference at_call(call c, std::initializer_list<const table*> operands,
                           Operation operation);
  template <class Evaluation>
  result_reference observed(call c, Evaluation evaluation);
  result_reference function_call(call c);
  result_reference condition_call(call c, const table* source);

  const table* table_param(call c, int k);
  const table* condition_param(call c, const table* source, int k);
  // The table that `ref`, the result of parameter k of `context` (-1: the whole query), written
  // as `written`, names. Throws a diagnostic when it names none.
  table* resolve(result_reference ref, call context, int k, std::string_view written = {});
  diagnostic unresolved(std::string_view text, call context, int k) const;
  std::string table_hint(std::string_view text, call context, int k) const;
  diagnostic unclosed(call c) const;
  std::string_view call_text(call c) const;
  void check_call_end(call c);
  void check_unread(call c, int used);
  void check_unread_after(param_cursor& params, std::string_view why);
  void warn(query_warning found);
  int column_of(std::string_view text) const { return parens.column_of(text); }

  std::string input_name;
  std::string expression;
  paren_table parens;
  diagnostic_log log;
  std::vector<int> header_lines;  // the line of each input table's header line, by table index
  // The first data line that looks like a header line, by the table name it would declare.
  std::unordered_map<std::string, int> header_like_rows;
  int depth = 0;
  const table* result_table = nullptr;
};

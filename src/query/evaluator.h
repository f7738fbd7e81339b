// The evaluator of a query over a registry of tables: function calls, their parameters, table
// references and select's conditions, with the errors and warnings about them placed at their
// column in the query line.
#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database.h"
#include "diagnostic.h"
#include "operand_faults.h"
#include "paren_table.h"
#include "query_checks.h"
#include "table_labels.h"

namespace relalg {

// What evaluating a query text gives: the index of the table that an operator registered, or a
// table reference (a leaf of the query, or the syntax-error text) still to be resolved.
struct result_reference {
  int index = -1;  // the registered table, when 0 or more
  std::string_view text;
};

// A fault in the query: the one thing the evaluator throws, besides std::bad_alloc.
struct query_error : std::exception {
  explicit query_error(diagnostic found) : fault(std::move(found)) {}
  const char* what() const noexcept override { return fault.message.c_str(); }
  diagnostic fault;
};

// The first data line that looks like a header line, by the table name it would declare.
using header_like_rows = std::unordered_map<std::string, int>;

class param_cursor;

// True when `text` is a 32-bit integer written in canonical decimal form: a table index.
bool is_table_index(std::string_view text);
// The table a reference names: by table index when it is a number, else by name; null when there
// is none.
table* table_named_by(const Database& tables, std::string_view reference);

class evaluator {
 public:
  // union, minus or product.
  using set_operation = int (Database::*)(const table*, const table*);
  // A comparison: the rows of a table for which it holds between two operands.
  using filter = int (Database::*)(const table*, std::string_view, std::string_view);

  // The deepest nesting of calls (table functions and conditions) that a query may have. A level
  // takes at most about 500 bytes of stack in a Release build, 1.6 KB in a Debug build with
  // sanitizers and 2.2 KB in a Release build with sanitizers (select, the largest):
  // k_deep_stack_bytes (64 MiB) holds the deepest query with room to spare in each, as
  // tests/run/stack_depth_test.cpp checks in the build at hand.
  static constexpr int k_max_depth = 20000;

  // An evaluator of `query` over `tables`, where it registers derived tables; warnings go to
  // `log`, calls and tables to the registry's observer. `rows_like_headers` gives hints for names
  // that find no table.
  evaluator(Database& tables, std::string_view query, diagnostic_log& log,
            const header_like_rows& rows_like_headers);
  evaluator(const evaluator&) = delete;
  evaluator& operator=(const evaluator&) = delete;

  // Evaluates the query and resolves its result to a table. Throws query_error for a fault.
  const table* getresult();
  // Evaluates a query text. A leaf comes back unchanged; a call gives the index of the table its
  // operator registered. Throws query_error for a fault in the query.
  result_reference parse(std::string_view text);
  // Evaluates a condition of select against `source`. A leaf comes back unchanged; a call gives
  // the index of the table of the rows it keeps. Throws query_error for a fault.
  result_reference parseexpression(const table* source, std::string_view condition);
  // Parameter k (from 0) of an argument text, trimmed: "" once the list has ended at its ")",
  // and "Syntax error :D" when the text ends before parameter k does.
  std::string_view getparam(std::string_view args, int k) const;
  // The deepest nesting of parentheses in the query.
  int nesting_depth() const { return parens.depth(); }

 private:
  // A function call cut from the query: the text before its first "(" and the text after it.
  struct call {
    std::string_view name;
    std::string_view args;
  };

  static call split_call(std::string_view text, size_t open);
  result_reference function_call(call c);
  result_reference condition_call(call c, const table* source);
  template <class Evaluation>
  result_reference observed(call c, Evaluation evaluation);
  template <class Operation>
  result_reference at_call(call c, std::initializer_list<const table*> operands,
                           std::optional<operand_fault> fault, Operation operation);
  std::vector<std::string_view> read_names(param_cursor& params, call c) const;
  std::vector<std::string_view> new_names(std::string_view target, size_t open, call c);

  // Each level of nesting keeps on the stack only what it holds while its operands are evaluated,
  // which sanitizer builds pad with red zones (see k_max_depth): every arm has a frame of its own,
  // and so have the work after the operands are evaluated and the faults thrown. None is inlined.
  [[gnu::noinline]] result_reference combine(call c, set_operation operation);
  [[gnu::noinline]] result_reference project_arm(call c);
  [[gnu::noinline]] result_reference rename_arm(call c);
  [[gnu::noinline]] result_reference select_arm(call c);
  [[gnu::noinline]] result_reference compare(call c, const table* source, filter kept);
  [[gnu::noinline]] result_reference and_arm(call c, const table* source);
  [[gnu::noinline]] result_reference or_arm(call c, const table* source);
  [[gnu::noinline]] result_reference not_arm(call c, const table* source);
  [[gnu::noinline]] result_reference combined(call c, set_operation operation, const table* first,
                                              const table* second);
  [[gnu::noinline]] result_reference projected(call c, std::string_view source_text,
                                               const table* source,
                                               const std::vector<std::string_view>& names);
  [[gnu::noinline]] result_reference renamed(call c, std::string_view name,
                                             std::string_view source_text, const table* source,
                                             const std::vector<std::string_view>& names);
  [[gnu::noinline]] result_reference intersect(call c, const table* first, const table* second);
  [[gnu::noinline]] result_reference united(call c, const table* first, const table* second);
  [[gnu::noinline]] result_reference excluded(call c, const table* source, const table* rows);
  [[noreturn, gnu::noinline]] void unknown_function(call c) const;
  [[noreturn, gnu::noinline]] void unknown_condition(call c) const;
  [[noreturn, gnu::noinline]] void rename_without_list(std::string_view target) const;
  [[noreturn, gnu::noinline]] void fail_unclosed(call c) const;
  [[noreturn, gnu::noinline]] void cannot_run(call c, const operand_fault& fault) const;
  [[noreturn, gnu::noinline]] void filled_up(call c, const table_full& full) const;

  const table* table_param(call c, int k);
  const table* condition_param(call c, const table* source, int k);
  // The table that `ref`, the result of parameter k of `context` (-1: the whole query), written
  // as `written`, names. Throws query_error when it names none.
  table* resolve(result_reference ref, call context, int k, std::string_view written = {});
  diagnostic unresolved(std::string_view text, call context, int k) const;
  std::string table_hint(std::string_view text, call context, int k) const;
  diagnostic unclosed(call c) const;
  std::string_view call_text(call c) const;
  std::string_view plain_param(call c, int k) const;
  query_error unknown_name(std::string_view what, call c, const std::string& foreign,
                           std::span<const std::string_view> known,
                           std::span<const std::string_view> others,
                           std::string_view others_are) const;
  int registered(int index, call c);
  std::string label_of(std::string_view written) const;
  std::string operand_labels(call c) const;
  std::string index_order_hint(std::string_view text, call context, int k) const;
  template <class Fits>
  std::string index_hint(std::string_view written, Fits fits, std::string_view what) const;
  [[gnu::noinline]] void check_call_end(call c);
  [[gnu::noinline]] void check_unread(call c, int used);
  [[gnu::noinline]] void check_unread_after(param_cursor& params, std::string_view why);
  void warn(query_warning found);
  int column_of(std::string_view text) const { return parens.column_of(text); }

  Database& tables;
  run_observer* observer;
  std::string_view expression;
  paren_table parens;
  diagnostic_log& log;
  const header_like_rows& rows_like_headers;
  int depth = 0;
  table_labels labels;
};

}  // namespace relalg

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

#include "algebra/database.h"
#include "base/diagnostic.h"
#include "base/nested_call.h"
#include "base/not_copyable.h"
#include "messages/lecture_notation.h"
#include "messages/operand_faults.h"
#include "messages/query_checks.h"
#include "query/paren_table.h"
#include "query/table_labels.h"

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

// An input table's header line: where it stands, as written, and as its declarations' warnings
// would have it ("" when none has a fix).
struct header_note {
  int line = 0;
  std::string_view written;
  std::string fixed;
};

// What the input's lines tell the messages about the query: rows that look like header lines, and
// each input table's header line, by table index.
struct input_notes {
  header_like_rows rows_like_headers;
  std::vector<header_note> headers;
};

class param_cursor;

// True when `text` is a 32-bit integer written in canonical decimal form: a table index.
bool is_table_index(std::string_view text);
// The table a reference names: by table index when it is a number, else by name; null when there
// is none.
table* table_named_by(const Database& tables, std::string_view reference);

class evaluator : not_copyable {
 public:
  // union, minus or product.
  using set_operation = int (Database::*)(const table*, const table*);
  // A comparison: the rows of a table for which it holds between two operands.
  using filter = int (Database::*)(const table*, std::string_view, std::string_view);

  // The deepest nesting of calls (table functions and conditions) that a query may have. The
  // evaluation of a level takes no machine stack, only a few hundred bytes of heap for the frames
  // of its calls (nested_call), so the bound is the one queries are promised, not the stack's:
  // tests/query/stack_depth_test.cpp checks that the stack stays flat however deep the query nests.
  static constexpr int k_max_depth = 20000;

  // An evaluator of `query` over `tables`, where it registers derived tables; warnings go to
  // `log`, calls and tables to the registry's observer. `notes` gives hints for names that find
  // no table or no attribute.
  evaluator(Database& tables, std::string_view query, diagnostic_log& log,
            const input_notes& notes);

  // Evaluates the query and resolves its result to a table. Throws query_error for a fault.
  const table* getresult();
  // Evaluates a query text. A leaf comes back unchanged; a call gives the index of the table its
  // operator registered. Throws query_error for a fault in the query.
  result_reference parse(std::string_view text) { return finish(evaluate(text)); }
  // Evaluates a condition of select against `source`. A leaf comes back unchanged; a call gives
  // the index of the table of the rows it keeps. Throws query_error for a fault.
  result_reference parseexpression(const table* source, std::string_view condition) {
    return finish(evaluate_condition(source, condition));
  }
  // Parameter k (from 0) of an argument text, trimmed: "" once the list has ended at its ")",
  // and "Syntax error :D" when the text ends before parameter k does.
  std::string_view getparam(std::string_view args, int k) const;

 private:
  // A function call cut from the query: the text before its first "(" and the text after it.
  struct call {
    std::string_view name;
    std::string_view args;
  };

  static call split_call(std::string_view text, size_t open);
  // What parse() and parseexpression() do, as nested calls: every call of the query that
  // recurses is one, so that the evaluation takes the same machine stack at any depth.
  nested_call<result_reference> evaluate(std::string_view text);
  nested_call<result_reference> evaluate_condition(const table* source, std::string_view condition);
  template <class Arm>
  nested_call<result_reference> entered(std::string_view text, Arm arm);
  nested_call<result_reference> function_call(call c);
  nested_call<result_reference> condition_call(call c, const table* source);
  template <class Arm>
  nested_call<result_reference> observed(call c, Arm arm);
  template <class Arm>
  nested_call<result_reference> watched(call c, Arm arm);
  template <class Operation>
  result_reference at_call(call c, std::initializer_list<const table*> operands,
                           std::optional<operand_fault> fault, Operation operation);
  std::vector<std::string_view> read_names(param_cursor& params, call c) const;
  std::vector<std::string_view> new_names(std::string_view target, size_t open, call c);

  nested_call<result_reference> combine(call c, set_operation operation);
  nested_call<result_reference> project_arm(call c);
  nested_call<result_reference> rename_arm(call c);
  nested_call<result_reference> select_arm(call c);
  nested_call<result_reference> and_arm(call c, const table* source);
  nested_call<result_reference> or_arm(call c, const table* source);
  nested_call<result_reference> not_arm(call c, const table* source);
  nested_call<result_reference> compare(call c, const table* source, filter kept);
  result_reference combined(call c, set_operation operation, const table* first,
                            const table* second);
  result_reference projected(call c, std::string_view source_text, const table* source,
                             const std::vector<std::string_view>& names);
  result_reference renamed(call c, std::string_view name, std::string_view source_text,
                           const table* source, const std::vector<std::string_view>& names);
  result_reference intersect(call c, const table* source, const table* first, const table* second);
  result_reference united(call c, const table* source, const table* first, const table* second);
  result_reference excluded(call c, const table* source, const table* rows);
  [[noreturn]] void unknown_function(call c) const;
  std::string notation_hint(call c) const;
  std::string parentheses_hint(call c, std::string_view inside, std::string_view after) const;
  std::string_view inside_of(call c) const;
  table_lookup lookup() const;
  std::string moved_paren_hint(call c, std::string_view source_text) const;
  std::string header_hint(const table& source, std::string_view name) const;
  std::string unnamed_header_hint(std::string_view text) const;
  [[noreturn]] void unknown_condition(call c) const;
  [[noreturn]] void rename_without_list(std::string_view target) const;
  [[noreturn]] void fail_unclosed(call c) const;
  [[noreturn]] void cannot_run(call c, const operand_fault& fault) const;
  [[noreturn]] void filled_up(call c, const table_full& full) const;

  // The table that the value of parameter k of `context`, written as `written`, names.
  struct resolution {
    evaluator& self;
    call context;
    int k;
    std::string_view written;
    const table* operator()(result_reference ref) const {
      return self.resolve(ref, context, k, written);
    }
  };
  nested_then<result_reference, resolution> table_param(call c, int k);
  nested_then<result_reference, resolution> condition_param(call c, const table* source, int k);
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
  std::string index_order_hint(std::string_view text) const;
  template <class Fits>
  std::string index_hint(std::string_view written, Fits fits, std::string_view what) const;
  void check_call_end(call c);
  void check_unread(call c, int used);
  void check_unread_after(param_cursor& params, std::string_view why);
  void warn(query_warning found);
  // A warning of `kind` at `at`, whose message message_of() words only when the log keeps it:
  // for a check that every call makes, the log keeps a few of each kind.
  template <class MessageOf>
  void warn(warning_kind kind, std::string_view at, MessageOf&& message_of) {
    ++warnings_given;
    log.warn(kind, 1, column_of(at), message_of);
  }
  bool result_stays_empty() const;
  int column_of(std::string_view text) const { return parens.column_of(text); }

  template <class>
  friend class nested_call;
  frame_stack& nested_frames() { return frames; }

  Database& tables;
  run_observer* observer;
  std::string_view expression;
  paren_table parens;
  diagnostic_log& log;
  const input_notes& notes;
  int depth = 0;
  std::vector<call> open_calls;  // the calls being evaluated, outermost first
  // The table of the last product and its operands, for a select over it.
  struct product_record {
    const table* result = nullptr;
    const table* first = nullptr;
    const table* second = nullptr;
    std::string_view first_text;
    std::string_view second_text;
  };
  std::optional<product_record> last_product;
  // The select over a product whose condition is being evaluated, and whether a comparison of
  // it relates an attribute of the product's first table to one of its second.
  struct join_watch {
    const table* source = nullptr;
    int first_width = 0;
    bool related = false;
  };
  join_watch watch;
  size_t warnings_given = 0;
  table_labels labels;
  frame_stack frames;
};

}  // namespace relalg

// The record of a run that relalg-trace shows: every registered table with how it came to be,
// and the calls of the query as a tree.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "algebra/run_observer.h"

namespace relalg {

// How a registered table came to be.
struct traced_table {
  int index = 0;
  const table* registered = nullptr;
  int line = 0;               // an input table's header line; 0 for a derived table
  std::string call;           // the function or condition keyword that registered it, as written
  int byte_column = 0;        // where that call's name stands in the query line
  std::string step;           // for a step of AND: which one; "" otherwise
  std::vector<int> operands;  // the tables its operator read, in the order it read them
};

// A call of the query, or a table reference it resolved. The texts are views of the query line,
// valid while the Parser that ran lives.
struct trace_node {
  bool is_call = false;
  std::string_view name;  // the function or keyword as written, or the reference's text
  std::string_view text;  // a call's whole text
  int byte_column = 0;
  std::vector<int> registered;  // the tables the call registered itself, in order
  int result = -1;              // the table it evaluated or resolved to; -1 when not known
  bool failed = false;          // the fault was found in this call itself
  bool unfinished = false;      // a fault below this call ended it
  std::vector<const trace_node*> children;  // in order of evaluation
};

// "#4", how a trace names table 4.
std::string index_text(int index);

// What a table that a step of AND registered holds: "first minus second", ..., "the rows in both"
// for the last step, AND's result.
std::string_view step_meaning(const traced_table& step);
// The operator of a step of AND: "union" or "minus".
std::string_view step_operator(const traced_table& step);

class trace_recorder : public run_observer {
 public:
  trace_recorder();

  void input_table(int index, const table& registered, int line) override;
  void call_started(std::string_view name, std::string_view text, int byte_column) override;
  void operator_starting(std::initializer_list<const table*> operands,
                         std::string_view step) override;
  void table_registered(int index, const table& registered) override;
  void reference_resolved(std::string_view text, int byte_column, int index) override;
  void call_ended(int index) override;
  void call_failed() override;

  // Every registered table, in index order.
  const std::vector<traced_table>& tables() const { return registry; }
  // The index of a registered table; -1 for null.
  int index_of(const table* registered) const;
  // The query's top: its one call or reference, with everything below it.
  const trace_node& query() const { return root; }

 private:
  trace_node& current() { return *open_calls.back(); }

  trace_node& new_node();

  std::vector<traced_table> registry;
  // Every node but the root; a deque keeps them in place, and frees them without recursion however
  // deep the query nests.
  std::deque<trace_node> nodes;
  std::unordered_map<const table*, int> indices;
  trace_node root;
  std::vector<trace_node*> open_calls;  // the calls under way, innermost last
  bool fault_placed = false;
  std::vector<int> pending_operands;
  std::string pending_step;
};

}  // namespace relalg

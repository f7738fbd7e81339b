// What a run shows to whoever watches it, such as relalg-trace: the tables it registers and the
// calls of the query that register them. relalg itself runs without an observer. Every member
// does nothing unless overridden, so that a watcher overrides only what it needs.
#pragma once

#include <initializer_list>
#include <string_view>

namespace relalg {

class table;

class run_observer {
 public:
  virtual ~run_observer() = default;

  // Input table `index` was registered from its header line, line `line` of the input file.
  virtual void input_table(int /*index*/, const table& /*registered*/, int /*line*/) {}
  // A call of the query begins: its name as written, its whole text, and the byte column of its
  // name in the query line.
  virtual void call_started(std::string_view /*name*/, std::string_view /*text*/,
                            int /*byte_column*/) {}
  // The operator of the current call is about to read `operands`; `step` names a step of AND
  // ("" for the call's own operator).
  virtual void operator_starting(std::initializer_list<const table*> /*operands*/,
                                 std::string_view /*step*/) {}
  // A derived table was registered as `index`, by the operator announced last.
  virtual void table_registered(int /*index*/, const table& /*registered*/) {}
  // A table reference written as `text`, at `byte_column`, was resolved to table `index`.
  virtual void reference_resolved(std::string_view /*text*/, int /*byte_column*/, int /*index*/) {}
  // The current call ended: it evaluated to table `index`, or to a reference still to be resolved
  // (-1).
  virtual void call_ended(int /*index*/) {}
  // The current call ended with a fault. It is told as the evaluation unwinds, from a
  // destructor: it must not throw.
  virtual void call_failed() {}
  // The input file has been read, echoed and made into tables.
  virtual void input_done() {}
  // The query has been evaluated (or has failed); the result is printed next.
  virtual void evaluation_done() {}
};

}  // namespace relalg

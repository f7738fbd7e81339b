// Building the trace from the run's events.
#include "trace/trace_recorder.h"

namespace relalg {

// Builds a tree of calls and references, and a list of tables, from events in the order they
// arrive. `open_calls` is a stack with the root at its bottom: a call is pushed when it starts and
// popped when it ends or fails, so each start needs exactly one of the two. operator_starting
// comes before the table_registered it describes.
trace_recorder::trace_recorder() { open_calls.push_back(&root); }

void trace_recorder::input_table(int index, const table& registered, int line) {
  indices[&registered] = index;
  registry.push_back({index, &registered, line, "", 0, "", {}});
}

trace_node& trace_recorder::new_node() {
  // Parents and `open_calls` keep this address, so `nodes` must not move its elements as it grows.
  trace_node& node = nodes.emplace_back();
  current().children.push_back(&node);
  return node;
}

void trace_recorder::call_started(std::string_view name, std::string_view text, int byte_column) {
  trace_node& node = new_node();
  node.is_call = true;
  node.name = name;
  node.text = text;
  node.byte_column = byte_column;
  open_calls.push_back(&node);
}

void trace_recorder::operator_starting(std::initializer_list<const table*> operands,
                                       std::string_view step) {
  pending_operands.clear();
  // at() throws for an operand that was never registered.
  for (const table* operand : operands) pending_operands.push_back(indices.at(operand));
  pending_step = step;
}

void trace_recorder::table_registered(int index, const table& registered) {
  indices[&registered] = index;
  trace_node& call = current();
  registry.push_back({index, &registered, 0, std::string(call.name), call.byte_column, pending_step,
                      pending_operands});
  call.registered.push_back(index);
}

void trace_recorder::reference_resolved(std::string_view text, int byte_column, int index) {
  trace_node& leaf = new_node();
  leaf.name = text;
  leaf.byte_column = byte_column;
  leaf.result = index;
}

void trace_recorder::call_ended(int index) {
  current().result = index;
  open_calls.pop_back();
}

void trace_recorder::call_failed() {
  // The innermost call is where the fault was found; the calls around it just stop.
  (fault_placed ? current().unfinished : current().failed) = true;
  // Stays set: when g fails inside f, g is marked failed and f, closed next, unfinished.
  fault_placed = true;
  open_calls.pop_back();
}

std::string index_text(int index) {
  // Built with += : GCC 12 warns falsely about "#" + std::string.
  std::string text = "#";
  text += std::to_string(index);
  return text;
}

std::string_view step_meaning(const traced_table& step) {
  return step.step.empty() ? "the rows in both" : std::string_view(step.step);
}

std::string_view step_operator(const traced_table& step) {
  // An empty step, the rows in both, counts as minus.
  return step.step.starts_with("union") ? "union" : "minus";
}

int trace_recorder::index_of(const table* registered) const {
  const auto found = indices.find(registered);
  return found == indices.end() ? -1 : found->second;
}

}  // namespace relalg

// The evaluator: the query's calls and their parameters, table references, select's conditions,
// and the errors and warnings about them, placed at their column in the query line.
#include "evaluator.h"

#include <algorithm>

#include "call_messages.h"
#include "call_shape.h"
#include "display_text.h"
#include "input_checks.h"
#include "language_names.h"
#include "lecture_notation.h"
#include "operand_faults.h"
#include "param_cursor.h"
#include "query_checks.h"
#include "silent_traps.h"
#include "sql_shape.h"
#include "suggestion.h"

namespace relalg {

namespace {

constexpr size_t k_npos = std::string_view::npos;
[[noreturn]] void too_deep(int column) {
  throw query_error(
      {"the query nests deeper than " + std::to_string(evaluator::k_max_depth) + " calls", 1,
       column});
}

// One level of call nesting, counted in `depth` for as long as it lives.
class nesting {
 public:
  nesting(int& depth, int column) : depth(depth) {
    if (depth == evaluator::k_max_depth) too_deep(column);
    ++depth;
  }
  nesting(const nesting&) = delete;
  nesting& operator=(const nesting&) = delete;
  ~nesting() { --depth; }

 private:
  int& depth;
};

// A call of the query on the stack of calls still open, for as long as it lives.
template <class Call>
class open_call {
 public:
  open_call(std::vector<Call>& calls, Call c) : calls(calls) { calls.push_back(c); }
  open_call(const open_call&) = delete;
  open_call& operator=(const open_call&) = delete;
  ~open_call() { calls.pop_back(); }

 private:
  std::vector<Call>& calls;
};

// Tells `observer` that the current call failed, unless it ended first. A failure below a nested
// call ends it without a handler (nested_call.h): the notice goes out as its frame is destroyed.
struct failure_notice {
  explicit failure_notice(run_observer& observer) : observer(observer) {}
  failure_notice(const failure_notice&) = delete;
  failure_notice& operator=(const failure_notice&) = delete;
  ~failure_notice() {
    if (!ended) observer.call_failed();
  }

  run_observer& observer;
  bool ended = false;
};

using set_operation = evaluator::set_operation;

// Why union or minus cannot run on `first` and `second`; product can always run.
std::optional<operand_fault> set_operation_fault(set_operation operation, const table& first,
                                                 const table& second) {
  if (operation == &Database::unionf) return union_fault(first, second);
  if (operation == &Database::minus) return minus_fault(first, second);
  return {};
}

}  // namespace

nested_call<result_reference> evaluator::evaluate(std::string_view text) {
  return entered(text, [this](call c) { return function_call(c); });
}

// A leaf comes back unchanged; a call is counted as a level of nesting and an open call while
// arm(c) evaluates it.
template <class Arm>
nested_call<result_reference> evaluator::entered(std::string_view text, Arm arm) {
  const size_t open = text.find('(');
  if (open == k_npos) co_return result_reference{-1, text};
  const call c = split_call(text, open);
  const nesting level(depth, column_of(c.name));
  const open_call<call> opened(open_calls, c);
  check_call_end(c);
  co_return co_await observed(c, [c, arm] { return arm(c); });
}

// The arm of a table function, chosen by its name; it starts when awaited.
nested_call<result_reference> evaluator::function_call(call c) {
  static constexpr std::pair<std::string_view, set_operation> k_set_operations[] = {
      {"union", &Database::unionf}, {"minus", &Database::minus}, {"product", &Database::product}};
  for (const auto& [name, operation] : k_set_operations) {
    if (c.name == name) return combine(c, operation);
  }
  static constexpr std::pair<std::string_view, nested_call<result_reference> (evaluator::*)(call)>
      k_arms[] = {{"project", &evaluator::project_arm},
                  {"rename", &evaluator::rename_arm},
                  {"select", &evaluator::select_arm}};
  for (const auto& [name, arm] : k_arms) {
    if (c.name == name) return (this->*arm)(c);
  }
  unknown_function(c);
}

void evaluator::unknown_function(call c) const {
  throw unknown_name("Unknown function: ", c, notation_hint(c), k_table_functions,
                     k_condition_keywords,
                     " is a condition: conditions stand inside select, as select(R, EQ(a, 1))");
}

// What a function name of another language or of the lectures' notation is written as here, as
// "; ..." or "".
std::string evaluator::notation_hint(call c) const {
  const std::string_view first = plain_param(c, 0);
  const std::string_view second = plain_param(c, 1);
  std::string hint = join_call_hint(c.name, first, second, lookup());
  if (hint.empty()) hint = foreign_function_hint(c.name, first, second);
  if (hint.empty()) hint = division_call_hint(c.name, first, second, lookup());
  const std::string_view text = call_text(c);
  const std::string_view inside = inside_of(c);
  const std::string_view after = c.args.substr(std::min(inside.size() + 1, c.args.size()));
  if (hint.empty()) hint = lecture_call_hint(c.name, inside, after, lookup());
  const infix_place op = find_infix(c.name);
  if (hint.empty() && op.at != k_npos) {
    hint = infix_hint(c.name.substr(0, op.at), c.name.substr(op.at, op.size),
                      text.substr(op.at + op.size), lookup());
  }
  if (hint.empty()) hint = nested_keyword_hint(c.name, text);
  return hint;
}

// The text between the "(" of call `c` and the ")" that closes it.
std::string_view evaluator::inside_of(call c) const {
  const std::string_view text = call_text(c);
  const size_t end = text.size() - (text.ends_with(')') ? 1 : 0);
  return text.substr(std::min(end, c.name.size() + 1), end - std::min(end, c.name.size() + 1));
}

// Looks an input table up by its name or index, for hints that fill in attribute names.
table_lookup evaluator::lookup() const {
  return [this](std::string_view name) -> const table* { return table_named_by(tables, name); };
}

// The error about call `c`, whose name is none of `known`: `foreign`, the hint for a name of
// another language, or else what name_hint() finds.
query_error evaluator::unknown_name(std::string_view what, call c, const std::string& foreign,
                                    std::span<const std::string_view> known,
                                    std::span<const std::string_view> others,
                                    std::string_view others_are) const {
  return query_error(
      {std::string(what) + std::string(c.name) +
           (foreign.empty() ? name_hint(c.name, known, others, others_are) : foreign),
       1, column_of(c.name)});
}

// Parameter k of `c` for a message: "" when the query ends inside it.
std::string_view evaluator::plain_param(call c, int k) const {
  const std::string_view parameter = getparam(c.args, k);
  return is_syntax_error(parameter) ? std::string_view{} : parameter;
}

std::string_view evaluator::getparam(std::string_view args, int k) const {
  param_cursor params(args, parens);
  std::string_view parameter = params.next();
  for (int i = 0; i < k; ++i) parameter = params.next();
  return parameter;
}

bool is_table_index(std::string_view text) {
  bool canonical = false;
  text_to_int(text, canonical);
  return canonical;
}

table* table_named_by(const Database& tables, std::string_view reference) {
  if (is_table_index(reference)) return tables.gettable(text_to_int(reference));
  return tables.gettable(reference);
}

evaluator::evaluator(Database& tables, std::string_view query, diagnostic_log& log,
                     const input_notes& notes)
    : tables(tables),
      observer(tables.current_observer()),
      expression(query),
      parens(query),
      log(log),
      notes(notes),
      labels(tables, query) {}

const table* evaluator::getresult() {
  const call whole = split_call(expression, expression.find('('));
  return resolve(parse(expression), whole, -1);
}

nested_call<result_reference> evaluator::evaluate_condition(const table* source,
                                                            std::string_view condition) {
  return entered(condition, [this, source](call c) { return condition_call(c, source); });
}

// The arm of a condition keyword, chosen by its name, over `source`; it starts when awaited.
nested_call<result_reference> evaluator::condition_call(call c, const table* source) {
  static constexpr std::pair<std::string_view, filter> k_comparisons[] = {
      {"EQ", &Database::eq},   {"NEQ", &Database::neq}, {"LT", &Database::lt},
      {"LTE", &Database::lte}, {"GT", &Database::gt},   {"GTE", &Database::gte}};
  for (const auto& [name, kept] : k_comparisons) {
    if (c.name == name) return compare(c, source, kept);
  }
  static constexpr std::pair<std::string_view,
                             nested_call<result_reference> (evaluator::*)(call, const table*)>
      k_arms[] = {
          {"AND", &evaluator::and_arm}, {"OR", &evaluator::or_arm}, {"NOT", &evaluator::not_arm}};
  for (const auto& [name, arm] : k_arms) {
    if (c.name == name) return (this->*arm)(c, source);
  }
  unknown_condition(c);
}

// AND: its first condition is evaluated first.
nested_call<result_reference> evaluator::and_arm(call c, const table* source) {
  check_unread(c, 2);
  const table* first = co_await condition_param(c, source, 0);
  const table* second = co_await condition_param(c, source, 1);
  co_return intersect(c, source, first, second);
}

// OR: its second condition is evaluated first.
nested_call<result_reference> evaluator::or_arm(call c, const table* source) {
  check_unread(c, 2);
  const table* second = co_await condition_param(c, source, 1);
  const table* first = co_await condition_param(c, source, 0);
  co_return united(c, source, first, second);
}

result_reference evaluator::united(call c, const table* source, const table* first,
                                   const table* second) {
  std::optional<operand_fault> fault;
  if (union_fault(*first, *second)) fault = condition_fault(c.name, *source, *first, *second);
  return at_call(c, {first, second}, std::move(fault),
                 [&] { return tables.unionf(first, second); });
}

// NOT: the rows of `source` that its condition does not keep.
nested_call<result_reference> evaluator::not_arm(call c, const table* source) {
  check_unread(c, 1);
  co_return excluded(c, source, co_await condition_param(c, source, 0));
}

result_reference evaluator::excluded(call c, const table* source, const table* rows) {
  std::optional<operand_fault> fault;
  if (minus_fault(*source, *rows)) fault = condition_fault(c.name, *source, *source, *rows);
  return at_call(c, {source, rows}, std::move(fault), [&] { return tables.minus(source, rows); });
}

void evaluator::unknown_condition(call c) const {
  std::string foreign = foreign_keyword_hint(c.name);
  if (foreign.empty()) foreign = nested_keyword_hint(c.name, call_text(c));
  throw unknown_name(
      "Unknown expression: ", c, foreign, k_condition_keywords, k_table_functions,
      " is a table function: a condition is EQ, NEQ, LT, LTE, GT, GTE, AND, OR or NOT");
}

evaluator::call evaluator::split_call(std::string_view text, size_t open) {
  if (open == k_npos) return {text, text.substr(text.size())};
  return {text.substr(0, open), text.substr(open + 1)};
}

// union, minus and product: parameter 1 is evaluated before parameter 0.
nested_call<result_reference> evaluator::combine(call c, set_operation operation) {
  check_unread(c, 2);
  const table* second = co_await table_param(c, 1);
  const table* first = co_await table_param(c, 0);
  co_return combined(c, operation, first, second);
}

result_reference evaluator::combined(call c, set_operation operation, const table* first,
                                     const table* second) {
  const product_sides operands{*first, *second, getparam(c.args, 0), getparam(c.args, 1)};
  const bool is_product = operation == &Database::product;
  std::optional<query_warning> reordered;
  if (!is_product) reordered = reordered_names_warning(c.name, c.name, operands);
  if (reordered) warn(std::move(*reordered));
  for (query_warning& found : operand_warnings(c.name, c.name, *first, *second)) {
    if (!reordered) warn(std::move(found));
  }
  // minus(X, X) written so is an empty table with X's attributes, made on purpose.
  const bool written_alike = operands.first_text == operands.second_text;
  if (first == second && !is_product && !(operation == &Database::minus && written_alike)) {
    warn(same_operand_warning(c.name, c.name, label_of(operands.first_text)));
  }
  std::optional<operand_fault> fault = set_operation_fault(operation, *first, *second);
  if (fault) fault->message += operand_labels(c);
  const result_reference result = at_call(c, {first, second}, std::move(fault),
                                          [&] { return (tables.*operation)(first, second); });
  const table& made = *tables.gettable(result.index);
  if (is_product) last_product = {&made, first, second, operands.first_text, operands.second_text};
  if (operation == &Database::minus && !written_alike && result_stays_empty()) {
    std::optional<query_warning> swapped = empty_minus_warning(c.name, operands, made);
    if (swapped) warn(std::move(*swapped));
  }
  return result;
}

// True when every call around the one being evaluated keeps its table empty when it is: the
// query's result is empty then too.
bool evaluator::result_stays_empty() const {
  static constexpr std::string_view k_keep_empty[] = {"project", "rename", "select", "product"};
  for (size_t i = 0; i + 1 < open_calls.size(); ++i) {
    if (!is_one_of(open_calls[i].name, k_keep_empty)) return false;
  }
  return true;
}

// project(A, a1, a2, ...): the names are read before A is evaluated.
nested_call<result_reference> evaluator::project_arm(call c) {
  param_cursor params(c.args, parens);
  const std::string_view source_text = params.next();
  const std::vector<std::string_view> names = read_names(params, c);
  check_unread_after(params, "project's list of names ends at its first empty parameter");
  const table* source = resolve(co_await evaluate(source_text), c, 0, source_text);
  co_return projected(c, source_text, source, names);
}

result_reference evaluator::projected(call c, std::string_view source_text, const table* source,
                                      const std::vector<std::string_view>& names) {
  std::optional<operand_fault> fault = project_fault(
      *source, names, [&](std::string_view name) { return header_hint(*source, name); });
  if (fault && names.empty()) fault->message += moved_paren_hint(c, source_text);
  if (fault && !fault->place.empty()) {
    const std::string_view name = fault->place;
    fault->message += index_hint(
        source_text, [&](const table& t) { return is_one_of(name, t.getattrnames()); },
        quoted(name));
  }
  for (query_warning& found : shared_name_warnings("project", *source, names)) {
    warn(std::move(found));
  }
  return at_call(c, {source}, std::move(fault), [&] { return tables.project(source, names); });
}

// rename(A, N(m1, m2, ...)): the new names are read before A is evaluated.
nested_call<result_reference> evaluator::rename_arm(call c) {
  param_cursor params(c.args, parens);
  const std::string_view source_text = params.next();
  const std::string_view target = params.next();
  if (is_syntax_error(target)) fail_unclosed(c);
  check_unread_after(params, "rename reads 2 parameters");
  const size_t open = target.find('(');
  if (open == k_npos) rename_without_list(target);
  const std::vector<std::string_view> names = new_names(target, open, c);
  const table* source = resolve(co_await evaluate(source_text), c, 0, source_text);
  co_return renamed(c, target.substr(0, open), source_text, source, names);
}

void evaluator::rename_without_list(std::string_view target) const {
  throw query_error({rename_without_list_message(target), 1, column_of(target)});
}

// The attribute names of rename's new header `target`, whose "(" is at `open`, with the warnings
// about them.
std::vector<std::string_view> evaluator::new_names(std::string_view target, size_t open, call c) {
  param_cursor list(target.substr(open + 1), parens);
  std::vector<std::string_view> names = read_names(list, c);
  for (std::string_view repeated : repeated_names(names)) {
    warn({warning_kind::attribute_name_again, repeated,
          "rename gives two attributes the name " + quoted(repeated) +
              ": a condition or project naming it finds the first"});
  }
  for (query_warning& found : rename_warnings(target, target.substr(0, open), names)) {
    warn(std::move(found));
  }
  return names;
}

result_reference evaluator::renamed(call c, std::string_view name, std::string_view source_text,
                                    const table* source,
                                    const std::vector<std::string_view>& names) {
  std::optional<operand_fault> fault = rename_fault(*source, names);
  if (fault) {
    fault->message += index_hint(
        source_text,
        [&](const table& t) { return static_cast<size_t>(t.getnumofcols()) == names.size(); },
        count_of(names.size(), "attribute"));
  }
  return at_call(c, {source}, std::move(fault), [&] { return tables.rename(name, source, names); });
}

// select(A, condition): A is evaluated first, then the condition against A's table.
nested_call<result_reference> evaluator::select_arm(call c) {
  check_unread(c, 2);
  const std::string_view condition = getparam(c.args, 1);
  const table* source = co_await table_param(c, 0);
  // An empty condition names a table by the empty name: resolve it here, where its place in
  // select is known.
  if (condition.empty()) {
    co_await condition_param(c, source, 1);
    co_return result_reference{tables.gettableindex(""), {}};
  }
  const join_watch outer = watch;
  const bool over_product = last_product && last_product->result == source;
  if (over_product) watch = {source, last_product->first->getnumofcols(), false};
  const product_record product = over_product ? *last_product : product_record{};
  const size_t warned_before = warnings_given;
  const result_reference kept = co_await evaluate_condition(source, condition);
  // A condition with a warning of its own is judged by that warning first.
  if (over_product && !watch.related && warnings_given == warned_before &&
      condition.find('(') != k_npos) {
    std::optional<query_warning> forgotten = forgotten_join_warning(
        c.name, {*product.first, *product.second, product.first_text, product.second_text},
        condition);
    if (forgotten) warn(std::move(*forgotten));
  }
  watch = outer;
  if (kept.index >= 0) registered(kept.index, c);
  co_return kept;
}

// A comparison nests no call; it is a nested call to stand beside AND, OR and NOT.
nested_call<result_reference> evaluator::compare(call c, const table* source, filter kept) {
  check_unread(c, 2);
  const std::string_view left = getparam(c.args, 0);
  const std::string_view right = getparam(c.args, 1);
  std::optional<query_warning> merged = comma_as_space_warning(c.name, *source, left, right);
  if (merged) warn(std::move(*merged));
  for (int k = 0; k < 2 && !merged; ++k) {
    const std::string_view operand = k == 0 ? left : right;
    if (!operand.empty()) continue;
    warn({warning_kind::missing_parameter, operand, missing_operand_message(c.name, k)});
  }
  if (watch.source == source && relates_sides(*source, watch.first_width, left, right)) {
    watch.related = true;
  }
  std::vector<query_warning> number_forms;
  if (!merged) number_forms = number_form_warnings(c.name, *source, left, right);
  for (query_warning& found : comparison_warnings(c.name, *source, left, right)) {
    if (found.kind == warning_kind::constant_condition) {
      found.message += header_hint(*source, left);
    }
    // A number written otherwise has its own warning in place of "neither ... nor a number".
    const bool said =
        std::any_of(number_forms.begin(), number_forms.end(),
                    [&](const query_warning& form) { return form.at.data() == found.at.data(); });
    if (!merged && !said) warn(std::move(found));
  }
  for (query_warning& found : number_forms) warn(std::move(found));
  const result_reference rows_kept =
      at_call(c, {source}, {}, [&] { return (tables.*kept)(source, left, right); });
  const int rows = tables.gettable(rows_kept.index)->getnumofrows();
  for (query_warning& found : comparison_result_warnings(c.name, *source, left, right, rows)) {
    warn(std::move(found));
  }
  std::optional<query_warning> stored_otherwise =
      number_text_warning(c.name, *source, left, right, rows);
  if (stored_otherwise) warn(std::move(*stored_otherwise));
  co_return rows_kept;
}

// AND: the rows of `first` that `second` also holds, as the union minus the symmetric
// difference, registering the five tables D1, D2, S, U and the result.
result_reference evaluator::intersect(call c, const table* source, const table* first,
                                      const table* second) {
  // Each step announces its operands to the observer, then registers its table.
  const auto step = [&](std::string_view name, set_operation operation, const table* a,
                        const table* b) {
    if (observer != nullptr) observer->operator_starting({a, b}, name);
    if (set_operation_fault(operation, *a, *b)) {
      cannot_run(c, condition_fault(c.name, *source, *first, *second));
    }
    return registered((tables.*operation)(a, b), c);
  };
  const auto table_of_step = [&](std::string_view name, set_operation operation, const table* a,
                                 const table* b) {
    return tables.gettable(step(name, operation, a, b));
  };
  return at_call(c, {}, {}, [&] {
    const table* only_first = table_of_step("first minus second", &Database::minus, first, second);
    const table* only_second = table_of_step("second minus first", &Database::minus, second, first);
    const table* either_only =
        table_of_step("union of the two differences", &Database::unionf, only_second, only_first);
    const table* both = table_of_step("union of both", &Database::unionf, first, second);
    return step("", &Database::minus, both, either_only);
  });
}

// The names of a name list, up to its first empty parameter.
std::vector<std::string_view> evaluator::read_names(param_cursor& params, call c) const {
  std::vector<std::string_view> names;
  for (std::string_view name = params.next(); !name.empty(); name = params.next()) {
    if (is_syntax_error(name)) fail_unclosed(c);
    names.push_back(name);
  }
  return names;
}

// Runs the operator of call `c` on `operands`, unless `fault` says it cannot run on them; the
// fault is placed at the text it names, or at the call, and so is a table that fills up.
template <class Operation>
result_reference evaluator::at_call(call c, std::initializer_list<const table*> operands,
                                    std::optional<operand_fault> fault, Operation operation) {
  if (observer != nullptr && operands.size() > 0) observer->operator_starting(operands, "");
  if (fault) cannot_run(c, *fault);
  try {
    return {registered(operation(), c), {}};
  } catch (const table_full& full) {
    filled_up(c, full);
  }
}

void evaluator::cannot_run(call c, const operand_fault& fault) const {
  throw query_error({fault.message, 1, column_of(fault.place.empty() ? c.name : fault.place)});
}

void evaluator::filled_up(call c, const table_full& full) const {
  throw query_error({table_full_message(full), 1, column_of(c.name)});
}

// The nested call that `arm` gives, the arm of call `c`, watched when there is an observer.
template <class Arm>
nested_call<result_reference> evaluator::observed(call c, Arm arm) {
  if (observer == nullptr) return arm();
  return watched(c, std::move(arm));
}

// Runs the nested call that `arm` gives, and tells the observer where it starts and how it ends.
template <class Arm>
nested_call<result_reference> evaluator::watched(call c, Arm arm) {
  observer->call_started(c.name, call_text(c), column_of(c.name));
  failure_notice notice(*observer);
  const result_reference result = co_await arm();
  observer->call_ended(result.index);
  notice.ended = true;
  co_return result;
}

// Parameter k of call `c`, a table expression, evaluated and resolved to its table.
nested_then<result_reference, evaluator::resolution> evaluator::table_param(call c, int k) {
  const std::string_view text = getparam(c.args, k);
  return {evaluate(text), {*this, c, k, text}};
}

// Parameter k of condition call `c`, evaluated as a condition on `source` and resolved.
nested_then<result_reference, evaluator::resolution> evaluator::condition_param(call c,
                                                                                const table* source,
                                                                                int k) {
  const std::string_view text = getparam(c.args, k);
  return {evaluate_condition(source, text), {*this, c, k, text}};
}

table* evaluator::resolve(result_reference ref, call context, int k, std::string_view written) {
  if (ref.index >= 0) return tables.gettable(ref.index);
  table* found = table_named_by(tables, ref.text);
  if (found == nullptr) throw query_error(unresolved(ref.text, context, k));
  if (observer != nullptr) {
    observer->reference_resolved(
        ref.text, column_of(ref.text),
        is_table_index(ref.text) ? text_to_int(ref.text) : tables.gettableindex(ref.text));
  }
  if (written.empty() && k >= 0) {
    warn({warning_kind::missing_parameter, written,
          missing_parameter_message(context.name, k, tables.gettableindex(""))});
  }
  return found;
}

diagnostic evaluator::unresolved(std::string_view text, call context, int k) const {
  if (is_syntax_error(text)) return unclosed(context);
  if (is_table_index(text)) {
    const int count = tables.getnumoftables();
    const std::string known =
        count == 0 ? "there are no tables" : "tables 0 to " + std::to_string(count - 1) + " exist";
    return diagnostic{
        "no table with index " + std::string(text) + " (" + known + ")" + index_order_hint(text), 1,
        column_of(text)};
  }
  return diagnostic{"no table named " + quoted(text) + table_hint(text, context, k), 1,
                    column_of(text)};
}

// Why a name finds no table, as "; ..." or "".
std::string evaluator::table_hint(std::string_view text, call context, int k) const {
  if (text.empty() && k < 0) return "; the query line is empty";
  if (text.empty()) {
    return "; the " + ordinal(k) + " parameter of " + std::string(context.name) +
           " is empty or missing: " + parameter_needs(context.name, k);
  }
  const std::string invisible = invisible_characters(text);
  if (!invisible.empty()) {
    const std::string_view bare = without_invisible_ends(text);
    const std::string fix =
        table_named_by(tables, bare) != nullptr ? ": write " + quoted(bare) : "";
    return "; " + quoted(visible(text)) + " holds " + invisible + fix;
  }
  const std::string comparison = comparison_hint(text);
  if (!comparison.empty()) return comparison;
  const auto header_like = notes.rows_like_headers.find(std::string(text));
  if (header_like != notes.rows_like_headers.end()) {
    return "; line " + std::to_string(header_like->second) +
           " looks like its header line, but a table must follow a blank line";
  }
  std::vector<std::string_view> names;
  for (int index = 0; index < tables.getnumoftables(); ++index) {
    names.push_back(tables.gettable(index)->getname());
    if (trim_spaces(names.back()) == text) {
      return "; the header line names the table " + quoted(names.back()) +
             ", with a space before \"(\": write " + quoted(std::string(text) + "(") + " there";
    }
  }
  const std::string unnamed = unnamed_header_hint(text);
  if (!unnamed.empty()) return unnamed;
  const infix_place op = find_infix(text);
  if (op.at != k_npos) {
    return infix_hint(text.substr(0, op.at), text.substr(op.at, op.size),
                      text.substr(op.at + op.size), lookup());
  }
  if (text.starts_with('#') && table_named_by(tables, text.substr(1)) != nullptr &&
      is_table_index(text.substr(1))) {
    return "; a table index is written without \"#\": write " + std::string(text.substr(1));
  }
  const std::string_view close = closest_name(text, names);
  return close.empty() ? "" : "; did you mean " + quoted(close) + "?";
}

// Remembers that call `c` registered the table `index`; returns `index`.
int evaluator::registered(int index, call c) {
  return labels.registered(index, c.name, column_of(c.name));
}

// How messages call the table that the parameter text `written` names: "#2 (the result of
// select at column 9)" or "#1 (Enrolled)" for an index, else the text itself.
std::string evaluator::label_of(std::string_view written) const {
  return is_table_index(written) ? labels.of(text_to_int(written)) : quoted(written);
}

// Why index `text` names no table yet, as "; ..." or "": a call
// written before it has not run, because union, minus, product and OR evaluate their second
// parameter first; or indices count from 0.
std::string evaluator::index_order_hint(std::string_view text) const {
  static constexpr std::string_view k_second_first[] = {"union", "minus", "product", "OR"};
  for (size_t i = open_calls.size(); i-- > 0;) {
    const call outer = open_calls[i];
    if (!is_one_of(outer.name, k_second_first)) continue;
    const std::string_view first = getparam(outer.args, 0);
    if (text.data() < first.data() + first.size() || first.find('(') == k_npos) continue;
    return "; " + std::string(outer.name) + " evaluates its second parameter first, so " +
           std::string(first) + ", written before " + std::string(text) +
           ", has not run yet when " + std::string(text) +
           " is read: if its table is meant, write " + std::string(first) + " in place of " +
           std::string(text);
  }
  const int count = tables.getnumoftables();
  if (text_to_int(text) != count || count == 0) return "";
  return "; indices count from 0: the last table is " + label_of(std::to_string(count - 1));
}

// "; the first is #2 (...)" for each operand of `c` written as an index, or "".
std::string evaluator::operand_labels(call c) const {
  std::string labels;
  for (int k = 0; k < 2; ++k) {
    const std::string_view written = getparam(c.args, k);
    if (!is_table_index(written)) continue;
    labels += "; the " + ordinal(k) + " is " + label_of(written);
  }
  return labels;
}

// "; indices count from 0: #0 (...) has <what>" when `written` is an index and the table one
// below it fits where the table it names does not; "; the table is #1 (...)" for another index.
template <class Fits>
std::string evaluator::index_hint(std::string_view written, Fits fits,
                                  std::string_view what) const {
  if (!is_table_index(written)) return "";
  const int index = text_to_int(written);
  const table* below = tables.gettable(index - 1);
  if (below != nullptr && fits(*below)) {
    return "; indices count from 0: " + label_of(std::to_string(index - 1)) + " has " +
           std::string(what);
  }
  return "; the table is " + label_of(written);
}

// Why project `c`, whose table is `source_text`, has no names, as "; ..." or "": they stand
// inside the call of its table, whose ")" comes after them, or after project's own ")".
std::string evaluator::moved_paren_hint(call c, std::string_view source_text) const {
  const std::string_view text = call_text(c);
  const std::string_view rest = trim_spaces(c.args.substr(text.size() - c.name.size() - 1));
  if (rest.starts_with(',') && text.ends_with(')')) {
    return "; the names stand after the \")\" that closes \"project(\": write " +
           std::string(text.substr(0, text.size() - 1)) + std::string(rest);
  }
  const size_t open = source_text.find('(');
  if (open == k_npos || !source_text.ends_with(')')) return "";
  const call inner = split_call(source_text, open);
  static constexpr std::string_view k_two_parameters[] = {"select", "union", "minus", "product",
                                                          "rename"};
  if (!is_one_of(inner.name, k_two_parameters)) return "";
  param_cursor params(inner.args, parens);
  params.next();
  const std::string_view second = params.next();
  const std::string_view extra = params.next();
  if (extra.empty() || is_syntax_error(extra)) return "";
  const std::string_view kept(inner.args.data(), second.data() + second.size() - inner.args.data());
  const std::string_view names(extra.data(),
                               source_text.data() + source_text.size() - 1 - extra.data());
  return "; the names stand inside " + quoted(std::string(inner.name) + "(") +
         ", whose \")\" comes after them: write project(" + std::string(inner.name) + "(" +
         std::string(kept) + "), " + std::string(trim_spaces(names)) + ")";
}

// Why `name` is no attribute of `source`, when a header line is at fault, as "; ..." or "": the
// header line of `source` draws a warning whose fix declares `name`, or another input table of the
// same name, which a reference never finds, has it.
std::string evaluator::header_hint(const table& source, std::string_view name) const {
  for (size_t index = 0; index < notes.headers.size(); ++index) {
    const table& input = *tables.gettable(static_cast<int>(index));
    const header_note& note = notes.headers[index];
    if (&input == &source && !note.fixed.empty()) {
      return "; the header line " + std::to_string(note.line) + " reads " + quoted(note.written) +
             ": write " + note.fixed + " there";
    }
    if (&input != &source && !source.getname().empty() && input.getname() == source.getname() &&
        is_one_of(name, input.getattrnames())) {
      return "; line " + std::to_string(note.line) + " declares another table named " +
             quoted(input.getname()) + ", which has " + quoted(name) +
             ", but a name finds the first table of that name: give that table a name of its own "
             "and use it here";
    }
  }
  return "";
}

// "; line 3 declares a table without a name: write Students(...) there" when an input table has
// no name and `text`, which names no table, is a plain name; else "".
std::string evaluator::unnamed_header_hint(std::string_view text) const {
  if (text.empty() || text.find_first_of(" (),#") != k_npos) return "";
  for (size_t index = 0; index < notes.headers.size(); ++index) {
    const header_note& note = notes.headers[index];
    if (!tables.gettable(static_cast<int>(index))->getname().empty()) continue;
    const std::string_view list = trim_spaces(note.written);
    return "; line " + std::to_string(note.line) + ", " + quoted(note.written) +
           ", declares a table without a name: write " + std::string(text) +
           std::string(note.fixed.empty() ? list : std::string_view(note.fixed)) + " there";
  }
  return "";
}

void evaluator::fail_unclosed(call c) const { throw query_error(unclosed(c)); }

// The parameter list of `c` ran to the end of the query without its ")".
diagnostic evaluator::unclosed(call c) const {
  std::string_view innermost = parens.innermost_unclosed_call();
  if (innermost.data() == c.name.data()) innermost = {};
  const int end = character_column(expression, static_cast<int>(expression.size()) + 1);
  const int innermost_column =
      innermost.empty() ? 0 : character_column(expression, column_of(innermost));
  diagnostic fault{unclosed_call_message(c.name, end, static_cast<int>(parens.unclosed_count()),
                                         innermost, innermost_column),
                   1, column_of(c.name)};
  fault.missing_column = static_cast<int>(expression.size()) + 1;
  return fault;
}

// The text of call `c` from its name to the ")" that closes it, or to the end of the text when
// none does.
std::string_view evaluator::call_text(call c) const {
  const std::string_view whole(c.name.data(), c.name.size() + 1 + c.args.size());
  const size_t close = parens.closing_paren(whole, c.name.size());
  return whole.substr(0, close == k_npos ? whole.size() : close + 1);
}

// Text after the ")" that closes call `c` is never read.
void evaluator::check_call_end(call c) {
  const std::string_view text = call_text(c);
  if (text.size() == c.name.size() + 1 + c.args.size()) return;
  const std::string_view rest = table::trim(c.args.substr(text.size() - c.name.size() - 1));
  if (rest.empty()) return;
  warn({warning_kind::text_after_call, rest,
        text_after_call_message(c.name, rest, joined_after_hint(c.name, text, rest, lookup()))});
}

// Parameters of `c` beyond the first `used` are never read.
void evaluator::check_unread(call c, int used) {
  param_cursor params(c.args, parens);
  for (int k = 0; k < used; ++k) params.next();
  check_unread_after(params, std::string(c.name) + " reads " + count_of(used, "parameter"));
}

// The parameters that `params` has not yet given are never read, because `why`.
void evaluator::check_unread_after(param_cursor& params, std::string_view why) {
  for (std::string_view extra = params.next(); !is_syntax_error(extra); extra = params.next()) {
    if (extra.empty() && params.at_end()) return;
    if (extra.empty()) continue;
    warn({warning_kind::extra_parameter, extra, unread_parameter_message(why, extra)});
    return;
  }
}

void evaluator::warn(query_warning found) {
  ++warnings_given;
  log.warn(found.kind, 1, column_of(found.at), [&] { return std::move(found.message); });
}

}  // namespace relalg

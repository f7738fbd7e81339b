// The evaluator: the query's calls and their parameters, table references, select's conditions,
// and the errors and warnings about them, placed at their column in the query line; the hints of
// the errors that look up what the evaluation has seen are in evaluator_hints.cpp.
#include "query/evaluator.h"

#include <algorithm>

#include "base/not_copyable.h"
#include "messages/call_messages.h"
#include "messages/call_shape.h"
#include "messages/input_checks.h"
#include "messages/language_names.h"
#include "messages/operand_faults.h"
#include "messages/query_checks.h"
#include "messages/silent_traps.h"
#include "messages/sql_shape.h"
#include "query/param_cursor.h"

namespace relalg {

namespace {

// True when `tables` (arrays of {name, what the name dispatches to}) together name exactly
// `names`, each once: the dispatch tables below are checked against the language's lists, which
// the messages and the grader read.
template <size_t N, class... Tables>
constexpr bool dispatches_exactly(const std::array<std::string_view, N>& names,
                                  const Tables&... tables) {
  if ((std::size(tables) + ...) != N) return false;
  for (std::string_view name : names) {
    const auto named = [&](const auto& entry) { return entry.first == name; };
    if ((std::count_if(std::begin(tables), std::end(tables), named) + ...) != 1) return false;
  }
  return true;
}

constexpr size_t k_npos = std::string_view::npos;

[[noreturn]] void too_deep(int column) {
  throw query_error(
      {"the query nests deeper than " + std::to_string(evaluator::k_max_depth) + " calls", 1,
       column});
}

// One level of call nesting, counted in `depth` for as long as it lives.
class nesting : not_copyable {
 public:
  nesting(int& depth, int column) : depth(depth) {
    if (depth == evaluator::k_max_depth) too_deep(column);
    ++depth;
  }
  ~nesting() { --depth; }

 private:
  int& depth;
};

// A call of the query on the stack of calls still open, for as long as it lives.
template <class Call>
class open_call : not_copyable {
 public:
  open_call(std::vector<Call>& calls, Call c) : calls(calls) { calls.push_back(c); }
  ~open_call() { calls.pop_back(); }

 private:
  std::vector<Call>& calls;
};

// Tells `observer` that the current call failed, unless it ended first. A failure below a nested
// call ends it without a handler (nested_call.h): the notice goes out as its frame is destroyed.
struct failure_notice : not_copyable {
  explicit failure_notice(run_observer& observer) : observer(observer) {}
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
  static_assert(dispatches_exactly(k_table_functions, k_set_operations, k_arms));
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
  static_assert(dispatches_exactly(k_comparison_keywords, k_comparisons) &&
                dispatches_exactly(k_condition_keywords, k_comparisons, k_arms));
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
  if (foreign.empty()) foreign = sql_condition_hint(c.name, inside_of(c));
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
  if (fault) {
    const std::string labels = operand_labels(c);
    fault->message += labels.empty() ? attribute_count_advice(c.name, *first, *second) : labels;
  }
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
  if (fault && names.empty()) {
    const std::string moved = moved_paren_hint(c, source_text);
    fault->message += moved.empty() ? no_names_advice(source_text, *source) : moved;
  }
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
    const std::string index = index_hint(
        source_text,
        [&](const table& t) { return static_cast<size_t>(t.getnumofcols()) == names.size(); },
        count_of(names.size(), "attribute"));
    fault->message += index.empty() ? name_count_advice(*source) : index;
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

// Remembers that call `c` registered the table `index`; returns `index`.
int evaluator::registered(int index, call c) {
  return labels.registered(index, c.name, column_of(c.name));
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

void evaluator::fail_unclosed(call c) const { throw query_error(unclosed(c)); }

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
  warn(warning_kind::text_after_call, rest, [&] {
    return text_after_call_message(c.name, rest, joined_after_hint(c.name, text, rest, lookup()));
  });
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
  warn(found.kind, found.at, [&] { return std::move(found.message); });
}

}  // namespace relalg

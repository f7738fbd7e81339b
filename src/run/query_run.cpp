// A query's evaluation on the stack its nesting needs, its faults logged.
#include "query_run.h"

#include "large_stack.h"

namespace relalg {

namespace {

// Queries nested no deeper than this are evaluated on the calling thread's stack: 256 levels take
// about 400 KB even in sanitizer builds.
constexpr int k_shallow_depth = 256;

}  // namespace

const table* evaluate_logged(evaluator& query_evaluator, diagnostic_log& log) {
  const table* result = nullptr;
  try {
    // Each level of evaluation is one level of parentheses deeper; shallow queries fit on the
    // stack at hand, however small it is.
    if (query_evaluator.nesting_depth() <= k_shallow_depth) {
      result = query_evaluator.getresult();
    } else {
      run_on_large_stack(k_deep_stack_bytes, [&] { result = query_evaluator.getresult(); });
    }
  } catch (const query_error& error) {
    log.error(error.fault);
  } catch (const std::bad_alloc&) {
    log.error(diagnostic{"out of memory while evaluating the query"});
  }
  return result;
}

}  // namespace relalg

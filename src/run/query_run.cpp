// A query's evaluation, its faults logged.
#include "run/query_run.h"

#include <new>

namespace relalg {

// Calls getresult() once and turns two kinds of exception into a log entry and a null return; any
// other exception reaches the caller.
const table* evaluate_logged(evaluator& query_evaluator, diagnostic_log& log) {
  try {
    return query_evaluator.getresult();
  } catch (const query_error& error) {
    log.error(error.fault);
  } catch (const std::bad_alloc&) {
    log.error(diagnostic{"out of memory while evaluating the query"});
  }
  return nullptr;
}

}  // namespace relalg

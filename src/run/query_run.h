// Evaluating a query to its result table, with every fault the evaluation meets logged instead of
// thrown.
#pragma once

#include "base/diagnostic.h"
#include "query/evaluator.h"

namespace relalg {

// The result table of the query of `query_evaluator`, or null when the evaluation failed; the
// fault (a query_error, or running out of memory) is then logged in `log`.
const table* evaluate_logged(evaluator& query_evaluator, diagnostic_log& log);

}  // namespace relalg

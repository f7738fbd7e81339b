// relalg-check from its options to its exit status: reading the files, grading every answer,
// and the report.
#pragma once

#include <ostream>

#include "check/check_options.h"

namespace relalg {

// Grades the answers of `options`, writing the report to `out` and the diagnostics to `err`.
// Returns 0 when every answer is right, 1 when one is not, 2 when the reference or a --db file
// cannot be used or a counterexample file cannot be written.
int run_check(const check_options& options, std::ostream& out, std::ostream& err);

}  // namespace relalg

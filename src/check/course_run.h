// relalg-check --sheet: every student's answers graded on every exercise of a sheet, with a
// gradebook and a feedback file per answer written into the output folder.
#pragma once

#include <ostream>

#include "check/check_options.h"

namespace relalg {

// Grades the folder of answers of `options` on the sheet of `options`; the gradebook goes to
// `out` as a table, the teacher's messages to `err`. Returns 0 when every answer is right, 1 when
// one is not, 2 when the sheet or the folders cannot be used or a file cannot be written.
int run_course(const check_options& options, std::ostream& out, std::ostream& err);

}  // namespace relalg

// What the command line chooses about grading: the limits and keys the grader works with, and
// which verdicts count as right.
#pragma once

#include "check/check_options.h"
#include "check/grading.h"

namespace relalg {

// The grading options of `options`, with the keys read.
grading_options grading_of(const check_options& options, key_constraints constraints);

// True when `answer` counts as right: right, or names or columns unless --names was given.
bool counts_as_right(const graded_answer& answer, const check_options& options);

}  // namespace relalg

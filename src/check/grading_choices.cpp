// The grading options of a command line.
#include "check/grading_choices.h"

namespace relalg {

grading_options grading_of(const check_options& options, key_constraints constraints) {
  // What is not set here keeps its default; grade() later turns `seconds` into one deadline shared
  // by search and shrinking, and sets the work bound.
  grading_options grading;
  grading.search.databases = options.search_databases;
  grading.seconds = options.time_limit;
  grading.warnings_fail = options.warnings_fail;
  grading.constraints = std::move(constraints);
  return grading;
}

bool counts_as_right(const graded_answer& answer, const check_options& options) {
  // Wrong, error and undecided do not count, whatever the options.
  const bool other_form = answer.kind == verdict::names || answer.kind == verdict::columns;
  return answer.kind == verdict::right || (other_form && !options.names_wrong);
}

}  // namespace relalg

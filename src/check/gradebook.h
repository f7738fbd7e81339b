// The gradebook of a course: one row per student, one column per exercise with the verdict, and
// the points the sheet gives each verdict; as CSV for a spreadsheet and as a table to read.
#pragma once

#include <string>
#include <vector>

#include "check/exercise_sheet.h"
#include "check/grading.h"

namespace relalg {

// One student's verdicts, by exercise in the sheet's order; `missing` where no answer was given.
struct student_grades {
  std::string name;
  std::vector<graded_answer> answers;
  std::vector<bool> missing;
};

// "student,e1,e2,...,points,of": a header line, then a line per student.
std::string gradebook_csv(const exercise_sheet& sheet, const std::vector<student_grades>& grades);

// The same as columns aligned for a terminal, names made safe.
std::string gradebook_table(const exercise_sheet& sheet, const std::vector<student_grades>& grades);

// The word of a verdict in the gradebook: verdict_name, or "missing".
std::string cell_of(const student_grades& grades, size_t exercise);

}  // namespace relalg

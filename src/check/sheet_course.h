// An exercise sheet made ready to grade on: read, its databases loaded and checked against the
// first one and the keys, and each exercise's reference query evaluated over them. Used by a
// course's grading and by the page's practice with a sheet.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "check/exercise_sheet.h"
#include "check/given_databases.h"
#include "check/key_constraints.h"

namespace relalg {

// The sheet made ready to grade on: its databases loaded and checked, and for each exercise the
// reference's result over them.
struct course {
  exercise_sheet sheet;
  std::vector<check_database> databases;  // the tables of each database, as given
  key_constraints constraints;
  std::vector<std::vector<given_database>> given;  // by exercise
};

// Makes the sheet `text` of the file `file` ready; false after printing its faults on `err`, as
// the teacher's errors with the file and line.
bool prepare_course(std::string_view text, const std::string& file, course& ready,
                    std::ostream& err);

}  // namespace relalg

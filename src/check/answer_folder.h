// The answers of a course: a folder with one folder per student, ANSWERS/STUDENT/EXERCISE.txt,
// where EXERCISE is an exercise's name on the sheet and the extension may be any (or none). A
// file holds the answer's query on line 1; the rest, a whole input file say, is not read.
#pragma once

#include <string>
#include <vector>

#include "check/exercise_sheet.h"

namespace relalg {

// One student's answer to one exercise: its file, or why it cannot be graded.
struct answer_file {
  std::string path;     // "" when the student has no answer to the exercise
  std::string problem;  // "" when `path` can be read as an answer
};

struct student_answers {
  std::string name;                  // the folder's name
  std::vector<answer_file> answers;  // by exercise, in the sheet's order
};

// The students of `folder`, by name, with their answers to the exercises of `sheet`; what is
// left out (files beside the student folders, files that answer no exercise) is said in
// `notes`. False, with the reason in `problem`, when `folder` cannot be read.
bool read_answer_folder(const std::string& folder, const exercise_sheet& sheet,
                        std::vector<student_answers>& students, std::vector<std::string>& notes,
                        std::string& problem);

}  // namespace relalg

// The feedback file of one student's answer to one exercise: the verdict in words, the query and
// its messages, and for a wrong answer the counterexample as an input file, both results with
// their differing rows marked and the student's own trace on it. It never shows the reference's
// query.
#pragma once

#include <string>

#include "check/exercise_sheet.h"
#include "check/grading.h"

namespace relalg {

// The feedback on `answer` to `exercise`; `missing` when the student gave no answer.
std::string feedback_text(const sheet_exercise& exercise, const graded_answer& answer,
                          bool missing);

// The verdict in a few plain words: "right", "wrong: other rows", ...
const char* verdict_words(verdict kind);

}  // namespace relalg

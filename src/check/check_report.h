// What relalg-check shows: a line per answer and the counterexamples as text, or one JSON
// document; and the counterexample file of a wrong answer.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "grading.h"

namespace relalg {

// One line per answer (file, verdict, reason), then the counterexample of each wrong answer with
// both results, their differing rows marked; control characters escaped.
void write_text_report(std::ostream& out, const std::vector<graded_answer>& graded);

// {"reference", "query", "answers": [...]}, one entry per answer.
void write_json_report(std::ostream& out, const std::string& reference_file,
                       const std::string& reference_query,
                       const std::vector<graded_answer>& graded);

// The counterexample of a wrong answer as an input file: the answer's query, then the tables.
std::string counterexample_file(const graded_answer& answer);

}  // namespace relalg

// What relalg-check shows: a line per answer and the counterexamples as text, or one JSON
// document; and the counterexample file of a wrong answer.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "check/grading.h"

namespace relalg {

// One line per answer (file, verdict, reason), then the counterexample of each wrong answer with
// both results, their differing rows marked; control characters escaped.
void write_text_report(std::ostream& out, const std::vector<graded_answer>& graded);

// {"reference", "query", "answers": [...]}, one entry per answer.
void write_json_report(std::ostream& out, const std::string& reference_file,
                       const std::string& reference_query,
                       const std::vector<graded_answer>& graded);

// Each line of `text` made safe for a terminal (control characters escaped), with its line end.
std::string lines_safe(std::string_view text);

// A result as printed, each row after "  ", or after `mark` and a space when `other` lacks it;
// control characters escaped.
void write_marked_result(std::ostream& out, const query_result& result, const query_result& other,
                         char mark);

// The messages about an answer on `err`: a note about its file, then its query's diagnostics as
// relalg prints them, or why its file could not be graded.
void print_answer_diagnostics(const graded_answer& answer, std::ostream& err);

// The counterexample of a wrong answer as an input file: the answer's query, then the tables.
std::string counterexample_file(const graded_answer& answer);

}  // namespace relalg

// Writing one feedback file.
#include "check/feedback_text.h"

#include <sstream>

#include "api/relalg.h"
#include "check/check_report.h"
#include "relation/table_printer.h"
#include "trace/trace_recorder.h"
#include "trace/trace_text.h"

namespace relalg {

namespace {

// The rows of each table that a feedback file's trace shows: a counterexample is small.
constexpr int k_trace_rows = 50;

// How the answer's query builds its result on the counterexample, as relalg-trace prints it.
std::string trace_on(const std::string& input, const std::string& file) {
  // Declared before the run, which records into it through the pointer, and read only after the
  // run is made.
  trace_recorder trace;
  // Takes the run's ordinary output, which the feedback does not use.
  std::ostringstream discarded;
  std::ostringstream text;
  const file_run run(input, discarded, file, &trace);
  write_text_trace(text, trace, run.query(), trace.index_of(run.result()),
                   {k_trace_rows, false, k_default_cells});
  return text.str();
}

// The attributes of `result` as a header line shows them: "(a int, b char(5))".
std::string attributes_of(const query_result& result) {
  std::string text = "(";
  for (size_t i = 0; i < result.attribute_names.size(); ++i) {
    if (i > 0) text += ", ";
    print_attribute(result.attribute_names[i], result.attribute_types[i], text);
  }
  return text + ')';
}

// Requires answer.difference to be set, as feedback_text checks. It writes one of three forms:
// only the attributes when their types differ, the database alone when the query fails on it, or
// the database with both marked results and the trace.
void write_difference(std::ostream& out, const graded_answer& answer) {
  const found_difference& found = *answer.difference;
  const query_result& expected = found.outcome.reference;
  const query_result& yours = found.outcome.answer;
  // Compares the types in order, so another number of attributes counts too, but names alone do
  // not. Such a difference shows on any database, so none is printed. A failing answer has no
  // result to compare and goes on to the database.
  if (!found.answer_fails && expected.attribute_types != yours.attribute_types) {
    out << "\nYour result has the attributes " << attributes_of(yours) << ", but "
        << attributes_of(expected)
        << " are expected, in this order and of these types, on every database.\n";
    return;
  }
  const std::string input = counterexample_file(answer);
  out << "\nA database on which your query "
      << (found.answer_fails ? "fails" : "gives other rows than expected")
      << ", as an input file (relalg and relalg-trace run it as it is):\n\n"
      << input;
  if (found.answer_fails) return;
  out << "\nThe expected result" << (expected.row_count() == 0 ? " has no rows" : "")
      << " (\"-\": a row yours lacks):\n";
  // The first result is the one printed and the second the one it is held against; the call below
  // swaps them, with the other mark.
  write_marked_result(out, expected, yours, '-');
  out << "Your result" << (yours.row_count() == 0 ? " has no rows" : "")
      << " (\"+\": a row the expected result lacks):\n";
  write_marked_result(out, yours, expected, '+');
  out << "\nHow your query builds its result on that database, table by table (relalg-trace):\n"
      << trace_on(input, answer.file);
}

}  // namespace

const char* verdict_words(verdict kind) {
  // Indexed by the value of the verdict, so the order must be that of the enum. The assertion
  // below catches a wrong count but not a wrong order.
  static constexpr const char* k_words[] = {
      "right", "right rows, other attribute names",    "right rows, attributes in another order",
      "wrong", "error: the query cannot be evaluated", "undecided: the check ran out of time",
  };
  static_assert(std::size(k_words) == k_verdict_count);
  return k_words[static_cast<size_t>(kind)];
}

std::string feedback_text(const sheet_exercise& exercise, const graded_answer& answer,
                          bool missing) {
  std::ostringstream out;
  out << "Exercise " << exercise.name << (exercise.text.empty() ? "" : ": " + exercise.text)
      << "\n\n";
  if (missing) {
    out << "Verdict: missing: no answer was handed in (" << answer.reason << ").\n";
    // Both returns pass the finished text through lines_safe, so anything new must be written to
    // `out` before that.
    return lines_safe(out.str());
  }
  std::string reason = answer.reason;
  // Works on a copy, since the answer is const, and raises only the ASCII letters a to z.
  if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] -= 'a' - 'A';
  out << "Your answer, " << answer.file << (answer.query.empty() ? "" : ":\n" + answer.query)
      << "\n\nVerdict: "
      << (answer.query.empty() ? "error: no query could be read" : verdict_words(answer.kind))
      << "\n"
      << reason << ".\n";
  // Collected apart, so that the heading appears only when there are messages.
  std::ostringstream messages;
  if (!answer.query.empty()) print_answer_diagnostics(answer, messages);
  if (!messages.str().empty()) out << "\nMessages:\n" << messages.str();
  if (answer.difference) write_difference(out, answer);
  return lines_safe(out.str());
}

}  // namespace relalg

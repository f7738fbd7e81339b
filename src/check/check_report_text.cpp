// The text report of relalg-check.
#include <algorithm>
#include <sstream>

#include "base/display_text.h"
#include "base/text.h"
#include "check/check_report.h"

namespace relalg {

// The text is split before it is escaped, since a line end is itself a control character. A last
// line without a line end gains one, a text that ends in one gets no extra line, and an empty text
// stays empty.
std::string lines_safe(std::string_view text) {
  std::string safe;
  for (size_t start = 0; start < text.size();) {
    // Without a further line end, find gives npos and min turns it into the size. For "ab", end is
    // 2 and start becomes 3, which ends the loop.
    const size_t end = std::min(text.find('\n', start), text.size());
    safe += terminal_safe(text.substr(start, end - start)) + '\n';
    start = end + 1;
  }
  return safe;
}

void write_marked_result(std::ostream& out, const query_result& result, const query_result& other,
                         char mark) {
  // The loop relies on one flag for each row of `result`, in the same order.
  const std::vector<bool> lacking = rows_lacking(result, other);
  out << terminal_safe(result.header) << '\n';
  for (size_t row = 0; row < result.row_count(); ++row) {
    out << (lacking[row] ? mark : ' ') << ' ' << terminal_safe(result.row(row)) << '\n';
  }
}

namespace {

// The heading of a result: `has_rows` when it has rows, else `empty`.
std::string heading(const query_result& result, const std::string& has_rows,
                    const std::string& empty) {
  return (result.row_count() == 0 ? empty : has_rows) + '\n';
}

// Needs answer.difference to be set, as it is read without a test; write_text_report makes that
// test.
void write_counterexample(std::ostream& out, const graded_answer& answer) {
  const found_difference& found = *answer.difference;
  out << '\n'
      << terminal_safe(answer.file)
      << (found.answer_fails ? ": the query fails on " : ": counterexample, ")
      << count_of(found.shrunk.rows.size(), "row") << " of " << terminal_safe(found.tables.source)
      << (found.shrunk.smallest ? " (smallest)" : "") << ", as an input file:\n"
      << lines_safe(counterexample_file(answer));
  // A query that failed has no result to set against the reference's, so the input file is all
  // there is to show.
  if (found.answer_fails) return;
  const query_result& reference = found.outcome.reference;
  const query_result& ours = found.outcome.answer;
  out << '\n'
      << heading(reference, "The reference's result (\"-\": not in the answer's):",
                 "The reference's result has no rows:");
  // The two calls swap their arguments. With reference rows 1, 2 and answer rows 2, 3, the first
  // marks 1 with "-", the second marks 3 with "+", and 2 stays unmarked in both.
  write_marked_result(out, reference, ours, '-');
  out << heading(ours, "The answer's result (\"+\": not in the reference's):",
                 "The answer's result has no rows:");
  write_marked_result(out, ours, reference, '+');
}

}  // namespace

// Two passes keep the verdict lines together, ahead of the much longer counterexamples.
void write_text_report(std::ostream& out, const std::vector<graded_answer>& graded) {
  for (const graded_answer& answer : graded) {
    out << terminal_safe(answer.file) << ": " << verdict_name(answer.kind) << ": "
        << terminal_safe(answer.reason) << '\n';
  }
  for (const graded_answer& answer : graded) {
    if (answer.difference) write_counterexample(out, answer);
  }
}

void print_answer_diagnostics(const graded_answer& answer, std::ostream& err) {
  if (!answer.note.empty()) {
    err << "relalg-check: " << terminal_safe(answer.file) << ": " << terminal_safe(answer.note)
        << '\n';
  }
  // With no query there is no text for diagnostics to refer to, so the reason is printed instead.
  if (answer.kind == verdict::error && answer.query.empty()) {
    err << "relalg-check: " << terminal_safe(answer.file) << ": " << terminal_safe(answer.reason)
        << '\n';
  } else {
    loaded_tables::print_diagnostics(err, answer.diagnostics, answer.file, answer.query);
  }
}

// Needs answer.difference to be set. Nothing is escaped here: the text report passes this through
// lines_safe, while the file under --out gets it as it is.
std::string counterexample_file(const graded_answer& answer) {
  return input_text(answer.difference->tables, answer.query);
}

}  // namespace relalg

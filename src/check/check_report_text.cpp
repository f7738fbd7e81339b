// The text report of relalg-check.
#include <algorithm>
#include <sstream>

#include "check_report.h"
#include "display_text.h"
#include "text.h"

namespace relalg {

namespace {

// Each line of `text` made safe, with its line end.
std::string lines_safe(std::string_view text) {
  std::string safe;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    safe += terminal_safe(text.substr(start, end - start)) + '\n';
    start = end + 1;
  }
  return safe;
}

// A result as printed, each row after "  ", or after `mark` when `other` lacks it.
void write_result(std::ostream& out, const query_result& result, const query_result& other,
                  char mark) {
  const auto others = row_set(other);
  std::istringstream printed(result.printed);
  std::string line;
  std::getline(printed, line);
  out << terminal_safe(line) << '\n';
  for (const auto& row : result.rows) {
    std::getline(printed, line);
    const bool shared = std::binary_search(others.begin(), others.end(), row);
    out << (shared ? ' ' : mark) << ' ' << terminal_safe(line) << '\n';
  }
}

void write_counterexample(std::ostream& out, const graded_answer& answer) {
  const found_difference& found = *answer.difference;
  out << '\n'
      << terminal_safe(answer.file) << ": counterexample, "
      << count_of(found.shrunk.rows.size(), "row") << " of " << terminal_safe(found.tables.source)
      << (found.shrunk.smallest ? " (smallest)" : "") << ", as an input file:\n"
      << lines_safe(counterexample_file(answer))
      << "\nThe reference's result (\"-\": not in the answer's):\n";
  write_result(out, found.outcome.reference, found.outcome.answer, '-');
  out << "The answer's result (\"+\": not in the reference's):\n";
  write_result(out, found.outcome.answer, found.outcome.reference, '+');
}

}  // namespace

void write_text_report(std::ostream& out, const std::vector<graded_answer>& graded) {
  for (const graded_answer& answer : graded) {
    out << terminal_safe(answer.file) << ": " << verdict_name(answer.kind) << ": "
        << terminal_safe(answer.reason) << '\n';
  }
  for (const graded_answer& answer : graded) {
    if (answer.difference) write_counterexample(out, answer);
  }
}

std::string counterexample_file(const graded_answer& answer) {
  return input_text(answer.difference->tables, answer.query);
}

}  // namespace relalg

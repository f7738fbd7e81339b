// libFuzzer target: relalg-check on a pair of queries. The first line of the bytes is an answer's
// query; the rest is a reference file (its line 1 the reference query, then the tables). The
// answer is graded with small limits, and:
// - a wrong answer's counterexample, written as an input file and read back, gives results that
//   differ, and an error's database makes the answer fail;
// - the text report and the messages show nothing that acts on a terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "check/check_report.h"
#include "check/given_databases.h"
#include "check/grading.h"
#include "discard.h"
#include "terminal_check.h"

using namespace relalg;

namespace {

grading_options small_limits() {
  grading_options options;
  options.search.databases = 30;
  options.shrink.dropping_evaluations = 200;
  options.shrink.proof_evaluations = 200;
  options.shrink.proof_choices = 20000;
  options.seconds = 5;
  return options;
}

// The answer's counterexample, read back from its text, must do what the verdict says of it.
void check_counterexample(const graded_answer& graded, const std::string& reference) {
  if (!graded.difference) return;
  loaded_tables written(counterexample_file(graded), "counterexample.txt");
  const query_result ours = written.evaluate(graded.query);
  const query_result theirs = written.evaluate(reference);
  if (graded.difference->answer_fails) {
    if (ours.ok || !theirs.ok) std::abort();
    return;
  }
  if (!ours.ok || !theirs.ok || match_of(theirs, ours) != result_match::differ) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t end = bytes.find('\n');
  if (end == std::string_view::npos || !bounded_work(bytes)) return -1;
  std::ostringstream messages;
  const auto loaded = load_database(std::string(bytes.substr(end + 1)), "reference.txt", messages);
  if (!loaded) return 0;
  const std::string reference(loaded->tables->query_line());
  if (reference.empty()) return 0;
  const auto given = with_reference({*loaded}, reference, "reference.txt", messages);
  if (!given) return 0;
  std::string answer(bytes.substr(0, end));
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  if (answer.empty()) return 0;
  const graded_answer graded = grade(*given, reference, "answer.txt", answer, small_limits());
  check_counterexample(graded, reference);
  std::ostringstream report;
  write_text_report(report, {graded});
  print_answer_diagnostics(graded, messages);
  check_shown(report.str(), true);
  check_shown(messages.str(), true);
  return 0;
}

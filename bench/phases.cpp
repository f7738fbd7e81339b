// Where the time of a run goes: reads a workload's input file and runs the evaluator on it in
// this process on one thread, timing each phase, and prints one line of seconds:
//   read echo split duplicates evaluation printing
// "echo" (the input's lines written with CR LF through the output buffer, to nowhere) and
// "split" (data lines cut into values, ints converted) are timed on their own over the same
// lines; "duplicates" is the rest of building the tables: the duplicate test and storing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "base/input_file.h"
#include "base/output_buffer.h"
#include "run/input_reader.h"
#include "run/parser.h"

using namespace relalg;

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Takes the times at which the run passes its phases.
struct phase_clock : run_observer {
  clock_type::time_point input, evaluation;
  void input_done() override { input = clock_type::now(); }
  void evaluation_done() override { evaluation = clock_type::now(); }
};

// Keeps the compiler from dropping work whose result is not used otherwise.
void keep(const void* result) { asm volatile("" : : "r"(result) : "memory"); }

struct null_buffer : std::streambuf {
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int overflow(int c) override { return c; }
};

// The lines of `text`, without their line ends.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

double echo_time(std::string_view input, std::ostream& nowhere) {
  const auto start = clock_type::now();
  output_buffer echo(nowhere);
  echo_input(input, echo);
  echo.flush();
  return seconds_since(start);
}

double split_time(const std::vector<std::string_view>& lines) {
  const auto start = clock_type::now();
  std::vector<std::string_view> pieces;
  int64_t sum = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    table::getcomp(lines[i], pieces);
    for (std::string_view piece : pieces) sum += text_to_int(piece);
  }
  keep(&sum);
  return seconds_since(start);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: phases INPUT\n");
    return 1;
  }
  // The phases of a run on one thread, which do not overlap.
  setenv("RELALG_THREADS", "1", 1);
  const auto start = clock_type::now();
  file_bytes input;
  try {
    read_file(argv[1], input);
  } catch (const std::system_error&) {
    return 2;
  }
  const double read = seconds_since(start);
  const std::vector<std::string_view> lines = lines_of(input.text());
  null_buffer nothing;
  std::ostream discarded(&nothing);
  const double echo = echo_time(input.text(), discarded);
  const double split = split_time(lines);

  phase_clock clock;
  const auto run_start = clock_type::now();
  const Parser parser(input.text(), discarded, argv[1], &clock);
  const auto done = clock_type::now();
  const double building = std::chrono::duration<double>(clock.input - run_start).count();
  const double evaluation = std::chrono::duration<double>(clock.evaluation - clock.input).count();
  const double printing = std::chrono::duration<double>(done - clock.evaluation).count();

  std::printf("%.4f %.4f %.4f %.4f %.4f %.4f\n", read, echo, split,
              std::max(0.0, building - echo - split), evaluation, printing);
  return 0;
}

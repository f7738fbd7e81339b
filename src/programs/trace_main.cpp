// relalg-trace: runs the evaluator of relalg on an input file and shows every table the query
// registers, as a text tree, a JSON document or an HTML page.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "display_text.h"
#include "input_file.h"
#include "large_stack.h"
#include "memory_limit.h"
#include "output_buffer.h"
#include "relalg.h"
#include "trace_html.h"
#include "trace_json.h"
#include "trace_recorder.h"
#include "trace_text.h"

using namespace relalg;

namespace {

constexpr char k_usage[] =
    "usage: relalg-trace [--rows N] [--cells N] [--json] [--html FILE] INPUT\n"
    "  Shows every table that the query of INPUT registers, with its index.\n"
    "  --rows N     show the first N rows of each table (text: 0, HTML: 100, JSON: all)\n"
    "  --cells N    show at most N cells of rows over all tables (default: 1000000)\n"
    "  --json       write one JSON document instead of the text tree\n"
    "  --html FILE  also write a self-contained HTML page to FILE\n";

struct options {
  const char* input = nullptr;
  const char* html = nullptr;
  int rows = -1;
  size_t cells = k_default_cells;
  bool json = false;
};

// Reads `text`, decimal digits only, into `count`; false when it is no count or too large.
template <class Count>
bool read_count(std::string_view text, Count& count) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), count);
  return !text.starts_with('-') && error == std::errc() && end == text.end();
}

// The options of the command line; false when they are not understood.
bool read_options(int argc, char* argv[], options& chosen) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool has_value = i + 1 < argc;
    if (word == "--json") {
      chosen.json = true;
    } else if (word == "--html" && has_value) {
      chosen.html = argv[++i];
    } else if (word == "--rows" && has_value) {
      if (!read_count(argv[++i], chosen.rows)) return false;
    } else if (word == "--cells" && has_value) {
      if (!read_count(argv[++i], chosen.cells)) return false;
    } else if (word.starts_with("-") || chosen.input != nullptr) {
      return false;
    } else {
      chosen.input = argv[i];
    }
  }
  return chosen.input != nullptr;
}

// Swallows the output file that the run writes: the trace shows the tables instead.
struct null_buffer : std::streambuf {
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int overflow(int c) override { return c; }
};

// A write that failed: where to, what, and the error number.
struct write_failure {
  std::string target;  // "standard output" or a file name
  std::string_view what;
  int error = 0;
};

// Prints "relalg-trace: TARGET: MESSAGE" on standard error, the target shown terminal-safe.
void complain(std::string_view target, std::string_view message) {
  std::cerr << "relalg-trace: " << terminal_safe(target) << ": " << message << '\n';
}

void complain(const write_failure& failure) {
  complain(failure.target,
           "cannot write " + std::string(failure.what) + ": " + std::strerror(failure.error));
}

// Writes the text tree or the JSON document on standard output, then the page if one is asked
// for; the first write that fails, or none (error 0).
write_failure write_traces(const options& chosen, const trace_recorder& trace,
                           const relalg::file_run& run) {
  const std::string_view query = run.query();
  const int result = trace.index_of(run.result());
  const bool colour = isatty(STDOUT_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
  errno = 0;  // isatty sets it when standard output is a file
  if (chosen.json) {
    write_json_trace(std::cout, trace, chosen.input, query, result, run.diagnostics(),
                     {chosen.rows, chosen.cells});
  } else {
    write_text_trace(std::cout, trace, query, result,
                     {std::max(chosen.rows, 0), colour, chosen.cells});
  }
  if (const int error = flush_error(std::cout)) return {"standard output", "the trace", error};
  if (chosen.html == nullptr) return {};
  errno = 0;
  std::ofstream page(chosen.html, std::ios::binary | std::ios::trunc);
  write_html_trace(page, trace, chosen.input, query, result, run.diagnostics(),
                   {chosen.rows < 0 ? 100 : chosen.rows, chosen.cells});
  return {chosen.html, "the page", flush_error(page)};
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << k_usage;
    if (const int error = flush_error(std::cout)) {
      complain({"standard output", "the usage text", error});
      return 2;
    }
    return 0;
  }
  options chosen;
  if (!read_options(argc, argv, chosen)) {
    std::cerr << k_usage;
    return 1;
  }
  limit_memory();
  try {
    file_bytes input;
    if (const int error = read_file(chosen.input, input)) {
      complain(chosen.input, std::string("cannot read input: ") + std::strerror(error));
      return 2;
    }
    if (chosen.html != nullptr && same_file(chosen.input, chosen.html)) {
      complain(chosen.html,
               "the page would overwrite the input file " + terminal_safe(chosen.input));
      return 2;
    }
    trace_recorder trace;
    null_buffer nothing;
    std::ostream discarded(&nothing);
    const relalg::file_run run(input.text(), discarded, chosen.input, &trace);
    run.print_diagnostics(std::cerr);
    write_failure failure;
    // The tree is drawn recursively: on a stack as large as the evaluator's.
    run_on_large_stack(k_deep_stack_bytes, [&] { failure = write_traces(chosen, trace, run); });
    if (failure.error != 0) {
      complain(failure);
      return 2;
    }
    // Diagnostics that could not be shown leave nowhere to say so but the status.
    return flush_error(std::cerr) == 0 ? run.status() : 2;
  } catch (const std::bad_alloc&) {
    complain(chosen.input, "out of memory");
    return 2;
  }
}

// relalg-trace: runs the evaluator of relalg on an input file and shows every table the query
// registers, as a text tree, a JSON document or an HTML page.
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "input_file.h"
#include "large_stack.h"
#include "memory_limit.h"
#include "relalg.h"
#include "trace_html.h"
#include "trace_json.h"
#include "trace_recorder.h"
#include "trace_text.h"

using namespace relalg;

namespace {

constexpr char k_usage[] =
    "usage: relalg-trace [--rows N] [--json] [--html FILE] INPUT\n"
    "  Shows every table that the query of INPUT registers, with its index.\n"
    "  --rows N     show the first N rows of each table (text: 0, HTML: 100, JSON: all)\n"
    "  --json       write one JSON document instead of the text tree\n"
    "  --html FILE  also write a self-contained HTML page to FILE\n";

struct options {
  const char* input = nullptr;
  const char* html = nullptr;
  int rows = -1;
  bool json = false;
};

// The options of the command line; false when they are not understood.
bool read_options(int argc, char* argv[], options& chosen) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--json") {
      chosen.json = true;
    } else if ((word == "--rows" || word == "--html") && i + 1 < argc) {
      const std::string_view value = argv[++i];
      if (word == "--html") {
        chosen.html = argv[i];
        continue;
      }
      const auto [end, error] = std::from_chars(value.begin(), value.end(), chosen.rows);
      if (error != std::errc() || end != value.end() || chosen.rows < 0) return false;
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

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << k_usage;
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
      std::cerr << "relalg-trace: " << chosen.input
                << ": cannot read input: " << std::strerror(error) << '\n';
      return 2;
    }
    if (chosen.html != nullptr && same_file(chosen.input, chosen.html)) {
      std::cerr << "relalg-trace: " << chosen.html << ": the page would overwrite the input file "
                << chosen.input << "\n";
      return 2;
    }
    trace_recorder trace;
    null_buffer nothing;
    std::ostream discarded(&nothing);
    const relalg::file_run run(input.text(), discarded, chosen.input, &trace);
    const std::string_view query = run.query();
    run.print_diagnostics(std::cerr);
    const int result = trace.index_of(run.result());
    bool written = true;
    // The tree is drawn recursively: on a stack as large as the evaluator's.
    run_on_large_stack(k_deep_stack_bytes, [&] {
      if (chosen.json) {
        write_json_trace(std::cout, trace, chosen.input, query, result, run.diagnostics(),
                         {chosen.rows});
      } else {
        const bool colour = isatty(STDOUT_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
        write_text_trace(std::cout, trace, query, result, {std::max(chosen.rows, 0), colour});
      }
      if (chosen.html == nullptr) return;
      std::ofstream page(chosen.html, std::ios::binary | std::ios::trunc);
      write_html_trace(page, trace, chosen.input, query, result, run.diagnostics(),
                       chosen.rows < 0 ? 100 : chosen.rows);
      page.close();
      written = static_cast<bool>(page);
    });
    if (!written) {
      std::cerr << "relalg-trace: " << chosen.html << ": cannot write the page\n";
      return 2;
    }
    return run.diagnostics().has_errors() ? 2 : 0;
  } catch (const std::bad_alloc&) {
    std::cerr << "relalg-trace: " << chosen.input << ": out of memory\n";
    return 2;
  }
}

// relalg-trace: runs the evaluator of relalg on an input file and shows every table the query
// registers, as a text tree, a JSON document or an HTML page.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>

#include "api/relalg.h"
#include "base/diagnostic.h"
#include "base/display_text.h"
#include "base/input_file.h"
#include "base/memory_limit.h"
#include "base/output_buffer.h"
#include "base/text.h"
#include "trace/trace_html.h"
#include "trace/trace_json.h"
#include "trace/trace_recorder.h"
#include "trace/trace_text.h"

using namespace relalg;

namespace {

constexpr char k_usage[] =
    "usage: relalg-trace [--rows N] [--cells N] [--json] [--html FILE [--compare ANSWER]] INPUT\n"
    "  Shows every table that the query of INPUT registers, with its index.\n"
    "  --rows N          show the first N rows of each table (text: 0, HTML: 100, JSON: all)\n"
    "  --cells N         show at most N cells of rows over all tables (default: 250000)\n"
    "  --json            write one JSON document instead of the text tree\n"
    "  --html FILE       also write a self-contained HTML page to FILE\n"
    "  --compare ANSWER  make the page compare the query of INPUT with line 1 of ANSWER,\n"
    "                    evaluated over the tables of INPUT\n";

struct options {
  const char* input = nullptr;
  const char* html = nullptr;
  const char* compare = nullptr;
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

// What is wrong with an option that is not understood, in words, or "" for none.
std::string option_fault(std::string_view word, bool has_value, bool input_given) {
  if (word == "--html" || word == "--compare" || word == "--rows" || word == "--cells") {
    return has_value ? "" : std::string(word) + " needs a value after it";
  }
  if (word.starts_with("-")) return "no option " + quoted(word);
  return input_given ? "one INPUT only, but " + quoted(word) + " follows it" : "";
}

// The options of the command line; what is wrong with them in words, or "" when they are
// understood.
std::string read_options(int argc, char* argv[], options& chosen) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool has_value = i + 1 < argc;
    if (word == "--json") {
      chosen.json = true;
      continue;
    }
    if (std::string fault = option_fault(word, has_value, chosen.input != nullptr);
        !fault.empty()) {
      return fault;
    }
    if (word == "--html") {
      chosen.html = argv[++i];
    } else if (word == "--compare") {
      chosen.compare = argv[++i];
    } else if (word == "--rows" || word == "--cells") {
      const std::string_view count = argv[++i];
      if (word == "--rows" ? !read_count(count, chosen.rows) : !read_count(count, chosen.cells)) {
        return std::string(word) + " takes a whole number, not " + quoted(count);
      }
    } else {
      chosen.input = argv[i];
    }
  }
  if (chosen.compare != nullptr && chosen.html == nullptr) {
    return "--compare ANSWER draws a page: give --html FILE too";
  }
  return chosen.input != nullptr ? "" : "no INPUT file given";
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

// A run of an input text, with its trace; its output file is swallowed.
struct traced_file {
  traced_file(std::string_view text, const char* name)
      : run(text, discarded, name, &trace), name(name) {}

  traced_run shown() const {
    return {trace, name, run.query(), trace.index_of(run.result()), run.diagnostics()};
  }

  trace_recorder trace;
  null_buffer nothing;
  std::ostream discarded{&nothing};
  const relalg::file_run run;
  const char* name;
};

// The input of the second query of a comparison: line 1 of `answer`, then the lines of `input`
// after its first, so that every line keeps its number.
std::string compared_input(std::string_view answer, std::string_view input) {
  const size_t rest = input.find('\n');
  return std::string(answer.substr(0, answer.find('\n'))) +
         std::string(rest == std::string_view::npos ? "" : input.substr(rest));
}

// Prints the diagnostics of line 1 of the compared run, named after its answer file: those of the
// other lines are the input's, printed with the first run.
void print_query_diagnostics(const traced_file& compared) {
  const std::string_view query = compared.run.query();
  for (const diagnostic& fault : compared.run.diagnostics().all()) {
    if (fault.line != 1) continue;
    std::cerr << terminal_safe(terminal_diagnostic(fault, compared.name, query)) << '\n';
    if (fault.column > 0) std::cerr << query_context(query, fault.column);
  }
}

// Writes the text tree or the JSON document on standard output, then the page if one is asked
// for, comparing with `compared` when it is given; the first write that fails, or none (error 0).
write_failure write_traces(const options& chosen, const traced_file& traced,
                           const traced_file* compared) {
  const traced_run run = traced.shown();
  const bool colour = isatty(STDOUT_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
  errno = 0;  // isatty sets it when standard output is a file
  if (chosen.json) {
    write_json_trace(std::cout, run.trace, run.input_name, run.query, run.result, run.log,
                     {chosen.rows, chosen.cells});
  } else {
    write_text_trace(std::cout, run.trace, run.query, run.result,
                     {std::max(chosen.rows, 0), colour, chosen.cells});
  }
  if (const int error = flush_error(std::cout)) return {"standard output", "the trace", error};
  if (chosen.html == nullptr) return {};
  errno = 0;
  std::ofstream page(chosen.html, std::ios::binary | std::ios::trunc);
  const html_trace_options shown{chosen.rows < 0 ? 100 : chosen.rows, chosen.cells};
  if (compared != nullptr) {
    write_html_comparison(page, run, compared->shown(), shown);
  } else {
    write_html_trace(page, run.trace, run.input_name, run.query, run.result, run.log, shown);
  }
  return {chosen.html, "the page", flush_error(page)};
}

// Reads `name` into `bytes`; false, after saying why, when it cannot.
bool read_input(const char* name, file_bytes& bytes) {
  try {
    read_file(name, bytes);
    return true;
  } catch (const std::system_error& failure) {
    complain(name, std::string("cannot read input: ") + std::strerror(failure.code().value()));
    return false;
  }
}

// The traces of a run of INPUT, and of ANSWER's query when one is given; the exit status.
// `at_work` names the file being read or run, which running out of memory is reported against.
int trace_files(const options& chosen, const char*& at_work) {
  file_bytes input;
  file_bytes answer;
  if (!read_input(chosen.input, input)) return 2;
  if (chosen.compare != nullptr) {
    at_work = chosen.compare;
    if (!read_input(chosen.compare, answer)) return 2;
    at_work = chosen.input;
  }
  for (const char* kept : {chosen.input, chosen.compare}) {
    if (kept != nullptr && chosen.html != nullptr && same_file(kept, chosen.html)) {
      complain(chosen.html, "the page would overwrite the input file " + terminal_safe(kept));
      return 2;
    }
  }
  const traced_file traced(input.text(), chosen.input);
  traced.run.print_diagnostics(std::cerr);
  std::string compared_text;  // before the run that refers to it, which goes first
  std::optional<traced_file> compared;
  if (chosen.compare != nullptr) {
    at_work = chosen.compare;
    compared_text = compared_input(answer.text(), input.text());
    compared.emplace(compared_text, chosen.compare);
    print_query_diagnostics(*compared);
    at_work = chosen.input;
  }
  const write_failure failure = write_traces(chosen, traced, compared ? &*compared : nullptr);
  if (failure.error != 0) {
    complain(failure);
    return 2;
  }
  const int status = std::max(traced.run.status(), compared ? compared->run.status() : 0);
  // Diagnostics that could not be shown leave nowhere to say so but the status.
  return flush_error(std::cerr) == 0 ? status : 2;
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
  if (const std::string fault = read_options(argc, argv, chosen); !fault.empty()) {
    std::cerr << "relalg-trace: " << terminal_safe(fault) << '\n' << k_usage;
    return 1;
  }
  limit_memory();
  const char* at_work = chosen.input;
  try {
    return trace_files(chosen, at_work);
  } catch (const std::bad_alloc&) {
    complain(at_work, "out of memory");
    return 2;
  }
}

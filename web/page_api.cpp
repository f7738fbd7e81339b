// The page's way into relalg: one run of the editor's text as relalg runs an input file, and what
// the page shows of it, for the page's worker to call. Built into the page's module only.
#include <emscripten/emscripten.h>

#include <new>
#include <sstream>
#include <string>

#include "api/relalg.h"
#include "page_json.h"
#include "trace/trace_html.h"
#include "trace/trace_json.h"
#include "trace/trace_recorder.h"

using namespace relalg;

namespace {

// The name the messages give the input, as if the editor's text were this file.
constexpr char k_input_name[] = "input.txt";
// The rows per table on the trace page, as relalg-trace --html shows them.
constexpr int k_trace_rows = 100;

// The last run's output file and report, kept for the page to read.
std::string output_file;
std::string report;

// rows_json of a result table, or null.
std::string result_json(const table* result) {
  if (result == nullptr) return "null";
  row_texts row;
  return rows_json(result->getattrnames(), result->getattrtypes(), result->getnumofrows(),
                   [&](int r) {
                     row.clear();
                     result->getline(r, row);
                     return std::vector<std::string>(row.values().begin(), row.values().end());
                   });
}

void run_input(std::string_view input) {
  std::ostringstream out;
  trace_recorder trace;
  const file_run run(input, out, k_input_name, &trace);
  std::ostringstream messages;
  run.print_diagnostics(messages);
  std::ostringstream page;
  const int result = trace.index_of(run.result());
  write_html_trace(page, trace, k_input_name, run.query(), result, run.diagnostics(),
                   {k_trace_rows});
  output_file = out.str();
  report = "{\"status\":" + std::to_string(run.status()) +
           ",\"messages\":" + json_string(messages.str()) +
           ",\"faults\":" + faults_json(run.diagnostics(), k_input_name, run.query(), input) +
           ",\"result\":" + result_json(run.result()) + ",\"trace\":" + json_string(page.str()) +
           "}";
}

}  // namespace

extern "C" {

// Runs `input`, `length` bytes, as relalg runs an input file named input.txt, and returns the
// report, a JSON object: {"status": relalg's exit status, "messages": what relalg prints on
// standard error, "faults", "result", "trace": the page of relalg-trace --html}. The bytes of the
// output file are at page_output() until the next run.
EMSCRIPTEN_KEEPALIVE const char* page_run(const char* input, int length) {
  output_file.clear();
  report.clear();
  try {
    run_input(std::string_view(input, static_cast<size_t>(length)));
  } catch (const std::bad_alloc&) {
    output_file.clear();
    report = "{\"status\":2,\"messages\":" +
             json_string(std::string("relalg: ") + k_input_name + ": out of memory\n") +
             ",\"faults\":[],\"result\":null,\"trace\":\"\"}";
  }
  return report.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* page_output() { return output_file.data(); }

EMSCRIPTEN_KEEPALIVE int page_output_size() { return static_cast<int>(output_file.size()); }
}

// libFuzzer target: arbitrary query lines against a fixed set of small tables, so that deep and
// odd query shapes are reached quickly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "base/display_text.h"
#include "discard.h"
#include "run/parser.h"
#include "trace/trace_html.h"
#include "trace/trace_json.h"
#include "trace/trace_recorder.h"
#include "trace/trace_text.h"

using namespace relalg;

namespace {

constexpr std::string_view k_tables =
    "\n"
    "R(a int, b char(5))\n"
    "1, x\n"
    "5, y\n"
    "2, z\n"
    "007, x\n"
    "\n"
    "S(a int, b char(5))\n"
    "2, z\n"
    "7, w\n"
    "\n"
    "T(c char(0), d char(-1), a INT)\n"
    " , c, 3\n"
    "q, , 4\n"
    "\n"
    "Syntax error :D(a int)\n"
    "9\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view query(reinterpret_cast<const char*>(data), size);
  query = query.substr(0, query.find('\n'));
  if (!bounded_work(query)) return -1;
  const std::string input = std::string(query) + "\n" + std::string(k_tables);
  // The run is traced, and the trace written in every form, within a cell limit, so that
  // relalg-trace is fuzzed too.
  trace_recorder trace;
  discarding_stream out;
  const Parser parser(input, out, "fuzz.txt", &trace);
  out.check_ends_with_line_end();
  const int result = trace.index_of(parser.getresulttable());
  // A cell limit from 0 to 15 cuts the tables at every place, or not at all.
  const size_t cells = query.size() % 16;
  // The text tree and the JSON document may go to a terminal: nothing in them may act on it.
  for (const bool json : {false, true}) {
    std::ostringstream shown;
    if (json) {
      write_json_trace(shown, trace, "fuzz.txt", parser.getexpression(), result,
                       parser.getdiagnostics(), {-1, cells});
    } else {
      write_text_trace(shown, trace, parser.getexpression(), result, {2, false, cells});
    }
    for_each_character(shown.str(), [](std::string_view character) {
      if (character != "\n" && is_unsafe_character(character)) std::abort();
    });
  }
  discarding_stream page;
  write_html_trace(page, trace, "fuzz.txt", parser.getexpression(), result, parser.getdiagnostics(),
                   {2, cells});
  const traced_run run{trace, "fuzz.txt", parser.getexpression(), result, parser.getdiagnostics()};
  write_html_comparison(page, run, run, {2, cells});
  // The tables are fixed and sound: an error outside the query line means they are not.
  for (const diagnostic& fault : parser.getdiagnostics().all()) {
    if (fault.line > 1 && !fault.is_warning) std::abort();
  }
  return 0;
}

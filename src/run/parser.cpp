// The run driver: the input echoed into the output file with its tables built, the gap, then
// the result table or the errors in its place.
#include "run/parser.h"

#include "base/thread_pair.h"
#include "relation/table_printer.h"
#include "run/query_run.h"

namespace relalg {

namespace {

constexpr std::string_view k_line_end = "\r\n";
// A smaller input is echoed before it is read, on one thread.
constexpr size_t k_shared_echo_bytes = size_t{1} << 20;

}  // namespace

Parser::Parser(std::string_view input, std::ostream& out, std::string input_name,
               run_observer* watcher)
    : input_name(std::move(input_name)), reader(*this, log) {
  set_observer(watcher);
  output_buffer output(out);
  // The echo alone writes the output file until echo.wait() below, once the input is read.
  helper_work echo(worth_two_threads(input.size(), k_shared_echo_bytes),
                   [&] { echo_input(input, output); });
  const int trailing_blanks = reader.read(input);
  echo.wait();
  expression = reader.query();
  evaluation.emplace(*this, expression, log, reader.notes());
  if (watcher != nullptr) watcher->input_done();
  for (int gap = trailing_blanks; gap < 2; ++gap) output.put(k_line_end);
  writeresult(output);
  output.put(k_line_end);
  output.flush();
}

const diagnostic_log& Parser::getdiagnostics() const { return log; }

const std::string& Parser::getexpression() const { return expression; }

result_reference Parser::parse(std::string_view text) { return evaluation->parse(text); }

std::string_view Parser::getparam(std::string_view args, int k) const {
  return evaluation->getparam(args, k);
}

bool Parser::isnumber(std::string_view text) { return is_table_index(text); }

table* Parser::gettable(std::string_view reference_text) const {
  return table_named_by(*this, reference_text);
}

const table* Parser::getresult() { return evaluation->getresult(); }

result_reference Parser::parseexpression(const table* source, std::string_view condition) {
  return evaluation->parseexpression(source, condition);
}

// Writes the result table, or the diagnostics when the input or the query has a fault.
void Parser::writeresult(output_buffer& out) {
  const table* result = log.has_errors() ? nullptr : evaluate_logged(*evaluation, log);
  result_table = result;
  if (current_observer() != nullptr) current_observer()->evaluation_done();
  if (result != nullptr) {
    print_table(*result, k_line_end, out.pending(), [&](std::string&) { out.flush_if_full(); });
    return;
  }
  for (const diagnostic& fault : log.all()) {
    if (fault.is_warning) continue;
    out.put(format_diagnostic(fault, input_name, expression));
    out.put(k_line_end);
  }
}

}  // namespace relalg

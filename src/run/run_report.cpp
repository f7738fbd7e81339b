// Diagnostics for a person at a terminal, input text escaped.
#include "run/run_report.h"

#include "base/display_text.h"

namespace relalg {

// Builds the text of one diagnostic, which the printing loop reuses for each logged fault before
// it writes the summaries without query context.
std::string printed_diagnostic(const diagnostic& fault, std::string_view file,
                               std::string_view query, std::string_view program) {
  // The newline is added after terminal_safe, so it is not escaped with the text.
  std::string text = terminal_safe(terminal_diagnostic(fault, file, query, program)) + '\n';
  if (fault.line == 1 && fault.column > 0) text += query_context(query, fault.column);
  return text;
}

void print_diagnostics(std::ostream& err, const diagnostic_log& log, std::string_view file,
                       std::string_view query, std::string_view program) {
  for (const diagnostic& fault : log.all()) err << printed_diagnostic(fault, file, query, program);
  for (const diagnostic& summary : log.summaries()) {
    err << terminal_safe(format_diagnostic(summary, file, query, program)) << '\n';
  }
}

}  // namespace relalg

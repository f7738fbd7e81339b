// Diagnostics for a person at a terminal, input text escaped.
#include "run_report.h"

#include "display_text.h"

namespace relalg {

void print_diagnostics(std::ostream& err, const diagnostic_log& log, std::string_view file,
                       std::string_view query, std::string_view program) {
  for (const diagnostic& fault : log.all()) {
    err << terminal_safe(terminal_diagnostic(fault, file, query, program)) << '\n';
    if (fault.line == 1 && fault.column > 0) err << query_context(query, fault.column);
  }
  for (const diagnostic& summary : log.summaries()) {
    err << terminal_safe(format_diagnostic(summary, file, query, program)) << '\n';
  }
}

}  // namespace relalg

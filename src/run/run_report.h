// The run's diagnostics on standard error, as relalg and relalg-trace both print them.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "base/diagnostic.h"

namespace relalg {

// One diagnostic as print_diagnostics writes it: its line and, for a fault in the query, the
// query line and its caret; each line ended by "\n".
std::string printed_diagnostic(const diagnostic& fault, std::string_view file,
                               std::string_view query, std::string_view program = "relalg");

// Writes every diagnostic of `log` in the order found, each fault in the query followed by the
// query line and its caret, then the counts of the warnings not shown.
void print_diagnostics(std::ostream& err, const diagnostic_log& log, std::string_view file,
                       std::string_view query, std::string_view program = "relalg");

}  // namespace relalg

// Whole runs of the program over an input given as text, for the tests of the run and above.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "parser.h"

namespace relalg {

// The output file and the diagnostics of a whole run over `input`.
struct run_result {
  std::string output;
  std::vector<std::string> diagnostics;
};

inline run_result run_input(const std::string& input) {
  std::ostringstream out;
  const Parser parser(input, out, "in.txt");
  run_result result{out.str(), {}};
  for (const diagnostic& fault : parser.getdiagnostics().all()) {
    result.diagnostics.push_back(format_diagnostic(fault, "in.txt", parser.getexpression()));
  }
  return result;
}

}  // namespace relalg

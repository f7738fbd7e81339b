// Whole runs of the program over an input given as text, for the tests of the run and above.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run/parser.h"

namespace relalg {

// The output file and the diagnostics of a whole run over `input`.
struct run_result {
  std::string output;
  std::vector<std::string> diagnostics;
};

// The tables of a small university: Students (#0), Courses (#1) and Enrolled (#2).
inline const std::string k_university =
    "Students(sid int, name char(20), major char(10), year int)\n"
    "1, Anna, CS, 2\n"
    "2, Bela, Math, 3\n"
    "3, Cili, CS, 1\n"
    "\n"
    "Courses(cid char(6), title char(30), credits int)\n"
    "DB1, Databases, 5\n"
    "AI1, Artificial Intelligence, 4\n"
    "\n"
    "Enrolled(sid int, cid char(6), grade int)\n"
    "1, DB1, 5\n"
    "2, DB1, 4\n"
    "3, AI1, 5\n";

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

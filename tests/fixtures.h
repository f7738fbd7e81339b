// Small builders shared by the unit tests: tables from header and data lines, runs from inputs.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "parser.h"
#include "table.h"

// A table built from a header line and data lines, as the input file would build it.
inline std::unique_ptr<table> table_of(std::string_view header,
                                       const std::vector<std::string_view>& lines = {}) {
  auto built = std::make_unique<table>();
  built->build(header);
  for (std::string_view line : lines) built->addline(line);
  return built;
}

// The printed form of a table with its lines split: the header line first.
inline std::vector<std::string> printed_lines(const table& t) {
  std::vector<std::string> lines;
  std::istringstream text(t.gettabledata());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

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

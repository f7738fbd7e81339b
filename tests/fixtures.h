// Small builders shared by the unit tests: tables from header and data lines.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "relation/table.h"

namespace relalg {

// A table built from a header line and data lines, as the input file would build it.
inline std::unique_ptr<table> table_of(std::string_view header,
                                       const std::vector<std::string_view>& lines = {}) {
  auto built = std::make_unique<table>();
  built->build(read_header(header));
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

}  // namespace relalg

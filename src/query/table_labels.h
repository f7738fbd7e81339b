// What messages call a table that the query names by its index: "#1 (Enrolled)" for a table with
// a name, "#2 (the result of select at column 9)" for one that a call of the query registered.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "algebra/database.h"

namespace relalg {

class table_labels {
 public:
  // Labels for the tables of `tables`, registered by calls of `query`.
  table_labels(const Database& tables, std::string_view query) : tables(tables), query(query) {}

  // Remembers that the call named `call`, a part of the query at byte column `column`,
  // registered table `index`; returns `index`.
  int registered(int index, std::string_view call, int column);
  // The label of table `index`.
  // REQUIRES: a table with that index is registered.
  std::string of(int index) const;

 private:
  const Database& tables;
  std::string_view query;
  std::vector<std::pair<std::string_view, int>> origins;  // by index: the call and its column
};

}  // namespace relalg

// The JSON shapes the page reads: a table's rows, the places of faults. Built into the page's
// module only.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostic.h"
#include "api/relalg.h"
#include "relation/table_printer.h"

namespace relalg {

// The result rows, and rows of a table, the page lists.
inline constexpr int k_page_rows = 500;

// A JSON list of strings.
std::string json_list(const std::vector<std::string>& texts);

// {"names", "types": as a header line declares them ("int", "char(10)"), "rows": the first
// k_page_rows rows, "row_count"} of a table with `count` rows, row r given by values_of(r) as a
// list of value texts.
template <class ValuesOf>
std::string rows_json(const std::vector<std::string>& names, const std::vector<std::string>& types,
                      int count, ValuesOf&& values_of) {
  std::string rows = "[";
  for (int r = 0; r < std::min(count, k_page_rows); ++r) {
    rows += (r > 0 ? "," : "") + json_list(values_of(r));
  }
  std::vector<std::string> declared;
  for (const std::string& type : types) declared.push_back(type_text(type));
  return "{\"names\":" + json_list(names) + ",\"types\":" + json_list(declared) + ",\"rows\":" +
         rows + "],\"row_count\":" + std::to_string(count) + "}";
}

// rows_json of a query's result; null when the query failed.
std::string result_json(const query_result& result);

// The faults of `log` in the order of the messages: [{"line", "column": the character column in
// that line or 0, "missing": the character column where something missing belongs or 0,
// "warning", "text": what relalg prints of it}], for an input named `file` whose text is `input`
// and whose query line is `query`. Columns count characters, as relalg-trace --json counts them.
std::string faults_json(const diagnostic_log& log, std::string_view file, std::string_view query,
                        std::string_view input);

}  // namespace relalg

// Writing the page's JSON shapes.
#include "page_json.h"

#include "run_report.h"
#include "trace_json.h"

namespace relalg {

std::string json_list(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (const std::string& text : texts) list += (list.size() > 1 ? "," : "") + json_string(text);
  return list + "]";
}

std::string result_json(const query_result& result) {
  if (!result.ok) return "null";
  return rows_json(result.attribute_names, result.attribute_types,
                   static_cast<int>(result.row_count()),
                   [&](int row) { return result.values(static_cast<size_t>(row)); });
}

std::string faults_json(const diagnostic_log& log, std::string_view file, std::string_view query) {
  std::string faults = "[";
  for (const diagnostic& fault : log.all()) {
    faults += (faults.size() > 1 ? "," : "") + std::string("{\"line\":") +
              std::to_string(fault.line) + ",\"column\":" + std::to_string(fault.column) +
              ",\"missing\":" + std::to_string(fault.missing_column) +
              ",\"warning\":" + (fault.is_warning ? "true" : "false") +
              ",\"text\":" + json_string(printed_diagnostic(fault, file, query)) + "}";
  }
  return faults + "]";
}

}  // namespace relalg

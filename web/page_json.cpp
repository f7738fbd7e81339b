// Writing the page's JSON shapes.
#include "page_json.h"

#include "run/run_report.h"
#include "trace/trace_json.h"

namespace relalg {

// A size above 1 means a text already follows the bracket, so each later text gets a comma; no
// texts give "[]".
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

namespace {

// The lines of a text, found by walking forward from the line asked for last.
class line_walk {
 public:
  explicit line_walk(std::string_view text) : text(text) {}
  // Lines count from 1. Going back restarts at the top, so ascending requests cost one pass in
  // total.
  std::string_view line(int number) {
    if (number < at_line) *this = line_walk(text);
    for (; at_line < number && start <= text.size(); ++at_line) {
      start = std::min(text.find('\n', start), text.size()) + 1;
    }
    if (start > text.size()) return {};
    return text.substr(start, std::min(text.find('\n', start), text.size()) - start);
  }

 private:
  // Not owned: the text must outlive the walk and the views it returns.
  std::string_view text;
  size_t start = 0;
  int at_line = 1;
};

}  // namespace

std::string faults_json(const diagnostic_log& log, std::string_view file, std::string_view query,
                        std::string_view input) {
  // Shared by all faults, so the walk resumes from the previous fault's line.
  line_walk lines(input);
  std::string faults = "[";
  for (const diagnostic& fault : log.all()) {
    const std::string_view line = fault.line > 0 ? lines.line(fault.line) : std::string_view();
    // Turns a byte column into a character column; 0, meaning none, stays 0.
    const auto column = [&](int byte_column) {
      return std::to_string(byte_column > 0 ? character_column(line, byte_column) : 0);
    };
    faults += (faults.size() > 1 ? "," : "") + std::string("{\"line\":") +
              std::to_string(fault.line) + ",\"column\":" + column(fault.column) +
              ",\"missing\":" + column(fault.missing_column) +
              ",\"warning\":" + (fault.is_warning ? "true" : "false") +
              ",\"text\":" + json_string(printed_diagnostic(fault, file, query)) + "}";
  }
  return faults + "]";
}

}  // namespace relalg

// The JSON report of relalg-check; tables are written in the shape relalg-trace --json uses.
#include "check_report.h"
#include "trace_json.h"

namespace relalg {

namespace {

void write_rows(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  out << '[';
  for (size_t row = 0; row < rows.size(); ++row) {
    out << (row > 0 ? ", " : "") << '[';
    for (size_t column = 0; column < rows[row].size(); ++column) {
      out << (column > 0 ? ", " : "") << json_string(rows[row][column]);
    }
    out << ']';
  }
  out << ']';
}

void write_table(std::ostream& out, const std::string& name, const std::vector<std::string>& names,
                 const std::vector<std::string>& types,
                 const std::vector<std::vector<std::string>>& rows) {
  out << "{\"name\": " << json_string(name) << ", \"attributes\": ";
  write_json_attributes(out, names, types);
  out << ", \"rows\": ";
  write_rows(out, rows);
  out << '}';
}

void write_result(std::ostream& out, const query_result& result) {
  write_table(out, "", result.attribute_names, result.attribute_types, result.rows);
}

void write_difference(std::ostream& out, const found_difference& found) {
  out << ",\n   \"database\": " << json_string(found.tables.source)
      << ",\n   \"counterexample\": {\"tables\": [";
  for (size_t i = 0; i < found.tables.tables.size(); ++i) {
    const check_table& t = found.tables.tables[i];
    out << (i > 0 ? ",\n     " : "\n     ");
    write_table(out, t.name, t.attribute_names, t.attribute_types, t.rows);
  }
  out << "],\n     \"rows\": " << found.shrunk.rows.size()
      << ", \"smallest\": " << (found.shrunk.smallest ? "true" : "false")
      << ", \"lower_bound\": " << found.shrunk.lower_bound
      << "},\n   \"answer_fails\": " << (found.answer_fails ? "true" : "false")
      << ", \"reference_result\": ";
  write_result(out, found.outcome.reference);
  out << ",\n   \"answer_result\": ";
  write_result(out, found.outcome.answer);
}

void write_answer(std::ostream& out, const graded_answer& answer) {
  out << "{\"file\": " << json_string(answer.file) << ", \"query\": " << json_string(answer.query)
      << ", \"verdict\": \"" << verdict_name(answer.kind)
      << "\", \"reason\": " << json_string(answer.reason);
  if (answer.difference) {
    write_difference(out, *answer.difference);
  } else {
    out << ",\n   \"database\": null, \"counterexample\": null, \"answer_fails\": false, "
           "\"reference_result\": null, \"answer_result\": null";
  }
  out << ",\n   \"searched\": " << answer.searched << ", \"diagnostics\": ";
  write_json_diagnostics(out, answer.diagnostics, answer.query);
  out << '}';
}

}  // namespace

void write_json_report(std::ostream& out, const std::string& reference_file,
                       const std::string& reference_query,
                       const std::vector<graded_answer>& graded) {
  out << "{\"reference\": " << json_string(reference_file)
      << ", \"query\": " << json_string(reference_query) << ",\n \"answers\": [";
  for (size_t i = 0; i < graded.size(); ++i) {
    out << (i > 0 ? ",\n  " : "\n  ");
    write_answer(out, graded[i]);
  }
  out << "]}\n";
}

}  // namespace relalg

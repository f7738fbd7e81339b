// The JSON report of relalg-check; tables are written in the shape relalg-trace --json uses.
#include "check/check_report.h"
#include "trace/trace_json.h"

namespace relalg {

namespace {

// `count` rows as lists of value texts, row `row` given by values_of(row).
template <class ValuesOf>
void write_rows(std::ostream& out, size_t count, ValuesOf&& values_of) {
  // The separator goes before each element but the first, so zero rows print as [] and nothing
  // ever trails a comma, which JSON forbids.
  out << '[';
  for (size_t row = 0; row < count; ++row) {
    out << (row > 0 ? ", " : "") << '[';
    const std::vector<std::string> values = values_of(row);
    for (size_t column = 0; column < values.size(); ++column) {
      out << (column > 0 ? ", " : "") << json_string(values[column]);
    }
    out << ']';
  }
  out << ']';
}

// Rows are bare lists without attribute names, so a reader pairs each value with its attribute by
// position.
void write_table(std::ostream& out, const check_table& t) {
  out << "{\"name\": " << json_string(t.name) << ", \"attributes\": ";
  write_json_attributes(out, t.attribute_names, t.attribute_types);
  out << ", \"rows\": ";
  write_rows(out, t.rows.size(), [&](size_t row) { return t.rows[row]; });
  out << '}';
}

// A query result has no table name; it prints an empty one so that results and tables have the
// same members and a reader needs one routine for both.
void write_result(std::ostream& out, const query_result& result) {
  out << "{\"name\": \"\", \"attributes\": ";
  write_json_attributes(out, result.attribute_names, result.attribute_types);
  out << ", \"rows\": ";
  write_rows(out, result.row_count(), [&](size_t row) { return result.values(row); });
  out << '}';
}

// Continues the object that write_answer has opened: the text starts with a comma and leaves the
// closing brace to the caller.
void write_difference(std::ostream& out, const found_difference& found) {
  out << ",\n   \"database\": " << json_string(found.tables.source)
      << ",\n   \"counterexample\": {\"tables\": [";
  for (size_t i = 0; i < found.tables.tables.size(); ++i) {
    const check_table& t = found.tables.tables[i];
    out << (i > 0 ? ",\n     " : "\n     ");
    write_table(out, t);
  }
  // This "rows" is one total for the counterexample, unlike the "rows" list inside each table
  // above.
  out << "],\n     \"rows\": " << found.shrunk.rows.size()
      << ", \"smallest\": " << (found.shrunk.smallest ? "true" : "false")
      << ", \"lower_bound\": " << found.shrunk.lower_bound
      << "},\n   \"answer_fails\": " << (found.answer_fails ? "true" : "false")
      << ", \"reference_result\": ";
  // Both results are written even when answer_fails is true, where the text report stops before
  // them.
  write_result(out, found.outcome.reference);
  out << ",\n   \"answer_result\": ";
  write_result(out, found.outcome.answer);
}

void write_answer(std::ostream& out, const graded_answer& answer) {
  // The verdict name goes out between plain quotes, without json_string, so verdict_name must only
  // give words that need no escaping.
  out << "{\"file\": " << json_string(answer.file) << ", \"query\": " << json_string(answer.query)
      << ", \"verdict\": \"" << verdict_name(answer.kind)
      << "\", \"reason\": " << json_string(answer.reason);
  if (answer.difference) {
    write_difference(out, *answer.difference);
  } else {
    // The same keys as write_difference writes, so that every answer has one shape; a key added
    // there needs its counterpart here.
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
  // The line end also lands inside the larger document when write_course_json embeds this one,
  // where JSON takes it as white space.
  out << "]}\n";
}

}  // namespace relalg

// Queries evaluated over tables given as text by the evaluator alone, without the run driver:
// for the tests of the query layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "algebra/database.h"
#include "base/diagnostic.h"
#include "query/evaluator.h"

namespace relalg {

// Registers the tables of `text`, which outlives `tables`: blocks of a header line and its data
// lines, each block after a blank line.
inline void register_tables(Database& tables, std::string_view text) {
  std::vector<std::string_view> rows;
  bool in_table = false;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || !in_table) {
      if (!rows.empty()) tables.addlines(rows);
      rows.clear();
      if (!line.empty()) tables.addtable(read_header(line));
      in_table = !line.empty();
      continue;
    }
    rows.push_back(line);
  }
  if (!rows.empty()) tables.addlines(rows);
}

// What evaluating a query gave: whether it failed, and what the output file holds after the
// echo, with "\n" line ends and without the last line end: the printed result table, or a line
// per error.
struct evaluation_shown {
  bool failed = false;
  std::string shown;
};

// `query` evaluated over the tables of `tables_text`, with `watcher` told of every call.
inline evaluation_shown evaluation_of(const std::string& query, std::string_view tables_text,
                                      run_observer* watcher = nullptr) {
  Database tables;
  register_tables(tables, tables_text);
  tables.set_observer(watcher);
  diagnostic_log log;
  const input_notes notes;
  evaluator evaluation(tables, query, log, notes);
  try {
    return {false, evaluation.getresult()->gettabledata()};
  } catch (const query_error& error) {
    log.error(error.fault);
  }
  evaluation_shown result{true, ""};
  for (const diagnostic& fault : log.all()) {
    if (!fault.is_warning) result.shown += format_diagnostic(fault, "in.txt", query) + "\n";
  }
  return result;
}

// What the output file holds after the echo for `query` over the tables of `tables_text`.
inline std::string evaluated(const std::string& query, std::string_view tables_text) {
  return evaluation_of(query, tables_text).shown;
}

}  // namespace relalg

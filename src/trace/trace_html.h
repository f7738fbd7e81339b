// The trace as one self-contained HTML page: a summary of the run, the input tables with their
// rows, the query with each call's index beside it, the tree of calls with each call's table under
// it, and the registry. A second page sets two queries over the same tables side by side. No
// script and no network access are needed to read them; they read on a phone and in print.
#pragma once

#include <ostream>
#include <string_view>

#include "base/diagnostic.h"
#include "trace/cell_budget.h"
#include "trace/trace_recorder.h"

namespace relalg {

struct html_trace_options {
  int rows = 100;                  // rows shown per table
  size_t cells = k_default_cells;  // the cells of attribute names and rows shown over all tables
};

// A traced run of an input file named `input_name`, whose query line is `query` and whose result
// is table `result` (-1 when the run failed).
struct traced_run {
  const trace_recorder& trace;
  std::string_view input_name;
  std::string_view query;
  int result;
  const diagnostic_log& log;
};

// Writes the page for a run of `input_name`, whose query line is `query` and whose result is table
// `result` (-1 when the run failed).
void write_html_trace(std::ostream& out, const trace_recorder& trace, std::string_view input_name,
                      std::string_view query, int result, const diagnostic_log& log,
                      const html_trace_options& options);

// Writes the page that sets two runs over the same input tables side by side: both trees, and both
// results with the rows that only one of them holds marked. The cell limit holds for the page.
void write_html_comparison(std::ostream& out, const traced_run& first, const traced_run& second,
                           const html_trace_options& options);

}  // namespace relalg

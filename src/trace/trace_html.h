// The trace as one self-contained HTML page: the query with its calls underlined, the tree of
// calls, each expandable to its table, and the registry as a list of links. No script and no
// network access are needed to read it.
#pragma once

#include <ostream>
#include <string_view>

#include "cell_budget.h"
#include "diagnostic.h"
#include "trace_recorder.h"

namespace relalg {

struct html_trace_options {
  int rows = 100;                  // rows shown per table
  size_t cells = k_default_cells;  // the cells of attribute names and rows shown over all tables
};

// Writes the page for a run of `input_name`, whose query line is `query` and whose result is table
// `result` (-1 when the run failed).
void write_html_trace(std::ostream& out, const trace_recorder& trace, std::string_view input_name,
                      std::string_view query, int result, const diagnostic_log& log,
                      const html_trace_options& options);

}  // namespace relalg

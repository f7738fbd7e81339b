// The trace as a text tree: the input tables, then the query's calls with the index, header and
// row count of every table they register.
#pragma once

#include <ostream>
#include <string_view>

#include "trace/cell_budget.h"
#include "trace/trace_recorder.h"

namespace relalg {

struct text_trace_options {
  int rows = 0;                    // rows printed under each table
  bool colour = false;             // ANSI colours for a terminal
  size_t cells = k_default_cells;  // the cells of rows printed over all tables
};

// Writes the text trace of a run whose query line is `query` and whose result is table `result`
// (-1 when the run failed).
void write_text_trace(std::ostream& out, const trace_recorder& trace, std::string_view query,
                      int result, const text_trace_options& options);

}  // namespace relalg

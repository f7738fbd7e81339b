// The registered tables of one run as a trace page shows them: each table's rows once, under the
// id that links to it point to, within the page's limit on cells.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "trace/cell_budget.h"
#include "trace/shown_headers.h"
#include "trace/trace_recorder.h"

namespace relalg {

// The attribute names of `t` as a table row, after one empty cell when `marks` is true. Each cell
// holds its text in its own direction (the style sheet's unicode-bidi: plaintext).
std::string html_names_row(const table& t, bool marks);
// The values of row `row` of `t` as table cells: "<td>1</td><td>x</td>".
std::string html_cells(const table& t, int row, int_digits& digits);

class html_tables {
 public:
  // Tables of `trace`, `rows` rows each at most; a derived table's id starts with `prefix`, so
  // that two runs can share a page (their input tables are the same and keep plain ids).
  html_tables(const trace_recorder& trace, cell_budget& budget, int rows, std::string prefix);

  const trace_recorder& trace() const { return run; }
  // "n3", or "b-n3" for a derived table with the prefix "b-".
  std::string id(int index) const;
  // A link to table `index`: <a class="index" href="#n3">#3</a>.
  std::string link(int index) const;
  // "#3 (a int, b char(5)), 2 rows", the index a link unless `as_link` is false.
  std::string heading(int index, bool as_link = true);
  // "input table, line 3", or "by GT of #0" with links.
  std::string origin(const traced_table& entry) const;
  // " from #2, #4", the tables the operator that registered `index` read; "" for an input table.
  std::string operands(int index) const;

  // The first time: writes the rows of table `index` (none unless `with_rows`) under its id,
  // after a caption (its heading and origin) when `captioned`, and returns true. After that writes
  // nothing and returns false.
  bool show(std::ostream& out, int index, bool captioned, bool with_rows = true);
  bool was_shown(int index) const { return shown[static_cast<size_t>(index)]; }
  // Takes table `index` as shown elsewhere on the page, under id(index).
  void mark_shown(int index) { shown[static_cast<size_t>(index)] = true; }
  cell_budget& cells() { return budget; }
  int rows_per_table() const { return rows; }

 private:
  void write_rows(std::ostream& out, int index);

  const trace_recorder& run;
  cell_budget& budget;
  int rows;
  std::string prefix;
  shown_headers headers;
  std::vector<bool> shown;
};

}  // namespace relalg

// The cells of table rows that a trace writes, over all its tables, within one limit: a query that
// derives thousands of large tables cannot make a trace write gigabytes. Once the limit is reached,
// tables say how many rows were left out and how to ask for more.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>

#include "relation/table.h"

namespace relalg {

// A quarter of a million cells: a few megabytes of text, written in well under a second, and
// hundreds of times the tables of a course exercise; a hostile query (2,000 derived tables of
// 100,000 cells each) is cut to a small multiple of relalg's own output.
inline constexpr size_t k_default_cells = 250000;

class cell_budget {
 public:
  explicit cell_budget(size_t limit) : cells_limit(limit), cells_left(limit) {}

  // Takes a row of `cells` cells written in `bytes` bytes: its cells, or one cell per 16 bytes
  // when that is more, so that long values count by their length. False, taking nothing, when
  // the row does not fit, and for every row after one that did not.
  bool take_row(size_t cells, size_t bytes);

  // The rows of a table that write_rows wrote.
  struct rows_written {
    int count = 0;
    bool cut = false;  // the limit left out rows that were asked for
  };

  // Writes on `out` the text that row_text(row) gives for rows 0, 1, ... of `t`, up to `wanted`
  // rows, while they fit.
  template <class RowText>
  rows_written write_rows(std::ostream& out, const table& t, int wanted, RowText&& row_text) {
    const int asked = std::min(wanted, t.getnumofrows());
    // Once the limit is reached, no row is made only to be left out.
    if (was_reached) return {0, asked > 0};
    for (int row = 0; row < asked; ++row) {
      const std::string text = row_text(row);
      if (!take_row(static_cast<size_t>(t.getnumofcols()), text.size())) return {row, true};
      out << text;
    }
    return {asked, false};
  }

  size_t limit() const { return cells_limit; }
  // True once a row did not fit.
  bool reached() const { return was_reached; }
  // "7 rows left out at the limit of 1000000 cells (--cells N writes more)".
  std::string left_out(int rows) const;

 private:
  size_t cells_limit;
  size_t cells_left;
  bool was_reached = false;
};

}  // namespace relalg

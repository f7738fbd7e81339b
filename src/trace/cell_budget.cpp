// Counting the cells a trace writes.
#include "trace/cell_budget.h"

#include "base/text.h"

namespace relalg {

bool cell_budget::take_row(size_t cells, size_t bytes) {
  constexpr size_t k_bytes_per_cell = 16;
  const size_t cost = std::max(cells, bytes / k_bytes_per_cell);
  // Once a row is left out, so is every row after it: the trace is whole up to one place.
  if (was_reached || cost > cells_left) {
    was_reached = true;
    return false;
  }
  cells_left -= cost;
  return true;
}

std::string cell_budget::left_out(int rows) const {
  return count_of(static_cast<size_t>(rows), "row") + " left out at the limit of " +
         std::to_string(cells_limit) + " cells (--cells N writes more)";
}

}  // namespace relalg

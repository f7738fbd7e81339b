// Moving rows from registered tables into a table that an operator builds: the loops that union,
// project and the views of filters, minus and rename share.
#pragma once

#include <memory>
#include <span>

#include "relation/table.h"

namespace relalg {

// An empty table with the attributes of `model`, without column stores yet, lent the text lent to
// the table that stores model's values.
std::unique_ptr<table> empty_like(const table& model);

// The stored_row numbers of every row of `t`, in row order.
row_ids stored_rows_of(const table& t);

// Adds, for each row of `source`, the text forms of its values at `columns` (one position per
// attribute of `result`) as a row of `result`, as addline would (row_inserter).
void add_rows_of(table& result, const table& source, std::span<const int> columns);

}  // namespace relalg

// The results of two queries over the same tables, side by side, with the rows that only one of
// them holds marked and listed first.
#pragma once

#include <ostream>

#include "trace/html_tables.h"

namespace relalg {

// Writes the comparison of table `first` of the run that `first_tables` shows with table `second`
// of the run that `second_tables` shows (-1 for a run that failed). Rows are compared as their
// value texts, as the tables' duplicate test compares them.
void write_result_comparison(std::ostream& out, html_tables& first_tables, int first,
                             html_tables& second_tables, int second);

}  // namespace relalg

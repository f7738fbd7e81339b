// Where shrinking a database on which two queries differ starts: the rows that matter, found
// from a row that one result has and the other lacks.
#pragma once

#include "check/check_database.h"
#include "check/query_pair.h"
#include "check/shrink.h"

namespace relalg {

// No rows when `differ` holds on those (other attribute types); else the rows of `db` that hold a
// value of a witness row of `outcome` (a row in one result only), or those and the rows that
// share a value with them: the first on which `differ` holds, while they are fewer than half the
// rows; else all rows.
row_choice start_rows(const check_database& db, const differs& differ, const pair_outcome& outcome);

}  // namespace relalg

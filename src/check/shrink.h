// Shrinking a database on which two queries differ to a counterexample with as few rows as can be
// found, and proving, when the subsets to check are few enough, that none has fewer.
#pragma once

#include "check_database.h"
#include "query_pair.h"

namespace relalg {

struct shrink_limits {
  // The most evaluations spent on proving that no smaller counterexample exists.
  long proof_evaluations = 20000;
};

struct counterexample {
  row_choice rows;  // row numbers of the database shrunk
  // True when every choice of fewer rows was checked: no counterexample is smaller.
  bool smallest = false;
  // Every choice of fewer rows than this was checked and shows no difference.
  int lower_bound = 0;
};

// The rows of `db`, on which the results of `pair` differ as `outcome` shows, shrunk to a
// counterexample. It starts from the rows that hold a value of a row found in one result only
// (or those and the rows sharing a value with them), when the results differ on those; chunks of
// rows, then single rows, are dropped while the results still differ, which leaves a set from
// which no single row can go. The choices of fewer rows of the whole database are then checked
// by increasing size, within the limit, since dropping one row at a time can miss a smaller set
// (minus and NOT make a result shrink as tables grow).
counterexample shrink(const check_database& db, const query_pair& pair, const pair_outcome& outcome,
                      const shrink_limits& limits);

}  // namespace relalg

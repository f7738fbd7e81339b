// Shrinking a database on which two queries differ to a counterexample with as few rows as can be
// found, and proving, when the subsets to check are few enough, that none has fewer.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "check/check_database.h"

namespace relalg {

struct shrink_limits {
  // The most evaluations spent on dropping rows.
  long dropping_evaluations = 20000;
  // The most evaluations spent on proving that no smaller counterexample exists, and the most
  // choices of rows looked at for it.
  long proof_evaluations = 20000;
  long proof_choices = 4000000;
  // No evaluation starts after this.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct counterexample {
  row_choice rows;  // row numbers of the database shrunk
  // True when every choice of fewer rows was checked: no counterexample is smaller.
  bool smallest = false;
  // Every choice of fewer rows than this was checked and shows no difference.
  int lower_bound = 0;
  // True when dropping rows stopped at a limit: a row might still be dropped.
  bool cut = false;
};

// Which choices of rows tell the queries apart.
using differs = std::function<bool(const row_choice&)>;
// A key of a choice of rows: two choices with one key both tell the queries apart or neither
// does. Without it, every choice is evaluated.
using shape_of = std::function<std::string(const row_choice&)>;
// The largest part of a choice of rows that keeps the declared foreign keys; without it, every
// choice keeps them.
using kept_part = std::function<row_choice(const row_choice&)>;

// Shrinks `start`, a choice of the rows 0 to `count` - 1 on which `differ` holds, to a
// counterexample: chunks of rows, then single rows, are dropped while it still holds, which
// leaves a set from which no single row can go (unless the limits stop it first: `cut`). The
// choices of fewer rows of all `count` are then checked by increasing size, one of each shape,
// within the limits, since dropping one row at a time can miss a smaller set (minus and NOT make a
// result shrink as tables grow). With `keep`, only choices that keep the foreign keys are tried:
// dropping a row drops the rows that refer to it, and the proof skips the choices that do not keep
// them.
counterexample shrink(int count, row_choice start, const differs& differ,
                      const shrink_limits& limits, const shape_of& shape = {},
                      const kept_part& keep = {});

}  // namespace relalg

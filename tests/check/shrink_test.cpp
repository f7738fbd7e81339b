// Shrinking to a counterexample, over made-up predicates where the smallest set is known: a set
// from which no row can be dropped need not be the smallest, and the proof has a limit.
#include "check/shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using relalg::row_choice;

bool holds_all(const row_choice& rows, const row_choice& needed) {
  return std::all_of(needed.begin(), needed.end(), [&](int row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  });
}

struct shrink_case {
  const char* what;
  int count;
  relalg::differs differ;
  long limit;
  relalg::shape_of shape;
  row_choice rows;
  bool smallest;
  int lower_bound;
};

class Shrink : public testing::TestWithParam<shrink_case> {};

TEST_P(Shrink, FindsTheSmallestWithinTheLimit) {
  const shrink_case& c = GetParam();
  row_choice all(static_cast<size_t>(c.count));
  for (int i = 0; i < c.count; ++i) all[i] = i;
  ASSERT_TRUE(c.differ(all));
  relalg::shrink_limits limits;
  limits.proof_evaluations = c.limit;
  const relalg::counterexample found = relalg::shrink(c.count, all, c.differ, limits, c.shape);
  EXPECT_EQ(found.rows, c.rows) << c.what;
  EXPECT_EQ(found.smallest, c.smallest) << c.what;
  EXPECT_EQ(found.lower_bound, c.lower_bound) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shrink,
    testing::Values(
        shrink_case{
            "no rows needed", 10, [](const row_choice&) { return true; }, 100, {}, {}, true, 0},
        shrink_case{"two rows, the rest dropped",
                    40,
                    [](const row_choice& rows) {
                      return holds_all(rows, {7, 30});
                    },
                    1000,
                    {},
                    {7, 30},
                    true,
                    2},
        // Rows 3 and 4 together differ, and row 8 alone does, but not beside 9: dropping one
        // row at a time from all ends at {3, 4}; the proof finds {8}.
        shrink_case{"not monotone: one row alone differs",
                    10,
                    [](const row_choice& rows) {
                      return holds_all(rows, {3, 4}) || rows == row_choice{8};
                    },
                    1000,
                    {},
                    {8},
                    true,
                    1},
        // Proving three rows smallest over 200 needs all 19,900 pairs: beyond the limit, the
        // sizes 0 and 1 are proven.
        shrink_case{"beyond the limit",
                    200,
                    [](const row_choice& rows) {
                      return holds_all(rows, {1, 5, 8});
                    },
                    1000,
                    {},
                    {1, 5, 8},
                    false,
                    2},
        // With shapes that tell only which rows are below 10, few choices of each size are
        // evaluated, and the proof fits the limit.
        shrink_case{"shapes within the limit",
                    200,
                    [](const row_choice& rows) {
                      return holds_all(rows, {1, 5, 8});
                    },
                    1000,
                    [](const row_choice& rows) {
                      std::string shape;
                      for (int row : rows) shape += row < 10 ? std::to_string(row) : "h";
                      return shape;
                    },
                    {1, 5, 8},
                    true,
                    3}),
    [](const testing::TestParamInfo<shrink_case>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// Dropping rows one by one from 2,000 costs thousands of evaluations: a limit stops it with rows
// that still differ, called neither smallest nor done; so does a deadline that has passed.
TEST(Shrink, DroppingRowsStopsAtItsLimits) {
  const relalg::differs differ = [](const row_choice& rows) {
    return holds_all(rows, {1500, 1999});
  };
  row_choice all(2000);
  for (int i = 0; i < 2000; ++i) all[i] = i;
  relalg::shrink_limits few;
  few.dropping_evaluations = 5;
  relalg::shrink_limits late;
  late.deadline = std::chrono::steady_clock::now();
  for (const relalg::shrink_limits& limits : {few, late}) {
    const relalg::counterexample found = relalg::shrink(2000, all, differ, limits);
    EXPECT_TRUE(found.cut);
    EXPECT_FALSE(found.smallest);
    EXPECT_TRUE(differ(found.rows));
    EXPECT_GT(found.rows.size(), 2u);
  }
  const relalg::counterexample done = relalg::shrink(2000, all, differ, {});
  EXPECT_FALSE(done.cut);
  EXPECT_EQ(done.rows, (row_choice{1500, 1999}));
}

}  // namespace

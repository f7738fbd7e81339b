// Grading one answer through the library: a table of answers over one database with their
// verdicts and reasons, the order of attributes found, and the same verdicts run after run.
#include "check/query_pair.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "check/given_databases.h"
#include "check/grading.h"

namespace {

// R has one row on each side of the reference's condition, a < 5, but none above 5, and S has no
// rows. Some wrong answers therefore agree with the reference here and are caught only on
// generated databases.
constexpr char k_input[] =
    "project(select(R, LT(a, 5)), a, b)\n"
    "\n"
    "R(a int, b char(5))\n"
    "1, x\n"
    "5, y\n"
    "\n"
    "S(a int, b char(5))\n";

// The reference's database of k_input with the reference's result over it.
std::vector<relalg::given_database> given() {
  // The helper returns a value, so it cannot use the ASSERT macros, which need a void function;
  // the collected messages are printed if loading fails.
  std::ostringstream err;
  auto loaded = relalg::load_database(k_input, "input.txt", err);
  EXPECT_TRUE(loaded) << err.str();
  auto databases =
      relalg::with_reference({*loaded}, "project(select(R, LT(a, 5)), a, b)", "input.txt", err);
  EXPECT_TRUE(databases) << err.str();
  return *databases;
}

struct answer_case {
  const char* query;
  relalg::verdict kind;
  const char* reason;
};

TEST(Grading, VerdictsAndReasons) {
  const auto databases = given();
  relalg::grading_options options;
  options.search.databases = 300;
  // LTE also keeps the row 5, y, so input.txt already tells it apart. NEQ gives the same rows as
  // LT there and needs a row with a above 5. The union runs while S is empty and fails once S has
  // a row, since project(S, b) has one attribute against two. The expected texts hold the number
  // of the database found, 78, so a change in what is generated can change them.
  const answer_case answers[] = {
      {"select(R, LT(a, 5))", relalg::verdict::right,
       "same results on 1 database given and 301 generated"},
      {"project(select(R, LT(a, 5)), b, a)", relalg::verdict::columns,
       "same rows with the attributes in another order: (b, a) where the reference has (a, b); "
       "same results on 1 database given and 301 generated"},
      {"rename(select(R, LT(a, 5)), T(c, d))", relalg::verdict::names,
       "same rows, other attribute names: (c, d) where the reference has (a, b); same results on 1 "
       "database given and 301 generated"},
      {"select(R, LTE(a, 5))", relalg::verdict::wrong,
       "the results differ on 1 row of input.txt (smallest): 0 rows missing, 1 row too many"},
      {"select(R, NEQ(a, 5))", relalg::verdict::wrong,
       "the results differ on 1 row of generated database 78 (smallest): 0 rows missing, 1 row "
       "too many"},
      {"union(select(R, LT(a, 5)), project(S, b))", relalg::verdict::error,
       "the query fails on 1 row of generated database 78 (smallest), though it runs on fewer "
       "rows"},
      {"select(Q, LT(a, 5))", relalg::verdict::error, "the query fails on input.txt"},
  };
  for (const answer_case& c : answers) {
    const relalg::graded_answer graded =
        relalg::grade(databases, "project(select(R, LT(a, 5)), a, b)", "a.txt", c.query, options);
    // Comparing the names of the verdicts makes a failure print words instead of enum values.
    EXPECT_EQ(relalg::verdict_name(graded.kind), std::string(relalg::verdict_name(c.kind)))
        << c.query << ": " << graded.reason;
    EXPECT_EQ(graded.reason, c.reason) << c.query;
  }
}

TEST(Grading, AWarningFailsTheAnswerAndKeepsTheVerdictOnTheRows) {
  const auto databases = given();
  relalg::grading_options options;
  options.search.databases = 50;
  options.warnings_fail = true;
  // Both conditions keep just the row 1, x, as the reference does; the stray operand 7 brings the
  // warning. The verdict is wrong all the same, while the reason still says that the rows are
  // right.
  const relalg::graded_answer right =
      relalg::grade(databases, "project(select(R, LT(a, 5)), a, b)", "a.txt",
                    "select(R, AND(LT(a, 5), LT(a, 9), 7))", options);
  EXPECT_EQ(right.kind, relalg::verdict::wrong);
  EXPECT_NE(right.reason.find("(the rows are right: same results on"), std::string::npos)
      << right.reason;
  // LTE lets the row 5, y through, since 5 is also below 9. The rows differ this time, so the
  // warning is added to the reason and does not replace the counterexample.
  const relalg::graded_answer wrong =
      relalg::grade(databases, "project(select(R, LT(a, 5)), a, b)", "a.txt",
                    "select(R, AND(LTE(a, 5), LT(a, 9), 7))", options);
  EXPECT_EQ(wrong.kind, relalg::verdict::wrong);
  EXPECT_TRUE(wrong.difference) << "the counterexample stays";
  EXPECT_NE(wrong.reason.find("; also a warning: "), std::string::npos) << wrong.reason;
}

TEST(Grading, ASearchCutByTimeIsUndecidedNeverRight) {
  const auto databases = given();
  relalg::grading_options options;
  // Far more databases than 0.05 seconds allow, so the time limit ends the search and not the
  // count.
  options.search.databases = 1000000000;
  options.seconds = 0.05;
  const relalg::graded_answer graded = relalg::grade(
      databases, "project(select(R, LT(a, 5)), a, b)", "a.txt", "select(R, LT(a, 5))", options);
  EXPECT_EQ(graded.kind, relalg::verdict::undecided);
  // Only the start of the reason is compared, because how far the search gets depends on the speed
  // of the machine.
  EXPECT_EQ(graded.reason.find("the search was cut by its time limit after "), 0u) << graded.reason;
}

// Every attribute gets the same name, "x", so an order can be found only from types and values.
// The names are counted from types before it is moved from.
relalg::query_result result_of(std::vector<std::string> types,
                               std::vector<std::vector<std::string>> rows) {
  relalg::query_result result;
  result.ok = true;
  result.attribute_names.assign(types.size(), "x");
  result.attribute_types = std::move(types);
  for (const auto& row : rows) result.add_row({row.begin(), row.end()});
  return result;
}

// The result gives, for each attribute of the reference, its position in the answer. In the first
// case 1, 2, x stand at positions 1, 2 and 0 of x, 1, 2, hence {1, 2, 0}; the opposite mapping
// would be {2, 0, 1}.
TEST(ColumnOrder, FindsTheOrderThatGivesTheRows) {
  const auto reference = result_of({"int", "int", "5"}, {{"1", "2", "x"}, {"3", "4", "y"}});
  EXPECT_EQ(relalg::column_order(
                reference, result_of({"5", "int", "int"}, {{"x", "1", "2"}, {"y", "3", "4"}})),
            (std::vector<int>{1, 2, 0}));
  // Same values in each column, but not in the same rows.
  EXPECT_FALSE(relalg::column_order(
      reference, result_of({"int", "int", "5"}, {{"2", "1", "y"}, {"4", "3", "x"}})));
  // The order as it is is no other order.
  EXPECT_FALSE(relalg::column_order(reference, reference));
  // With two attributes against three, no reordering can match.
  EXPECT_FALSE(relalg::column_order(reference, result_of({"int", "5"}, {{"1", "x"}})));
}

}  // namespace

// Choices of rows with one shape must all tell two queries apart or none must: checked over every
// choice of up to three rows of small databases, for query pairs that compare values with each
// other, with operands and through union and minus.
#include "check/choice_shapes.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "check/query_constants.h"
#include "check/query_pair.h"
#include "check/value_conversions.h"

namespace {

using relalg::row_choice;

// Fills two small tables from a seed, runs a pair of queries on each choice of at most three rows,
// and files the outcome under the key that choice_shapes gives the choice. Operands and the
// narrowest cut have to come from both queries, as the shapes are built from them before any key
// is asked for. The first choice with a key sets the outcome that later ones must match, so a
// shape that misses something a query can see shows up as a conflict. A separate test covers
// databases for which shapes are not usable.
relalg::check_database small_database(unsigned seed) {
  const std::vector<std::string> ints = {"0", "1", "2", "3", "5"};
  // "2" and "02" are one number but two texts, so the rows can tell a comparison by value from one
  // by bytes.
  const std::vector<std::string> chars = {"x", "y", "2", "02", ""};
  relalg::check_database db{
      "db", {{"R", {"a", "b"}, {"int", "2"}, {}}, {"S", {"c", "d"}, {"int", "2"}, {}}}};
  std::mt19937 random(seed);
  for (relalg::check_table& t : db.tables) {
    for (int i = 0; i < 4; ++i) {
      t.rows.push_back({ints[random() % ints.size()], chars[random() % chars.size()]});
    }
  }
  return db;
}

// Every choice of up to `most` of the rows 0 to count - 1.
std::vector<row_choice> small_choices(int count, int most) {
  std::vector<row_choice> all = {{}};
  // The list grows while it is walked, hence the index: push_back may move the elements and would
  // invalidate an iterator or a reference to all[i].
  for (size_t i = 0; i < all.size(); ++i) {
    if (static_cast<int>(all[i].size()) == most) continue;
    // Only rows after the last one are added, so each set appears once, in ascending order. With
    // count 3 and most 2 the result is {}, {0}, {1}, {2}, {0,1}, {0,2}, {1,2}.
    for (int next = all[i].empty() ? 0 : all[i].back() + 1; next < count; ++next) {
      row_choice longer = all[i];
      longer.push_back(next);
      all.push_back(longer);
    }
  }
  return all;
}

class ChoiceShapes : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ChoiceShapes, OneShapeOneOutcome) {
  const auto [reference, answer] = GetParam();
  const relalg::query_pair pair(reference, answer);
  bool complete = true;
  std::vector<std::string> operands = relalg::comparison_operands(reference, complete);
  for (const std::string& operand : relalg::comparison_operands(answer, complete)) {
    operands.push_back(operand);
  }
  ASSERT_TRUE(complete);
  size_t merged = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const relalg::check_database db = small_database(seed);
    const relalg::choice_shapes shapes(db, operands,
                                       relalg::narrowest_cut(db, {reference, answer}));
    ASSERT_TRUE(shapes.usable());
    // Made anew for each database, since outcomes are compared only between choices from the same
    // one.
    std::map<std::string, std::pair<bool, row_choice>> outcome_of;
    for (const row_choice& choice : small_choices(db.row_count(), 3)) {
      const bool differ = pair.differ(db, choice);
      // try_emplace leaves an existing entry alone, so the first outcome stays the one to compare
      // with.
      const auto [entry, added] = outcome_of.try_emplace(shapes.key(choice), differ, choice);
      merged += added ? 0 : 1;
      ASSERT_EQ(entry->second.first, differ)
          << "seed " << seed << ": rows " << testing::PrintToString(choice) << " and "
          << testing::PrintToString(entry->second.second) << " have one shape";
    }
  }
  // Without a shared key each outcome would only have been compared with itself, and the test
  // would prove nothing.
  EXPECT_GT(merged, 0u) << "no two choices shared a shape";
}

// Several pairs part only at a boundary: LT(a, 2) and LTE(a, 2) disagree just on rows where a is
// 2, so a shape has to keep "equal" apart from "less".
INSTANTIATE_TEST_SUITE_P(
    Pairs, ChoiceShapes,
    testing::Values(
        std::pair{"select(R, LT(a, 2))", "select(R, LTE(a, 2))"},
        std::pair{"select(R, EQ(b, 02))", "select(R, EQ(b, 2))"},
        std::pair{"select(R, LT(b, 2))", "select(R, NOT(GTE(b, 2)))"},
        std::pair{"select(product(R, S), LT(a, c))", "select(product(R, S), LTE(a, c))"},
        std::pair{"select(product(R, S), LT(a, c))", "product(R, S)"},
        std::pair{"select(product(R, S), NEQ(b, d))", "product(R, S)"},
        std::pair{"select(product(R, S), EQ(b, d))", "select(product(R, S), EQ(a, c))"},
        std::pair{"minus(R, S)", "minus(S, R)"},
        std::pair{"union(project(R, b), project(S, c))", "union(project(S, d), project(R, a))"},
        std::pair{"project(select(R, EQ(b, x)), a)", "minus(project(R, a), project(S, c))"}));

TEST(ChoiceShapes, NotUsableWhenUnionMayCutAValue) {
  relalg::check_database db{"db", {{"R", {"a"}, {"1"}, {{"x"}}}, {"S", {"a"}, {"3"}, {{"xyz"}}}}};
  EXPECT_TRUE(relalg::choice_shapes(db, {}, relalg::narrowest_cut(db, {"union(R, R)"})).usable());
  // R holds one character and S three, so a union of both may shorten "xyz"; R with itself has a
  // single width.
  EXPECT_FALSE(relalg::choice_shapes(db, {}, relalg::narrowest_cut(db, {"union(R, S)"})).usable());
}

}  // namespace

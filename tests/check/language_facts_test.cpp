// What the grader knows of the query language, checked against evaluation for every table
// function and condition keyword: which functions may cut a value to a char width (narrowest_cut),
// and where the constants of conditions stand (comparison_operands). A function or keyword added
// to the language without a case here fails the test, so the grader learns of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "api/relalg.h"
#include "check/query_constants.h"
#include "check/value_conversions.h"
#include "messages/language_names.h"

namespace {

// R(a char(`width`)) holding "1" and S(a int) holding 12.
relalg::check_database narrow_and_int(const std::string& width) {
  return {"db", {{"R", {"a"}, {width}, {{"1"}}}, {"S", {"a"}, {"int"}, {{"12"}}}}};
}

std::vector<std::string> rows_of(const relalg::check_database& db, std::string_view query) {
  relalg::loaded_tables tables(relalg::input_text(db, ""), "db");
  const relalg::query_result result = tables.evaluate(query);
  EXPECT_TRUE(result.ok) << query;
  std::vector<std::string> rows;
  for (size_t r = 0; r < result.row_count(); ++r) rows.emplace_back(result.row(r));
  return rows;
}

// A query that uses each table function over R and S.
const std::map<std::string_view, std::string_view> k_function_uses = {
    {"union", "union(R, S)"},
    {"minus", "minus(R, S)"},
    {"product", "product(R, rename(S, T(b)))"},
    {"project", "project(union(S, S), a)"},
    {"rename", "rename(R, T(b))"},
    {"select", "select(S, GT(a, 5))"},
};

TEST(LanguageFacts, TheGraderForeseesEveryCutOfAValue) {
  int cuts = 0;
  for (std::string_view function : relalg::k_table_functions) {
    ASSERT_TRUE(k_function_uses.contains(function)) << function << " has no case here";
    const std::string query(k_function_uses.at(function));
    // A cut shows as other rows than the same query gives when R's width takes every value.
    const relalg::check_database narrow = narrow_and_int("1");
    const bool cut = rows_of(narrow, query) != rows_of(narrow_and_int("5"), query);
    cuts += cut ? 1 : 0;
    // narrowest_cut may foresee a cut that does not come (minus compares values as texts), but
    // must foresee every one that does: the grader's shapes of rows rely on it.
    EXPECT_TRUE(!cut || relalg::narrowest_cut(narrow, {query}) == 1) << query;
  }
  EXPECT_GT(cuts, 0) << "no case cuts a value: the check above cannot fail";
}

// A condition that uses each keyword, and the operands of its comparisons.
const std::map<std::string_view, std::pair<std::string_view, std::vector<std::string>>>
    k_keyword_uses = {
        {"EQ", {"EQ(a, 7)", {"a", "7"}}},
        {"NEQ", {"NEQ(a, 7)", {"a", "7"}}},
        {"LT", {"LT(a, 7)", {"a", "7"}}},
        {"LTE", {"LTE(a, 7)", {"a", "7"}}},
        {"GT", {"GT(7, a)", {"7", "a"}}},
        {"GTE", {"GTE(a, 7)", {"a", "7"}}},
        {"AND", {"AND(GT(a, 1), LT(a, 9))", {"a", "1", "9"}}},
        {"OR", {"OR(EQ(a, 1), EQ(a, 9))", {"a", "1", "9"}}},
        {"NOT", {"NOT(EQ(a, 3))", {"a", "3"}}},
};

TEST(LanguageFacts, TheGraderReadsTheConstantsOfEveryCondition) {
  for (std::string_view keyword : relalg::k_condition_keywords) {
    ASSERT_TRUE(k_keyword_uses.contains(keyword)) << keyword << " has no case here";
    const auto& [condition, operands] = k_keyword_uses.at(keyword);
    const std::string query = "select(S, " + std::string(condition) + ")";
    bool complete = false;
    EXPECT_EQ(relalg::comparison_operands(query, complete), operands) << query;
    EXPECT_TRUE(complete) << query;
    rows_of(narrow_and_int("1"), query);  // the case is a query the evaluator takes
  }
}

}  // namespace

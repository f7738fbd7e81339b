// The parentheses of the query line and the parameters cut from a call's argument text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/param_cursor.h"
#include "query/paren_table.h"

using namespace relalg;

// Checks the table of matching parentheses and the cursor that uses it to cut a call's parameters
// one after another. Positions count from 0, columns from 1. Whether a text is part of the query
// depends on where its characters lie, not on what they say: the piece cut at offset 6 has column
// 7, while a literal "select" has column 0.
TEST(ParenTable, MatchesParenthesesOnce) {
  const std::string query = "union(select(R, EQ(a, 1)), S) x";
  const paren_table parens(query);
  EXPECT_EQ(parens.depth(), 3u);
  EXPECT_EQ(parens.closing_paren(query, 5), 28u);
  EXPECT_EQ(parens.closing_paren(query, 12), 24u);
  EXPECT_EQ(parens.closing_paren(query, 18), 23u);
  EXPECT_EQ(parens.unclosed_count(), 0u);
  EXPECT_EQ(parens.innermost_unclosed_call(), "");
  EXPECT_EQ(parens.column_of(std::string_view(query).substr(6, 6)), 7);
  EXPECT_EQ(parens.column_of("select"), 0) << "a text that is not a part of the query";
  // A text that is not the query is scanned.
  EXPECT_EQ(parens.closing_paren("f(a, (b)), c", 1), 8u);
  EXPECT_EQ(parens.closing_paren("f(a, (b)", 1), std::string_view::npos);
}

// Depth is the most parentheses open at once, so closed calls count as well: EQ makes it 3
// although only two calls stay open. A closing parenthesis without a partner closes nothing and
// becomes part of the name that follows, as in "a)".
TEST(ParenTable, UnclosedCallsAreCountedAndTheInnermostNamed) {
  const struct {
    const char* query;
    size_t unclosed;
    const char* innermost;
    size_t depth;
  } cases[] = {
      {"union(R, S", 1, "union", 1},
      {"union(R, select(S, EQ(a, 1)", 2, "select", 3},
      {"union(R, f(x), AND( g", 2, "AND", 2},
      {"a)(b", 1, "a)", 1},
      {"((", 2, "", 2},
  };
  for (const auto& c : cases) {
    const paren_table parens(c.query);
    EXPECT_EQ(parens.unclosed_count(), c.unclosed) << c.query;
    EXPECT_EQ(parens.innermost_unclosed_call(), c.innermost) << c.query;
    EXPECT_EQ(parens.depth(), c.depth) << c.query;
  }
}

TEST(ParamCursor, CutsParametersAtCommasOutsideParentheses) {
  const struct {
    const char* args;
    std::vector<std::string_view> parameters;  // until the list ends or the text runs out
  } cases[] = {
      {"R, S)", {"R", "S", ""}},
      {"union(R, S), T)", {"union(R, S)", "T", ""}},
      {"  R  ,S ) xyz", {"R", "S", ""}},
      {"R,,S)", {"R", "", "S", ""}},
      {")", {""}},
      {"R, S", {"R", "Syntax error :D"}},
      {"R(, S)", {"Syntax error :D"}},
  };
  for (const auto& c : cases) {
    const paren_table parens(c.args);
    param_cursor cursor(c.args, parens);
    for (std::string_view expected : c.parameters) {
      const std::string_view parameter = cursor.next();
      EXPECT_EQ(parameter, expected) << c.args;
      EXPECT_EQ(is_syntax_error(parameter), expected == "Syntax error :D") << c.args;
    }
    // An empty parameter alone does not mean the end, since "R,,S)" has one in the middle. The
    // cursor is at its end only once the closing parenthesis is reached, not when the text ran
    // out.
    EXPECT_EQ(cursor.at_end(), c.parameters.back().empty()) << c.args;
  }
  // The error is told by identity, so a parameter that happens to spell these words is not
  // mistaken for one.
  EXPECT_FALSE(is_syntax_error(std::string("Syntax error :D"))) << "a copy of the letters";
}

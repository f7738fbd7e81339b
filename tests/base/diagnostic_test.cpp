// Diagnostics as one line, the query line with its caret, and the counts of warnings not shown.
#include "base/diagnostic.h"

#include <gtest/gtest.h>

#include <string>

using namespace relalg;

// Checks how a fault becomes text and how a log of faults is kept. A diagnostic is given as its
// message, line, byte column and warning flag; format_diagnostic turns it into one line and
// query_context draws the query with a caret. Columns count from 1 in bytes, and a column or line
// of 0 leaves that part out of the text. The log tests add warnings and errors to a log of their
// own, then read back all() and, for warnings beyond the limit, summaries().
TEST(Diagnostic, OneLineNamesFileLineAndCharacterColumn) {
  const std::string query = "select(\xC3\xA9t\xC3\xA9, EQ(a, 1))";
  EXPECT_EQ(format_diagnostic({"no table", 1, 8}, "in.txt", query), "relalg: in.txt:1:8: no table");
  // Byte column 14 is the 12th character: each é is two bytes.
  EXPECT_EQ(format_diagnostic({"x", 1, 14}, "in.txt", query), "relalg: in.txt:1:12: x");
  EXPECT_EQ(format_diagnostic({"row", 5, 0, true}, "in.txt", query),
            "relalg: in.txt:5: warning: row");
  EXPECT_EQ(format_diagnostic({"whole", 0, 0}, "in.txt", query), "relalg: in.txt: whole");
}

TEST(Diagnostic, CaretStandsUnderTheCharacterAndLongLinesAreCut) {
  // At most 70 characters are shown before the caret's and 70 from it on, with dots for what is
  // cut. At column 71 exactly 70 precede X and nothing is cut; at column 72 one goes, and the
  // three dots move the caret to 73 blanks.
  const struct {
    std::string query;
    int byte_column;
    std::string context;
  } cases[] = {
      {"union(R, S)", 1, "union(R, S)\n^\n"},
      {"union(R, S)", 7, "union(R, S)\n      ^\n"},
      {"union(R, S)", 12, "union(R, S)\n           ^\n"},  // just past the end
      {"\xC3\xA9\tR", 4, "\xC3\xA9 R\n  ^\n"},             // é and a tab, each one column
      // Controls are escaped, wider than what they show: the caret moves with them.
      {"union(\x1B]2;\x07\xE2\x80\xAE, X)", 17,
       "union(\\x1B]2;\\x07\\u202E, X)\n" + std::string(25, ' ') + "^\n"},
      {std::string(100, 'a') + "X" + std::string(100, 'b'), 101,
       "..." + std::string(70, 'a') + "X" + std::string(69, 'b') + "...\n" + std::string(73, ' ') +
           "^\n"},
      {std::string(70, 'a') + "X", 71, std::string(70, 'a') + "X\n" + std::string(70, ' ') + "^\n"},
      {std::string(71, 'a') + "X", 72,
       "..." + std::string(70, 'a') + "X\n" + std::string(73, ' ') + "^\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(query_context(c.query, c.byte_column), c.context) << c.query << " " << c.byte_column;
  }
}

TEST(Diagnostic, LogKeepsTenWarningsOfAKindAndCountsTheRest) {
  diagnostic_log log;
  for (int line = 1; line <= 12345; ++line) {
    log.warn(warning_kind::extra_values, line, 0, [] { return std::string("extra"); });
  }
  log.warn(warning_kind::cut_value, 2, 0, [] { return std::string("cut"); });
  log.error({"fault", 3});
  EXPECT_TRUE(log.has_errors());
  // Ten extra-value warnings stay, plus the cut value and the error. The other 12,345 - 10 =
  // 12,335 are only counted, and a kind that stays within the limit gets no summary.
  EXPECT_EQ(log.all().size(), diagnostic_log::k_shown_per_kind + 2);
  ASSERT_EQ(log.summaries().size(), 1u);
  EXPECT_EQ(log.summaries()[0].message, "and 12,335 more rows with too many values");
}

TEST(Diagnostic, LogKeepsFaultsInTheOrderOfTheirPlaces) {
  diagnostic_log log;
  log.warn(warning_kind::extra_values, 5, 0, [] { return std::string("line 5"); });
  log.error({"query", 1, 17});
  log.warn(warning_kind::cut_value, 1, 3, [] { return std::string("column 3"); });
  log.error({"no place"});
  log.error({"line 2", 2});
  log.error({"also line 2", 2});
  std::vector<std::string> order;
  for (const diagnostic& fault : log.all()) order.push_back(fault.message);
  // Faults sort by line, then column; those at the same place keep the order they were logged in,
  // and one without a line comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"column 3", "query", "line 2", "also line 2", "line 5",
                                             "no place"}));
}

TEST(Diagnostic, ACauseStandsOnceForTheErrorsItCauses) {
  diagnostic_log log;
  log.set_cause({"line 1 is empty", 1}, {{1, 3}, {9, 9}});
  log.warn(warning_kind::extra_values, 2, 0, [] { return std::string("dropped"); });
  EXPECT_TRUE(log.all().empty());
  log.error({"row with no table", 2});
  log.error({"row with no table", 3});
  log.error({"bad header", 9});
  log.error({"elsewhere", 5});
  log.error({"query", 1, 4});
  EXPECT_TRUE(log.has_errors());
  ASSERT_EQ(log.all().size(), 2u);
  EXPECT_EQ(log.all()[0].message, "line 1 is empty");
  EXPECT_FALSE(log.all()[0].is_warning);
  EXPECT_EQ(log.all()[1].message, "elsewhere");
}

// The run driver: a query over a table named by the syntax-error text, an empty query line, and
// the faults of the input reported in file order in place of the result. (The evaluator's own
// tests: tests/query/.)
#include "run/parser.h"

#include <gtest/gtest.h>

#include "run_fixtures.h"

using namespace relalg;

namespace {

TEST(Evaluation, ASyntaxErrorTextNamesATableOfThatName) {
  const run_result run = run_input("union(R, S\n\nSyntax error :D(a int)\n3\n\nR(a int)\n1\n");
  EXPECT_EQ(run.diagnostics, std::vector<std::string>{});
  EXPECT_EQ(run.output,
            "union(R, S\r\n\r\nSyntax error :D(a int)\r\n3\r\n\r\nR(a int)\r\n1\r\n\r\n"
            "(a int)\r\n1\r\n3\r\n\r\n");
}

// The evaluator's error about an empty query gives way to the input reader's about line 1.
TEST(RunDriver, AnEmptyQueryLineIsReportedAsLineOne) {
  const run_result run = run_input("\n\nR(a int)\n1\n");
  EXPECT_EQ(run.diagnostics,
            std::vector<std::string>{
                "relalg: in.txt:1: line 1 is empty, but it must hold the query, with a blank line "
                "after it: write it there, as in project(R, a)"});
}

TEST(RunDriver, InputFaultsAreAllReportedInFileOrder) {
  const run_result run = run_input(
      "R\n"
      "stray\n"
      "\n"
      "R()\n"
      "1\n"
      "\n"
      "S(a int, b)\n"
      "\n"
      "T(a int, b int)\n"
      "1\n"
      "1, 2\n");
  EXPECT_EQ(run.diagnostics,
            (std::vector<std::string>{
                "relalg: in.txt:2: a row with no table: a table starts with a header line after "
                "a blank line",
                "relalg: in.txt:4: header line \"R()\" declares no attributes",
                "relalg: in.txt:7: attribute declaration \"b\" needs a name, a space and a type, "
                "as in \"a int\"",
                "relalg: in.txt:10: the row has 1 value, but table \"T\" has 2 attributes",
            }));
  const std::string echo =
      "R\r\nstray\r\n\r\nR()\r\n1\r\n\r\nS(a int, b)\r\n\r\nT(a int, b int)\r\n1\r\n1, 2\r\n";
  std::string expected = echo + "\r\n";
  for (const std::string& line : run.diagnostics) expected += line + "\r\n";
  EXPECT_EQ(run.output, expected + "\r\n");
}

}  // namespace

// The library's interface: whole runs, and queries over tables loaded once.
#include "api/relalg.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr std::string_view k_input =
    "ignored(R)\n\nR(a int, b char(5))\n1, x\n5, y\n2, z\n\nS(a int, b char(5))\n2, z\n7, w\n";

}  // namespace

TEST(LoadedTables, EachQuerySeesOnlyTheInputTables) {
  relalg::loaded_tables tables(k_input, "in.txt");
  EXPECT_FALSE(tables.load_diagnostics().has_errors());
  EXPECT_EQ(tables.query_line(), "ignored(R)");
  ASSERT_EQ(tables.table_count(), 2);
  // Index 2 names the first derived table: the same one on every evaluation.
  for (int round = 0; round < 2; ++round) {
    const relalg::query_result result = tables.evaluate("union(2, select(R, EQ(a, 1)))");
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.row_count(), 1u);
    EXPECT_EQ(result.values(0), (std::vector<std::string>{"1", "x"}));
    EXPECT_EQ(result.printed(), "(a int, b char(5))\n1,x\n");
    EXPECT_EQ(tables.table_count(), 2);
  }
  const relalg::query_result renamed = tables.evaluate("rename(S, T(c, d))");
  EXPECT_EQ(renamed.attribute_names, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(renamed.attribute_types, (std::vector<std::string>{"int", "5"}));
  EXPECT_FALSE(tables.evaluate("T").ok) << "a renamed table is gone with its query";
}

// A result keeps its rows once, as printed, and still gives each value exactly, also one that
// begins with the comma that a data line's first value may hold.
TEST(LoadedTables, AResultGivesItsRowsAsPrintedAndItsValues) {
  relalg::loaded_tables tables("q\n\nR(a char(5), b char(5))\n,x, y\n , \n", "in.txt");
  const relalg::query_result result = tables.evaluate("project(R, b, a)");
  ASSERT_EQ(result.row_count(), 2u);
  EXPECT_EQ(result.row(0), "y,,x");
  EXPECT_EQ(result.values(0), (std::vector<std::string>{"y", ",x"}));
  EXPECT_EQ(result.row(1), ",");
  EXPECT_EQ(result.values(1), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(result.printed(), "(b char(5), a char(5))\ny,,x\n,\n");
}

TEST(LoadedTables, AFailingQueryGivesItsDiagnosticsAsRelalgPrintsThem) {
  relalg::loaded_tables tables(k_input, "in.txt");
  const relalg::query_result result = tables.evaluate("project(R, c)");
  EXPECT_FALSE(result.ok);
  std::ostringstream err;
  relalg::loaded_tables::print_diagnostics(err, result.diagnostics, "answer.txt", "project(R, c)");
  EXPECT_EQ(err.str(),
            "relalg: answer.txt:1:12: project: no attribute \"c\" in (a int, b char(5))\n"
            "project(R, c)\n"
            "           ^\n");
}

TEST(FileRun, RunsAsRelalgDoes) {
  std::ostringstream out;
  const relalg::file_run run("R\n\nR(a int)\n1\n", out, "in.txt");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(out.str(), "R\r\n\r\nR(a int)\r\n1\r\n\r\nR(a int)\r\n1\r\n\r\n");
  std::ostringstream failed_out;
  const relalg::file_run failed("Q\n\nR(a int)\n", failed_out, "in.txt");
  EXPECT_EQ(failed.status(), 2);
  EXPECT_EQ(failed.result(), nullptr);
}

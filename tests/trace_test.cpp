// The trace sees exactly the registry of the evaluator: every table, in index order, with the
// call that registered it and the tables its operator read.
#include <gtest/gtest.h>

#include <sstream>

#include "parser.h"
#include "trace_json.h"
#include "trace_recorder.h"

namespace {

const std::string k_tables =
    "\n\nR(a int, b char(5))\n1, x\n5, y\n2, z\n\nS(a int, b char(5))\n2, z\n";

TEST(Trace, RecordsEveryRegisteredTableWithItsOperands) {
  const char* queries[] = {
      "union(2, select(R, NOT(EQ(a, 1))))",
      "select(R, AND(GT(a, 1), OR(LT(a, 5), S)))",
      "product(project(R, b), rename(S, T(c, d)))",
      "union(minus(R, S), Nope)",
  };
  for (const char* query : queries) {
    trace_recorder trace;
    std::ostringstream out;
    const Parser parser(query + k_tables, out, "in.txt", &trace);
    ASSERT_EQ(trace.tables().size(), static_cast<size_t>(parser.getnumoftables())) << query;
    for (const traced_table& entry : trace.tables()) {
      EXPECT_EQ(entry.registered, parser.Database::gettable(entry.index)) << query;
      EXPECT_EQ(entry.line == 0, entry.index >= 2) << query;
      for (int operand : entry.operands) EXPECT_LT(operand, entry.index) << query;
    }
  }
}

TEST(Trace, JsonStringsAreValidUtf8) {
  EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(json_string("\t\x01"), "\"\\u0009\\u0001\"");
  EXPECT_EQ(json_string("\xC3\xA9\xFF\xC3"), "\"\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace

// The trace sees exactly the registry of the evaluator: every table, in index order, with the
// call that registered it and the tables its operator read.
#include <gtest/gtest.h>

#include <sstream>

#include "large_stack.h"
#include "parser.h"
#include "trace_json.h"
#include "trace_recorder.h"
#include "trace_text.h"

using namespace relalg;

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

// A query nested as deep as allowed, and one nested deeper, make traces that grow with the
// number of calls, not with its square.
TEST(Trace, DeepQueriesMakeTracesOfLinearSize) {
  for (const int depth : {evaluator::k_max_depth, 5 * evaluator::k_max_depth}) {
    std::string query;
    for (int i = 0; i < depth; ++i) query += "union(";
    query += "R";
    for (int i = 0; i < depth; ++i) query += ", R)";
    trace_recorder trace;
    std::ostringstream out;
    const Parser parser(query + k_tables, out, "in.txt", &trace);
    std::ostringstream text;
    std::ostringstream json;
    run_on_large_stack(size_t{64} << 20, [&] {
      write_text_trace(text, trace, parser.getexpression(), -1, {0, false});
      write_json_trace(json, trace, "in.txt", parser.getexpression(), -1, parser.getdiagnostics(),
                       {0});
    });
    const size_t calls = static_cast<size_t>(evaluator::k_max_depth);
    EXPECT_LT(text.str().size(), 400 * calls) << depth;
    EXPECT_LT(json.str().size(), 400 * calls) << depth;
    EXPECT_EQ(parser.getdiagnostics().has_errors(), depth > evaluator::k_max_depth);
  }
}

// JSON texts are valid UTF-8 and safe to show, and keep every byte of a text that is not UTF-8.
TEST(Trace, JsonTextsAreSafeAndKeepTheirBytes) {
  EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(json_string("\t\x1b\x7f\xc2\x9b\xe2\x80\xae\xc3\xa9"),
            "\"\\u0009\\u001B\\u007F\\u009B\\u202E\xc3\xa9\"");
  EXPECT_EQ(json_text("\xC3\xA9\x1b"), "\"\xC3\xA9\\u001B\"");
  EXPECT_EQ(json_text("\xC3\xA9\xFF\xC3"),
            "{\"text\": \"\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD\", \"bytes\": \"c3a9ffc3\"}");
  EXPECT_EQ(json_text("\xFE"), "{\"text\": \"\xEF\xBF\xBD\", \"bytes\": \"fe\"}");
}

}  // namespace

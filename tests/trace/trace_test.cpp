// The trace sees exactly the registry of the evaluator: every table, in index order, with the
// call that registered it and the tables its operator read.
#include <gtest/gtest.h>

#include <sstream>

#include "run/parser.h"
#include "sized_stack.h"
#include "trace/cell_budget.h"
#include "trace/trace_html.h"
#include "trace/trace_json.h"
#include "trace/trace_recorder.h"
#include "trace/trace_text.h"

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
    const std::string input = query + k_tables;  // the tables refer to it
    const Parser parser(input, out, "in.txt", &trace);
    ASSERT_EQ(trace.tables().size(), static_cast<size_t>(parser.getnumoftables())) << query;
    for (const traced_table& entry : trace.tables()) {
      EXPECT_EQ(entry.registered, parser.Database::gettable(entry.index)) << query;
      EXPECT_EQ(entry.line == 0, entry.index >= 2) << query;
      for (int operand : entry.operands) EXPECT_LT(operand, entry.index) << query;
    }
  }
}

// The page writes the query line character by character, and shows the characters that would hide
// or reorder text as their codes, in the page's text and in its attributes alike.
TEST(Trace, HtmlShowsEveryCharacterOfTheQuery) {
  const std::string query = "select(R, EQ(b, \xC3\xA9t\xE2\x80\xAE))";
  trace_recorder trace;
  std::ostringstream out;
  const std::string input = query + k_tables;  // the tables refer to it
  const Parser parser(input, out, "in\x01.txt", &trace);
  std::ostringstream page;
  write_html_trace(page, trace, "in\x01.txt", parser.getexpression(), -1, parser.getdiagnostics(),
                   {10});
  const std::string html = page.str();
  EXPECT_NE(html.find("b, \xC3\xA9t<span class=\"shown\">\\u202E</span>)"), std::string::npos);
  EXPECT_EQ(html.find("\xE2\x80\xAE"), std::string::npos);
  EXPECT_NE(html.find("<title>relalg-trace: in\\x01.txt</title>"), std::string::npos);
}

// A query nested as deep as allowed, and one nested deeper, make traces that grow with the
// number of calls, not with its square, and every format is written on a stack of 512 KiB, less
// than a browser gives WebAssembly: no writer recurses once per level.
TEST(Trace, DeepQueriesMakeTracesOfLinearSizeWithoutRecursion) {
  for (const int depth : {evaluator::k_max_depth, 5 * evaluator::k_max_depth}) {
    std::string query;
    for (int i = 0; i < depth; ++i) query += "union(";
    query += "R";
    for (int i = 0; i < depth; ++i) query += ", R)";
    trace_recorder trace;
    std::ostringstream out;
    const std::string input = query + k_tables;  // the tables refer to it
    const Parser parser(input, out, "in.txt", &trace);
    const std::string_view line = parser.getexpression();
    const int result = trace.index_of(parser.getresulttable());
    const traced_run run{trace, "in.txt", line, result, parser.getdiagnostics()};
    std::ostringstream text;
    std::ostringstream json;
    std::ostringstream html;
    std::ostringstream comparison;
    run_with_stack(size_t{512} << 10, [&] {
      write_text_trace(text, trace, line, result, {0, false});
      write_json_trace(json, trace, "in.txt", line, result, parser.getdiagnostics(), {0});
      write_html_trace(html, trace, "in.txt", line, result, parser.getdiagnostics(), {1});
      write_html_comparison(comparison, run, run, {1});
    });
    const size_t calls = static_cast<size_t>(evaluator::k_max_depth);
    EXPECT_LT(text.str().size(), 400 * calls) << depth;
    EXPECT_LT(json.str().size(), 400 * calls) << depth;
    EXPECT_LT(html.str().size(), 800 * calls) << depth;
    EXPECT_LT(comparison.str().size(), 1600 * calls) << depth;
    EXPECT_EQ(parser.getdiagnostics().has_errors(), depth > evaluator::k_max_depth);
    // The deep levels say their depth, in the text tree and on the page.
    const std::string deepest = "19999";
    EXPECT_NE(text.str().find("[depth " + deepest + "] union"), std::string::npos) << depth;
    EXPECT_NE(html.str().find("depth " + deepest + ": <code>"), std::string::npos) << depth;
  }
}

// The traces of a run over `input`, as the text tree with all rows and as JSON, within `cells`.
struct traces {
  std::string text;
  std::string json;
};
traces traces_of(const std::string& input, size_t cells) {
  trace_recorder trace;
  std::ostringstream out;
  const Parser parser(input, out, "in.txt", &trace);
  const int result = trace.index_of(parser.getresulttable());
  std::ostringstream text;
  std::ostringstream json;
  write_text_trace(text, trace, parser.getexpression(), result, {1000, false, cells});
  write_json_trace(json, trace, "in.txt", parser.getexpression(), result, parser.getdiagnostics(),
                   {-1, cells});
  return {text.str(), json.str()};
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A long header is written once, then referred to; short ones stay whole, as they are no longer.
TEST(Trace, LongHeadersAreWrittenOnce) {
  std::string header = "R(";
  for (int i = 0; i < 20; ++i) header += (i > 0 ? ", x" : "x") + std::to_string(i) + " int";
  const traces written = traces_of("union(R, select(R, EQ(x0, 1)))\n\n" + header + ")\n1" +
                                       std::string(19, ',') + "\n\nS(a int)\n1\n",
                                   k_default_cells);
  EXPECT_EQ(occurrences(written.text, "x19 int"), 2u);  // R's header, and the derived tables'
  EXPECT_EQ(occurrences(written.text, "(header as #0: 20 attributes)"), 2u);
  EXPECT_EQ(occurrences(written.json, "\"x19\""), 1u);
  EXPECT_EQ(occurrences(written.json, "\"attributes_of\": 0"), 2u);
}

// How JSON ends the rows of a table with two rows of which `written` were written, before `next`.
std::string rows_end(int written, const std::string& next) {
  if (written == 2) return "]], " + next;
  return "], \"rows_omitted\": " + std::to_string(2 - written) + ", " + next;
}

// Rows are written until the limit, each costing its cells or, for long values, one cell per 16
// bytes; every row after the first left out is left out too, and each table says how many.
TEST(Trace, TheCellLimitCutsRowsAndSaysSo) {
  const std::string input =
      "project(R, b)\n\nR(a int, b char(400))\n1, " + std::string(400, 'v') + "\n2, w\n";
  // In JSON the rows of R cost 25 and 2 cells, those of the projection 25 and 1.
  const struct {
    size_t cells;
    int of_r;
    int of_projection;
  } cases[] = {{24, 0, 0}, {51, 2, 0}, {52, 2, 1}, {53, 2, 2}};
  for (const auto& [cells, of_r, of_projection] : cases) {
    const traces written = traces_of(input, cells);
    EXPECT_NE(written.json.find(rows_end(of_r, "\"line\"")), std::string::npos) << written.json;
    EXPECT_NE(written.json.find(rows_end(of_projection, "\"call\"")), std::string::npos)
        << written.json;
    EXPECT_EQ(written.json.find("\"cell_limit_reached\": true") != std::string::npos,
              of_projection < 2);
  }
  // The text tree shows R's rows three times: under its line, the projection's and the reference.
  const std::string note = "| ... 2 rows left out at the limit of 24 cells (--cells N writes more)";
  EXPECT_EQ(occurrences(traces_of(input, 24).text, note), 3u);
  EXPECT_EQ(traces_of(input, 1000).text.find("left out"), std::string::npos);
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

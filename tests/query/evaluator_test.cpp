// The evaluator: parameter splitting, table references, evaluation order and table indices,
// select's conditions, and the diagnostics of faulty queries with their columns.
#include "query/evaluator.h"

#include <gtest/gtest.h>

#include "query_fixtures.h"

using namespace relalg;

namespace {

// Runs each query over two small tables and compares the whole shown text, so one string checks
// the schema, the row order and the error line together. R is registered first and is table 0, S
// is table 1, and the tables an evaluation makes take the indices from 2 on. The tests use those
// indices to see the order of evaluation from outside. The row 2, z stands in both tables, which
// gives union a duplicate to drop and minus a row to remove. Every evaluation registers its tables
// afresh, so no case depends on another.
const std::string k_tables =
    "R(a int, b char(5))\n"
    "1, x\n"
    "5, y\n"
    "2, z\n"
    "\n"
    "S(a int, b char(5))\n"
    "2, z\n"
    "7, w\n";

// The result part of the output file for `query` over R and S.
std::string evaluate(const std::string& query) { return evaluated(query, k_tables); }

// Parameters count from 0. Past the end of a closed list the result is empty, but a text that runs
// out before the list closes gives the error text. In "R, S" parameter 0 is still R, because a
// comma ends it, while parameter 1 meets the end of the text. In "R(, S)" the only closing
// parenthesis pairs with the one after R, so even parameter 0 is an error.
TEST(Getparam, CutsParametersAsDefined) {
  const struct {
    // The text after a call's opening parenthesis, not the call itself. The list therefore ends at
    // the first closing parenthesis that has no partner in this text, and what follows is ignored:
    // in "R, S) xyz" parameter 1 is S.
    const char* args;
    int k;
    const char* parameter;
  } cases[] = {
      {"R, S)", 0, "R"},
      {"R, S)", 1, "S"},
      {"R, S)", 2, ""},
      {"union(R, S), T)", 0, "union(R, S)"},
      {"union(R, S), T)", 1, "T"},
      {"R, S) xyz", 1, "S"},
      {"R,,S)", 1, ""},
      {"R,,S)", 2, "S"},
      {"R, S", 0, "R"},
      {"R, S", 1, "Syntax error :D"},
      {"R, S", 2, "Syntax error :D"},
      {"R(, S)", 0, "Syntax error :D"},
      {")", 0, ""},
      {"  a b  , c)", 0, "a b"},
      {"f(a, g(b, c)), d), e", 1, "d"},
      {"f(a, g(b, c)), d), e", 2, ""},
      {"f((), d", 0, "Syntax error :D"},
  };
  for (const auto& c : cases) {
    // Once as a text of its own, once as the query line, where nested calls are skipped
    // through the table of matching parentheses.
    const std::string query(c.args);
    // No tables are registered, since cutting parameters looks at the text alone and resolves no
    // names.
    Database tables;
    diagnostic_log log;
    const input_notes notes;
    const evaluator evaluation(tables, query, log, notes);
    // The temporary string has an address of its own, so it does not count as a part of the query
    // although the letters are the same. It lives until the comparison is done.
    EXPECT_EQ(evaluation.getparam(std::string(c.args), c.k), c.parameter) << c.args << " " << c.k;
    EXPECT_EQ(evaluation.getparam(query, c.k), c.parameter) << c.args << " " << c.k;
  }
}

// A reference is resolved only after the later parameter has been evaluated, so it can name a
// table that the same query makes. In union(T, rename(S, T(p, q))) the rename registers T before T
// is looked up. In product(3, project(rename(R, T(x, y)), y)) the rename is table 2 and the
// projection table 3, so the projection is multiplied by itself: 3 times 3 rows. An empty first
// parameter is looked up as a name too, and finds the unnamed result of the inner union.
TEST(Evaluation, TableReferencesAndOrderGiveTheDefinedTables) {
  const struct {
    const char* query;
    // A result without a name starts at the parenthesis of its header. A renamed table keeps the
    // text before the parenthesis as written, so "T (p, q)" gives "T (p int" with the space.
    const char* result;
  } cases[] = {
      {"R", "R(a int, b char(5))\n1,x\n5,y\n2,z\n"},
      {"1", "S(a int, b char(5))\n2,z\n7,w\n"},
      {"union(  R  ,S ) xyz", "(a int, b char(5))\n1,x\n5,y\n2,z\n7,w\n"},
      {"union(R, S, T)", "(a int, b char(5))\n1,x\n5,y\n2,z\n7,w\n"},
      {"union(minus(R, S), minus(S, R))", "(a int, b char(5))\n1,x\n5,y\n7,w\n"},
      // Parameter 1 is evaluated first, so table 2 is minus(S, R).
      {"product(2, union(minus(R, S), minus(S, R)))",
       "(a int, b char(5), a int, b char(5))\n7,w,1,x\n7,w,5,y\n7,w,7,w\n"},
      // The difference becomes table 2 before the text 2 is resolved.
      {"union(2, minus(R, S))", "(a int, b char(5))\n1,x\n5,y\n"},
      {"union(, union(R, S))", "(a int, b char(5))\n1,x\n5,y\n2,z\n7,w\n"},
      {"project(rename(R, T(x, y)), y)", "(y char(5))\nx\ny\nz\n"},
      {"rename(S, T (p, q))", "T (p int, q char(5))\n2,z\n7,w\n"},
      {"union(T, rename(S, T(p, q)))", "(p int, q char(5))\n2,z\n7,w\n"},
      {"product(3, project(rename(R, T(x, y)), y))",
       "(y char(5), y char(5))\nx,x\nx,y\nx,z\ny,x\ny,y\ny,z\nz,x\nz,y\nz,z\n"},
      {"project(R, b, , a)", "(b char(5))\nx\ny\nz\n"},
      {"project(R,  b ,a)", "(b char(5), a int)\nx,1\ny,5\nz,2\n"},
      {"rename(R, T( x ,y ))", "T(x int, y char(5))\n1,x\n5,y\n2,z\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluate(c.query), c.result) << c.query;
}

// Surplus parameters and text after a condition's closing parenthesis are ignored. A missing value
// matches no row here: EQ(a) keeps none and NEQ(a) keeps all three. A table may stand in place of
// a condition, and select(R, S) then gives S itself, with its name and the row 7, w that R does
// not hold.
TEST(Evaluation, ConditionsRegisterTheirTablesInTheDefinedOrder) {
  const struct {
    // A query of the form product(n, select(...)) makes table n visible: its rows form the left
    // half of the result, the selected rows the right half. With NOT(NOT(EQ(a, 1))) the EQ is
    // table 2, the inner NOT 3 and the outer NOT 4.
    const char* query;
    // The row order is part of the check and need not be that of R. OR lists the rows of its first
    // condition, then those only the second adds: GT(a, 1) gives 5,y and 2,z, and LT(a, 5) adds
    // 1,x.
    const char* result;
  } cases[] = {
      {"select(R, AND(GT(a, 1), LT(a, 5)))", "(a int, b char(5))\n2,z\n"},
      // AND registers GT as 2, LT as 3, then five tables of its own (4 to 8).
      {"product(3, select(R, AND(GT(a, 1), LT(a, 5))))",
       "(a int, b char(5), a int, b char(5))\n1,x,2,z\n2,z,2,z\n"},
      {"product(8, select(R, AND(GT(a, 1), LT(a, 5))))",
       "(a int, b char(5), a int, b char(5))\n2,z,2,z\n"},
      // OR evaluates its second condition first: LT is table 2.
      {"select(R, OR(GT(a, 1), LT(a, 5)))", "(a int, b char(5))\n5,y\n2,z\n1,x\n"},
      {"product(2, select(R, OR(GT(a, 1), LT(a, 5))))",
       "(a int, b char(5), a int, b char(5))\n1,x,5,y\n1,x,2,z\n1,x,1,x\n2,z,5,y\n2,z,2,z\n"
       "2,z,1,x\n"},
      {"select(R, OR(EQ(a, 2), EQ(a, 1)))", "(a int, b char(5))\n2,z\n1,x\n"},
      {"select(R, AND(EQ(a, 1), NOT(EQ(b, y))))", "(a int, b char(5))\n1,x\n"},
      {"select(R, NOT(NOT(EQ(a, 1))))", "(a int, b char(5))\n1,x\n"},
      {"product(4, select(R, NOT(NOT(EQ(a, 1)))))",
       "(a int, b char(5), a int, b char(5))\n1,x,1,x\n"},
      {"select(R, S)", "S(a int, b char(5))\n2,z\n7,w\n"},
      {"select(R, NOT(S))", "(a int, b char(5))\n1,x\n5,y\n"},
      {"select(R, AND(GTE(a, 1), S))", "(a int, b char(5))\n2,z\n"},
      {"select(R, EQ(a, 1, 2))", "(a int, b char(5))\n1,x\n"},
      {"select(R, NOT(EQ(a, 1), EQ(b, z)))", "(a int, b char(5))\n5,y\n2,z\n"},
      {"select(R, EQ(a, 1), x)", "(a int, b char(5))\n1,x\n"},
      {"select(R, EQ(a, 1) junk)", "(a int, b char(5))\n1,x\n"},
      {"select(select(R, GT(a, 1)), LT(a, 5))", "(a int, b char(5))\n2,z\n"},
      {"select(R, EQ(a))", "(a int, b char(5))\n"},
      {"select(R, NEQ(a))", "(a int, b char(5))\n1,x\n5,y\n2,z\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluate(c.query), c.result) << c.query;
}

// Columns count from 1 and point at the part at fault: in union(Rr, S) the six characters of
// "union(" put Rr at column 7. An empty parameter is placed where its text would stand, which in
// "union(R, )" is the closing parenthesis at column 10. Faults of a whole call, such as differing
// attribute counts, point at its name.
TEST(Evaluation, FaultyQueriesAreReportedAtTheirColumn) {
  const struct {
    const char* query;
    // The expected line without the program's prefix and the line end, which the loop below adds.
    const char* diagnostic;
  } cases[] = {
      {"union(Rr, S)", "in.txt:1:7: no table named \"Rr\""},
      {"007", "in.txt:1:1: no table named \"007\""},
      {"", "in.txt:1:1: no table named \"\"; the query line is empty"},
      {"union(R, )",
       "in.txt:1:10: no table named \"\"; the second parameter of union is empty or missing: "
       "union needs two tables"},
      {"union(R, 9)", "in.txt:1:10: no table with index 9 (tables 0 to 1 exist)"},
      {"Union(R, S)", "in.txt:1:1: Unknown function: Union; did you mean \"union\"?"},
      {"union (R, S)",
       "in.txt:1:1: Unknown function: union ; \"union\u00B7\" holds a space (shown as \u00B7): "
       "write "
       "\"union(\""},
      {"(R)", "in.txt:1:1: Unknown function: ; the parentheses follow no function name: write R"},
      {"minus(R, union(R, Select(R, x)))",
       "in.txt:1:19: Unknown function: Select; did you mean \"select\"?"},
      {"union(R, S",
       "in.txt:1:1: Syntax error :D: the call \"union(\" has no closing \")\"; the query ends at "
       "column 11 with 1 call still open"},
      {"select(R, EQ(a, 1)",
       "in.txt:1:1: Syntax error :D: the call \"select(\" has no closing \")\"; the query ends at "
       "column 19 with 1 call still open"},
      {"union(R(, S)",
       "in.txt:1:1: Syntax error :D: the call \"union(\" has no closing \")\"; the query ends at "
       "column 13 with 1 call still open"},
      {"project(R, a",
       "in.txt:1:1: Syntax error :D: the call \"project(\" has no closing \")\"; the query ends at "
       "column 13 with 1 call still open"},
      {"project(R",
       "in.txt:1:1: Syntax error :D: the call \"project(\" has no closing \")\"; the query ends at "
       "column 10 with 1 call still open"},
      {"rename(R, T(x, y)",
       "in.txt:1:1: Syntax error :D: the call \"rename(\" has no closing \")\"; the query ends at "
       "column 18 with 1 call still open"},
      {"rename(R, S)",
       "in.txt:1:11: Syntax error :D: rename needs a new name with attribute names, as in T(x, "
       "y), not \"S\""},
      {"select(R, eq(a, 1))", "in.txt:1:11: Unknown expression: eq; did you mean \"EQ\"?"},
      {"select(R, EQ (a, 1))",
       "in.txt:1:11: Unknown expression: EQ ; \"EQ\u00B7\" holds a space (shown as \u00B7): write "
       "\"EQ(\""},
      {"select(R, union(S, R))",
       "in.txt:1:11: Unknown expression: union; union is a table function: a condition is EQ, "
       "NEQ, LT, LTE, GT, GTE, AND, OR or NOT"},
      {"select(R, NOT(X))", "in.txt:1:15: no table named \"X\""},
      {"select(R, X)", "in.txt:1:11: no table named \"X\""},
      {"select(X, EQ(a, 1))", "in.txt:1:8: no table named \"X\""},
      {"project(R, x)", "in.txt:1:12: project: no attribute \"x\" in (a int, b char(5))"},
      {"project(R)",
       "in.txt:1:1: project: no attribute names; write the attributes to keep after the table, "
       "as in project(R, a)"},
      {"rename(R, T(x))",
       "in.txt:1:1: rename: 1 name for 2 attributes; give one name to each attribute of (a int, b "
       "char(5))"},
      {"minus(R, product(R, S))",
       "in.txt:1:1: minus: the second table has 4 attributes, the first has 2; minus needs two "
       "tables with the same attributes: project both onto the same attributes first (both have "
       "a and b)"},
      {"union(R, project(S, a))",
       "in.txt:1:1: union: the second table has 1 attribute, the first has 2; union needs two "
       "tables with the same attributes: project both onto the same attributes first (both have "
       "a)"},
      {"select(R, NOT(product(R, S)))",
       "in.txt:1:15: Unknown expression: product; product is a table function: a condition is EQ, "
       "NEQ, LT, LTE, GT, GTE, AND, OR or NOT"},
      {"select(R, OR(EQ(a, 1), project(R, a)))",
       "in.txt:1:24: Unknown expression: project; project is a table function: a condition is EQ, "
       "NEQ, LT, LTE, GT, GTE, AND, OR or NOT"},
      // A table named in place of a condition, with other attributes than select's table.
      {"select(project(R, a), AND(EQ(a, 1), R))",
       "in.txt:1:23: AND: a condition gives a table of 2 attributes, but select reads a table of 1"
       ": a condition is a call of EQ, NEQ, LT, LTE, GT, GTE, AND, OR or NOT, and a table named in "
       "its "
       "place needs the attributes of the table select reads"},
      {"select(project(R, a), OR(R, GTE(a, 0)))",
       "in.txt:1:23: OR: a condition gives a table of 2 attributes, but select reads a table of 1"
       ": a condition is a call of EQ, NEQ, LT, LTE, GT, GTE, AND, OR or NOT, and a table named in "
       "its "
       "place needs the attributes of the table select reads"},
      {"select(project(R, a), NOT(R))",
       "in.txt:1:23: NOT: a condition gives a table of 2 attributes, but select reads a table of 1"
       ": a condition is a call of EQ, NEQ, LT, LTE, GT, GTE, AND, OR or NOT, and a table named in "
       "its "
       "place needs the attributes of the table select reads"},
  };
  for (const auto& c : cases) {
    // Comparing the whole text also proves that a faulty query gives exactly one error line and no
    // table.
    EXPECT_EQ(evaluate(c.query), std::string("relalg: ") + c.diagnostic + "\n") << c.query;
  }
}

TEST(Evaluation, NestingIsLimited) {
  // Nests in the first parameter and closes as many calls as it opens, so depth is the only
  // possible fault: nested(2) is "union(union(R, R), R)".
  const auto nested = [](int depth) {
    std::string query;
    for (int i = 0; i < depth; ++i) query += "union(";
    query += "R";
    for (int i = 0; i < depth; ++i) query += ", R)";
    return query;
  };
  // Uniting R with itself adds no row, so the rows stay those of R at any depth and only the name
  // is lost.
  EXPECT_EQ(evaluate(nested(evaluator::k_max_depth)), "(a int, b char(5))\n1,x\n5,y\n2,z\n");
  // The first call beyond the limit is blamed. With a limit of 20000, that many "union(" of 6
  // characters stand before it, so it starts at column 120001.
  const int column = 6 * evaluator::k_max_depth + 1;
  // The column follows the constant but the message spells the limit out, so a changed limit needs
  // this text changed too.
  EXPECT_EQ(
      evaluate(nested(evaluator::k_max_depth + 1)),
      "relalg: in.txt:1:" + std::to_string(column) + ": the query nests deeper than 20000 calls\n");
}

}  // namespace

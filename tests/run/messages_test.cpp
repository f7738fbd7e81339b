// The messages a learner reads: warnings name legal input that is almost always a mistake, and
// errors say how to fix what they report. (Silent course queries: mistakes_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>

#include "run/run_report.h"
#include "run_fixtures.h"

using namespace relalg;

namespace {

const std::string k_tables =
    "\n\n"
    "Employee(ssn int, ename char(10), salary int, dno int)\n"
    "1, Smith, 30000, 5\n"
    "2, Wong, 40000, 5\n"
    "3, Zelaya, 25000, 4\n"
    "\n"
    "Dept(dnumber int, dname char(20))\n"
    "5, Research\n"
    "4, Administration\n"
    "\n"
    "WorksOn(essn int, pno int, hours int)\n"
    "1, 1, 32\n"
    "2, 2, 10\n";

// The warnings of a run over `input`, which must end without error and without a warning in the
// output file.
std::vector<std::string> warnings_of(const std::string& input) {
  // Both checks in this helper are non-fatal: a failed one marks the calling test as failed, and
  // the lines are still returned for comparison.
  const run_result run = run_input(input);
  std::vector<std::string> warnings;
  for (const std::string& line : run.diagnostics) {
    // An error lacks this marker, so a query that was meant to be legal but fails is reported
    // here, with its message.
    EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
    warnings.push_back(line);
  }
  // Warnings belong to standard error alone. The search covers the whole output, so no table or
  // value in these inputs may contain the word "warning".
  EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
  return warnings;
}

// Columns count from 1 and point at the parameter the message is about. In "select(Employee,
// EQ(dno, 5, 4))" the name select and its "(" take columns 1 to 7, Employee 8 to 15, and the
// ignored 4 stands at 29. Where a parameter is missing there is nothing to point at, so the ")"
// that stands in its place is named: column 24 for "EQ(dno)". A warning about a whole union or
// minus points at the call's first character.
TEST(Warnings, QueryTrapsAreNamedAtTheirColumn) {
  const struct {
    const char* query;
    const char* warning;
  } cases[] = {
      {"select(Employee, AND(EQ(dno, 5), GT(salary, 1), LT(salary, 9)))",
       "1:49: warning: AND reads 2 parameters: \"LT(salary, 9)\" and what follows it are ignored"},
      {"select(Employee, EQ(dno, 5, 4))",
       "1:29: warning: EQ reads 2 parameters: \"4\" and what follows it are ignored"},
      {"product(Employee, Dept, WorksOn)",
       "1:25: warning: product reads 2 parameters: \"WorksOn\" and what follows it are ignored"},
      {"select(Employee, NOT(EQ(dno, 5), EQ(dno, 4)))",
       "1:34: warning: NOT reads 1 parameter: \"EQ(dno, 4)\" and what follows it are ignored"},
      {"project(Employee, ename, , dno)",
       "1:28: warning: project's list of names ends at its first empty parameter: \"dno\" and what "
       "follows it are ignored"},
      {"select(Employee, AND(EQ(dno, 5)))",
       "1:32: warning: AND needs two conditions: its second parameter is empty or missing, so it "
       "names the first table without a name, #3"},
      {"select(Employee, EQ(dno))",
       "1:24: warning: EQ compares two operands: its second is empty or missing, so it stands for "
       "the empty text"},
      {"select(Employee, EQ(dno, 5)))",
       "1:29: warning: \")\" after the \")\" that closes \"select(\" is ignored"},
      {"project(Dept, dname) project(Dept, dname)",
       "1:22: warning: \"project(Dept, dname)\" after the \")\" that closes \"project(\" is "
       "ignored"},
      {"select(Employee, EQ(dnum, 5))",
       "1:21: warning: neither \"dnum\" nor \"5\" names an attribute of (ssn int, ename char(10), "
       "salary int, dno int): the condition is the same for every row; did you mean \"dno\"?"},
      {"select(Employee, EQ(1, 1))",
       "1:21: warning: neither \"1\" nor \"1\" names an attribute of (ssn int, ename char(10), "
       "salary int, dno int): the condition is the same for every row"},
      {"select(Employee, LT(ename, Wong))",
       "1:28: warning: \"Wong\" is neither an attribute nor a number: LT compares it as 0"},
      {"select(Employee, EQ(ename, 'Smith'))",
       "1:28: warning: 'Smith' names no attribute and holds quotes, which are part of the "
       "value: values are written without them, as Smith"},
      {"select(Employee, EQ(Employee.dno, 5))",
       "1:21: warning: \"Employee.dno\" names no attribute: attributes have no table prefix "
       "(rename a table's attributes apart before a product); did you mean \"dno\"?"},
      {"union(project(Employee, ssn), project(Employee, ename))",
       "1:1: warning: union: attribute 1 is \"ssn int\" in the first table but \"ename char(10)\" "
       "in the second: the second table's values are stored as ssn int"},
      {"minus(project(Employee, ssn), project(Employee, ename))",
       "1:1: warning: minus: attribute 1 is \"ssn int\" in the first table but \"ename char(10)\" "
       "in the second: values are compared as texts"},
      {"union(project(Employee, ssn), project(Employee, ssn, dno))",
       "1:1: warning: the second table of union has 2 attributes, the first 1: the values beyond "
       "the first are dropped"},
      {"minus(project(Employee, ssn, dno), project(Employee, ssn))",
       "1:1: warning: the second table of minus has 1 attribute, the first 2: rows are compared "
       "on their first value only"},
      {"rename(Employee, E(a, a, b, c))",
       "1:23: warning: rename gives two attributes the name \"a\": a condition or project naming "
       "it finds the first"},
  };
  // The expected list has one element, so each query must give its own warning and no second one.
  // A new warning that also fires on one of these queries shows up here as a failure.
  for (const auto& c : cases) {
    EXPECT_EQ(warnings_of(c.query + k_tables),
              std::vector<std::string>{std::string("relalg: in.txt:") + c.warning})
        << c.query;
  }
}

TEST(Warnings, InputTrapsAreNamedAtTheirLine) {
  const struct {
    const char* input;
    const char* warning;
  } cases[] = {
      {"S\n\nS(b char(-5))\n",
       "3: warning: attribute \"b char(-5)\" has a negative width: every value is kept whole"},
      {"S\n\nS(sid int, name char(10\n",
       "3: warning: header line does not end with \")\": its last character \"0\" is dropped, so "
       "the last attribute is \"name char()\", a char attribute of width 0 that stores every value "
       "as \"\""},
      {"S\n\nS(sid int, name char(10)\n",
       "3: warning: header line lacks a \")\": its last one is taken to end the attribute list, so "
       "the last attribute is \"name char(1)\", a char attribute of width 1"},
      {"S\n\nS(a int, a char(2))\n",
       "3: warning: attribute name \"a\" is given twice: a condition or project naming it finds "
       "the first"},
      {"S\n\nS(a int)\n1, 2, 3\n",
       "4: warning: the row has 3 values, but table \"S\" has 1 attribute: the last 2 values are "
       "ignored"},
      {"S\n\nS(a int)\n12abc\n",
       "4: warning: \"12abc\" is not a whole number: a int stores it as 12"},
      {"S\n\nS(a int)\n\n", ""},
      {"S\n\nS(a int)\n99999999999\n",
       "4: warning: 99999999999 lies outside the 32-bit range of a int: stored as 1215752191"},
      {"S\n\nS(b char(5))\nAlexander\n",
       "4: warning: \"Alexander\" is longer than b char(5): stored as \"Alexa\""},
      {"S\n\nS(a int)\n7\n007\n",
       "5: warning: the row is stored as \"7\", like an earlier row of table \"S\": both are kept, "
       "because their values are written differently (as 007 and 7 are)"},
      {"S\n\nS(b char(5))\nx\n   \n",
       "5: warning: the line of spaces is a row of empty values, not a blank line: a blank line "
       "must be empty"},
      {"S\n\nS(a char(9))\n1\nT(b int)\n",
       "5: warning: the row looks like a header line: a new table starts only after a blank line"},
      {"\xEF\xBB\xBFS\n\nS(a int)\n",
       "1:1: no table named \"\xEF\xBB\xBFS\"; \"\\uFEFFS\" holds a byte order mark: write "
       "\"S\"\n"
       "relalg: in.txt:1:1: warning: the file starts with a UTF-8 byte order mark, which is read "
       "as part of the query: save the file without it"},
      {"S\n\nS(a int)\n\nS(b int)\n",
       "5: warning: table name \"S\" is given again (first on line 3): a reference by that name "
       "finds the first"},
  };
  for (const auto& c : cases) {
    const run_result run = run_input(c.input);
    std::vector<std::string> expected;
    // The expected text is split into lines because an input may give more than one message, as
    // the one with a byte order mark does; its second line carries the "relalg: in.txt:" prefix
    // itself. An empty warning must become an empty list, so the prefix is left out for it. That
    // case checks that a blank line at the end of a table is no fault.
    std::istringstream lines(*c.warning == '\0' ? "" : std::string("relalg: in.txt:") + c.warning);
    for (std::string line; std::getline(lines, line);) expected.push_back(line);
    EXPECT_EQ(run.diagnostics, expected) << c.input;
  }
}

// The limit holds for each kind of warning. All 25 rows have one value too many; the first 10 are
// reported and the remaining 25 - 10 = 15 are only counted, in one summary with no line number.
TEST(Warnings, EachKindIsShownTenTimesThenCounted) {
  std::string input = "S\n\nS(a int)\n";
  // The row numbers keep the stored rows different from each other, so the warning about a row
  // like an earlier one stays out of the counts.
  for (int row = 0; row < 25; ++row) input += std::to_string(row) + ", extra\n";
  std::ostringstream out;
  const Parser parser(input, out, "in.txt");
  EXPECT_EQ(parser.getdiagnostics().all().size(), 10u);
  const std::vector<diagnostic> summaries = parser.getdiagnostics().summaries();
  // One kind of warning passed its limit, so there is one summary. The check is fatal because the
  // element is read next.
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(format_diagnostic(summaries[0], "in.txt", parser.getexpression()),
            "relalg: in.txt: warning: and 15 more rows with too many values");
}

// Each message is the fault as such, then "; " and a hint where there is one. Spaces around a
// parameter are dropped but a tab is not, so the name in the second case is "\tEQ" and its column,
// 17, is the tab's. A space before "(" stays part of the name, which makes "Employee EQ" one
// unknown function. In "union(é, X)" neither table exists, yet X is reported: the second parameter
// is evaluated first. Its column is 10 because é counts as one character, though it takes two
// bytes.
TEST(Errors, SayHowToFixTheFault) {
  const struct {
    const char* query;
    const char* error;
  } cases[] = {
      {"select (Employee, EQ(dno, 5))",
       "1:1: Unknown function: select ; \"select\u00B7\" holds a space (shown as \u00B7): write "
       "\"select(\""},
      {"select(Employee,\tEQ(dno, 5))",
       "1:17: Unknown expression: \tEQ; \"\\tEQ\" holds a tab: write \"EQ(\""},
      {"Select(Employee, EQ(dno, 5))", "1:1: Unknown function: Select; did you mean \"select\"?"},
      {"selct(Employee, EQ(dno, 5))", "1:1: Unknown function: selct; did you mean \"select\"?"},
      {"projection(Employee, ename)",
       "1:1: Unknown function: projection; did you mean \"project\"?"},
      {"select(Employee, EQQ(dno, 5))", "1:18: Unknown expression: EQQ; did you mean \"EQ\"?"},
      {"select(Employee, Gt(dno, 5))", "1:18: Unknown expression: Gt; did you mean \"GT\"?"},
      {"EQ(dno, 5)",
       "1:1: Unknown function: EQ; EQ is a condition: conditions stand inside select, as "
       "select(R, EQ(a, 1))"},
      {"select(Employe, EQ(dno, 5))",
       "1:8: no table named \"Employe\"; did you mean \"Employee\"?"},
      {"project(Employee, salry)",
       "1:19: project: no attribute \"salry\" in (ssn int, ename char(10), salary int, dno int); "
       "did you mean \"salary\"?"},
      {"union(Employee)",
       "1:15: no table named \"\"; the second parameter of union is empty or missing: union needs "
       "two tables"},
      {"select(Employee)",
       "1:16: no table named \"\"; the second parameter of select is empty or missing: select "
       "needs a table and a condition"},
      {"select(Employee, dno = 5)",
       "1:18: no table named \"dno = 5\"; a condition is written as a call: EQ(dno, 5)"},
      {"select(Employee, salary >= 30000)",
       "1:18: no table named \"salary >= 30000\"; a condition is written as a call: GTE(salary, "
       "30000)"},
      {"select(Employee EQ(dno, 5))",
       "1:8: Unknown function: Employee EQ; a comma seems to be missing between \"Employee\" and "
       "\"EQ(\""},
      {"union(Employee, Empl\xC3\xB6yee, X)",
       "1:17: no table named \"Empl\xC3\xB6yee\"; did you mean \"Employee\"?"},
      {"union(\xC3\xA9, X)", "1:10: no table named \"X\""},
      {"project(select(Employee, EQ(dno, 5), ename",
       "1:1: Syntax error :D: the call \"project(\" has no closing \")\"; the query ends at column "
       "43 "
       "with 2 calls still open, the innermost \"select(\" at column 9"},
  };
  for (const auto& c : cases) {
    const run_result run = run_input(c.query + k_tables);
    // A query may also give warnings, such as the third parameter of a union, and their order
    // relative to the error is not what this test is about. So the first line without the warning
    // marker is taken.
    const auto error = std::find_if(
        run.diagnostics.begin(), run.diagnostics.end(),
        [](const std::string& line) { return line.find(": warning: ") == std::string::npos; });
    // The iterator is dereferenced next, so a query that gives no error has to stop the test here.
    ASSERT_NE(error, run.diagnostics.end()) << c.query;
    EXPECT_EQ(*error, std::string("relalg: in.txt:") + c.error) << c.query;
  }
}

TEST(Errors, AMissingBlankLineIsPointedOut) {
  const run_result run =
      run_input("union(Students, Alumni)\n\nStudents(id int)\n1\nAlumni(id int)\n2\n");
  EXPECT_EQ(
      run.diagnostics,
      (std::vector<std::string>{
          "relalg: in.txt:1:17: no table named \"Alumni\"; line 5 looks like its header line, "
          "but a table must follow a blank line",
          "relalg: in.txt:5: warning: the row looks like a header line: a new table starts "
          "only after a blank line",
          "relalg: in.txt:5: warning: \"Alumni(id int)\" is not a whole number: id int stores "
          "it as 0"}));
}

TEST(Errors, TheContextLineCountsCharactersAndShowsTabsAsSpaces) {
  const std::string query = "union(\tR\xC3\xA9, X)";
  // Positions are byte columns counted from 1. Byte column 12 is the space before X; é takes two
  // bytes before it, so as a character it is column 11, and the caret below stands after ten
  // spaces.
  EXPECT_EQ(character_column(query, 12), 11);
  EXPECT_EQ(query_context(query, 12), "union( R\xC3\xA9, X)\n          ^\n");
  const std::string long_query = std::string(100, 'a') + "X" + std::string(100, 'b');
  // A long query is cut to a window of 140 characters, 70 before the column, the character itself
  // and 69 after it. Each cut end is marked with "...", so the caret moves right by three: 3 + 70
  // = 73 spaces.
  EXPECT_EQ(query_context(long_query, 101), "..." + std::string(70, 'a') + "X" +
                                                std::string(69, 'b') + "...\n" +
                                                std::string(73, ' ') + "^\n");
}

}  // namespace

namespace {

// The output file keeps "Syntax error :D" where the result would stand; standard error leads
// with the explanation, and every other message reads there as in the output file.
TEST(Errors, StandardErrorLeadsWithTheExplanationOfASyntaxError) {
  // The pairs show which part differs: "Syntax error :D: " stands in the output file and is left
  // out on standard error, while the position and the rest of the message agree. The last case has
  // no such prefix and reads the same in both places.
  const struct {
    std::string query;
    std::string output_line;  // after "relalg: in.txt:1:"
    std::string terminal_line;
  } cases[] = {
      {"union(Employee, Dept",
       "1: Syntax error :D: the call \"union(\" has no closing \")\"; the query ends at column 21 "
       "with 1 call still open",
       "1: the call \"union(\" has no closing \")\"; the query ends at column 21 with 1 call still "
       "open"},
      {"rename(Dept, D)",
       "14: Syntax error :D: rename needs a new name with attribute names, as in T(x, y), not "
       "\"D\"",
       "14: rename needs a new name with attribute names, as in T(x, y), not \"D\""},
      {"project(Dept, dnam)",
       "15: project: no attribute \"dnam\" in (dnumber int, dname char(20)); did you mean "
       "\"dname\"?",
       "15: project: no attribute \"dnam\" in (dnumber int, dname char(20)); did you mean "
       "\"dname\"?"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    const std::string input = c.query + k_tables;  // the tables refer to it
    const Parser parser(input, out, "in.txt");
    // Lines of the output file end in "\r\n". Including the line end in the search makes sure that
    // nothing follows the message on its line.
    EXPECT_NE(out.str().find("relalg: in.txt:1:" + c.output_line + "\r\n"), std::string::npos)
        << c.query;
    std::ostringstream err;
    print_diagnostics(err, parser.getdiagnostics(), "in.txt", parser.getexpression());
    // Only the first line is compared, as more than the message may follow it on standard error.
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), "relalg: in.txt:1:" + c.terminal_line)
        << c.query;
  }
}

}  // namespace

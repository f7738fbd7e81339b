// The mistakes learners make, one per input, each with the first message it gets and where; and
// correct course queries over three schemas, which get no message at all. (README.md's examples
// are run the same way by tests/readme_examples.py.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixtures.h"

using namespace relalg;

namespace {

// Unlike the table text of messages_test.cpp, this one starts directly with a header line, so the
// caller adds the blank line after the query. The attributes to match have different names in each
// table (dno, dnumber, dnum), which lets the course queries join them without a rename. Every
// department has a project, so departments minus projects is empty, and that query has to stay
// silent nevertheless.
const std::string k_company =
    "Employees(eid int, ename char(20), salary int, dno int)\n"
    "1, Smith, 30000, 5\n"
    "2, Wong, 40000, 5\n"
    "3, Zelaya, 25000, 4\n"
    "\n"
    "Departments(dnumber int, dname char(20))\n"
    "5, Research\n"
    "4, Administration\n"
    "\n"
    "Projects(pno int, pname char(20), dnum int)\n"
    "10, ProductX, 5\n"
    "20, Reorganization, 4\n";

// The ISBNs are char(13) because a number of 13 digits does not fit a 32-bit int; declared as int,
// each would give a warning. The values of due do fit. Both books are on loan, so books minus
// loans is another empty result that must pass without a message.
const std::string k_library =
    "Books(isbn char(13), title char(40), author char(30), year int)\n"
    "9780261103573, The Hobbit, Tolkien, 1937\n"
    "9780141439518, Pride and Prejudice, Austen, 1813\n"
    "\n"
    "Members(mid int, mname char(20), city char(20))\n"
    "1, Dora, Szeged\n"
    "2, Ede, Pecs\n"
    "\n"
    "Loans(lisbn char(13), lmid int, due int)\n"
    "9780261103573, 1, 20240501\n"
    "9780141439518, 2, 20240415\n";

// `query` on line 1, a blank line, then the university's tables.
std::string university(const std::string& query) { return query + "\n\n" + k_university; }

// The university's tables as they stand in a file whose line 1 holds `first`.
std::string with_line_one(const std::string& first, const std::string& tables) {
  return first + "\n" + tables;
}

std::vector<std::string> diagnostics_of(const std::string& input) {
  return run_input(input).diagnostics;
}

TEST(Mistakes, EachGetsItsMessageFirstAndAtItsPlace) {
  // The UTF-16 form of "R\n\nR(a int)\n", little-endian, without and with its byte order mark.
  std::string utf16;
  // Each of these characters is ASCII, so its little-endian UTF-16 form is the character followed
  // by a zero byte. The braces matter: they build a string of exactly two characters, the second
  // of them zero, which a plain literal would not keep. With FF FE in front the file is known by
  // its mark, without it by the zeros in every other place.
  for (const char c : std::string("R\n\nR(a int)\n")) utf16 += std::string{c, '\0'};
  const struct {
    std::string input;
    // Starts with the line, or with line and column when the fault lies within the query. Rows and
    // header lines are reported by line alone.
    std::string first;  // the first line on standard error, after "relalg: in.txt:"
    // One for nearly all inputs. The header with "sid:" and "name:" gives 3 messages and the union
    // of tables with 4 and 3 attributes gives 2; there the explanation must still come first.
    size_t count;       // how many messages the run gives
  } cases[] = {
      // Line 1 is the query.
      {university("SELECT name FROM Students WHERE major = 'CS'"),
       "1: line 1 is SQL, but a query here is written as calls of table functions: "
       "project(select(Students, EQ(major, CS)), name)",
       1},
      {university("SELECT * FROM Students, Enrolled WHERE Students.sid = Enrolled.sid AND grade "
                  "> 4;"),
       "1: line 1 is SQL, but a query here is written as calls of table functions: "
       "select(product(Students, Enrolled), AND(EQ(sid, sid), GT(grade, 4)))",
       1},
      {with_line_one("", "project(Students, name)\n\n" + k_university),
       "1: line 1 is empty, but it must hold the query, with a blank line after it: move the "
       "query from line 2 to line 1",
       1},
      {with_line_one("", "\n" + k_university),
       "1: line 1 is empty, but it must hold the query, with a blank line after it: write it "
       "there, as in project(R, a)",
       1},
      {k_university + "\nproject(Students, name)\n",
       "1: line 1 looks like a header line, but it must hold the query, with a blank line after "
       "it: move the query from line 15 to line 1",
       1},
      {"Students(sid int, name char(20))\n1, Anna\n",
       "1: line 1 looks like a header line, but it must hold the query, with a blank line after "
       "it: write it there, as in project(Students, sid)",
       1},
      {with_line_one("1, Anna, CS, 2", "\n" + k_university),
       "1: line 1 looks like a row of a table, but it must hold the query, with a blank line "
       "after it: write it there, as in project(R, a)",
       1},
      {with_line_one("-- the names of CS students",
                     "project(select(Students, EQ(major, CS)), name)\n\n" + k_university),
       "1: line 1 is a comment (the input has no comments), but it must hold the query, with a "
       "blank line after it: move the query from line 2 to line 1",
       1},
      {"project(Students, name)\n" + k_university,
       "2: line 2 looks like a header line, but a table starts only after a blank line: put one "
       "between the query and line 2",
       1},
      {university("project(select(Students, EQ(major, CS)),\n  name)"),
       "1: the query goes on over line 2, but it must stand on line 1 alone: join lines 1 and 2",
       1},
      {"\xFF\xFE" + utf16,
       "1: the file is UTF-16 text (it starts with the byte order mark FF FE), which relalg does "
       "not read: save it as UTF-8",
       1},
      {utf16,
       "1: the file is UTF-16 text (every other byte is zero), which relalg does not read: save "
       "it as UTF-8",
       1},
      // Table structure.
      {"project(Students, name)\n\nStudents(sid int, name char(20), major char(10), year int)\n"
       "1, Anna, CS, 2\n2, Bela, Math, 3\n\n3, Cili, CS, 1\n",
       "6: blank line inside table \"Students\": line 7 after it is a row of the table, not a "
       "header line; delete the blank line",
       1},
      {"project(Students, name)\n\nStudents (sid int, name char(20))\n1, Anna\n",
       "1:9: no table named \"Students\"; the header line names the table \"Students \", with a "
       "space before \"(\": write \"Students(\" there",
       1},
      {"project(S, name)\n\nS(sid: int, name: char(20))\n1, Anna\n",
       "1:12: project: no attribute \"name\" in (sid: int, name: char(20)); the header line 3 "
       "reads \"S(sid: int, name: char(20))\": write S(sid int, name char(20)) there",
       3},
      {university("project(Students, *)"),
       "1:19: project: no attribute \"*\" in (sid int, name char(20), major char(10), year int); "
       "\"*\" names no attribute here: list the attributes to keep (sid, name, major, year), or "
       "use the table itself to keep them all",
       1},
      {"S\n\nS(sid: int)\n1\n",
       "3: warning: attribute declaration \"sid: int\" has a \":\" after its name, which becomes "
       "part of the name: write \"sid int\"; as written, it declares \"sid:\", an int attribute",
       1},
      {"S\n\nS(int sid)\n1\n",
       "3: warning: attribute declaration \"int sid\" puts the type before the name: write \"sid "
       "int\"; as written, it declares \"int\", a char attribute of width 0 that stores every "
       "value as \"\"",
       1},
      {"S\n\nS(sid int name char(20))\n1\n",
       "3: warning: attribute declaration \"sid int name char(20)\" seems to lack a comma between "
       "two attributes: write \"sid int, name char(20)\"; as written, it declares \"sid\", a "
       "char attribute of width 20",
       1},
      {"S\n\nS(sid integer)\n1\n",
       "3: warning: attribute declaration \"sid integer\" names no type (the types are int and "
       "char(N)): write \"sid int\"; as written, it declares \"sid\", a char attribute of width 0 "
       "that stores every value as \"\"",
       1},
      {"S\n\nS(sid INT)\n1\n",
       "3: warning: attribute declaration \"sid INT\" names no type (types are written in lower "
       "case): write \"sid int\"; as written, it declares \"sid\", a char attribute of width 0 "
       "that stores every value as \"\"",
       1},
      {"S\n\nS(name string)\nAnna\n",
       "3: warning: attribute declaration \"name string\" names no type (the types are int and "
       "char(N)): write \"name char(20)\"; as written, it declares \"name\", a char attribute of "
       "width 0 that stores every value as \"\"",
       1},
      {"S\n\nS(name text)\nAnna\n",
       "3: warning: attribute declaration \"name text\" names no type (the types are int and "
       "char(N)): write \"name char(20)\"; as written, it declares \"name\", a char attribute of "
       "width 0 that stores every value as \"\"",
       1},
      {"S\n\nS(name varchar(10))\nAnna\n",
       "3: warning: attribute declaration \"name varchar(10)\" names no type (the types are int "
       "and char(N)): write \"name char(10)\"; as written, it declares \"name\", a char attribute "
       "of width 10",
       1},
      {"S\n\nS(name char)\nAnna\n",
       "3: warning: attribute declaration \"name char\" gives char no width: write \"name "
       "char(20)\"; as written, it declares \"name\", a char attribute of width 0 that stores "
       "every value as \"\"",
       1},
      {"S\n\nS(sid:int)\n1\n",
       "3: attribute declaration \"sid:int\" needs a name, a space and a type, as in \"a int\"; "
       "write \"sid int\"",
       1},
      {"S\n\nS(sid int, name char(20))\n1,\tAnna\n",
       "4: warning: the value \"\\tAnna\" of attribute \"name\" starts with a tab, which is kept "
       "as part of the value: only spaces around values are dropped",
       1},
      {"S\n\nS(sid int,\tname char(20))\n1, Anna\n",
       "3: warning: attribute name \"\\tname\" holds a tab, which is kept as part of it: only "
       "spaces around names and values are dropped",
       1},
      {"S\n\nS(sid int, name char(20))\n1, 'Anna'\n",
       "4: warning: the value 'Anna' of attribute \"name\" keeps its quotes: values are written "
       "without them, as Anna",
       1},
      // SQL habits.
      {university("select(Students, NE(major, CS))"),
       "1:18: Unknown expression: NE; did you mean \"NEQ\"?", 1},
      {university("select(Students, LE(year, 2))"),
       "1:18: Unknown expression: LE; did you mean \"LTE\"?", 1},
      {university("select(Students, GE(year, 2))"),
       "1:18: Unknown expression: GE; did you mean \"GTE\"?", 1},
      {university("join(select(Students, EQ(year, 1)), Enrolled)"),
       "1:1: Unknown function: join; there is no join: write select(product(select(Students, "
       "EQ(year, 1)), Enrolled), EQ(x, y)), with x and y the attributes to match",
       1},
      {university("natural join(Students, Enrolled)"),
       "1:1: Unknown function: natural join; there is no join: write "
       "project(select(product(Students, rename(Enrolled, E(sid2, cid, grade))), EQ(sid, sid2)), "
       "sid, name, major, year, cid, grade)",
       1},
      {university("intersect(project(Students, sid), project(Enrolled, sid))"),
       "1:1: Unknown function: intersect; there is no intersect: write minus(project(Students, "
       "sid), minus(project(Students, sid), project(Enrolled, sid))), the rows of "
       "project(Students, sid) that project(Enrolled, sid) also holds",
       1},
      // Legal queries that rarely mean what they say.
      {university("select(Students, GT(2, year))"),
       "1:21: warning: \"2\" stands first, so GT keeps the rows where 2 > year, that is year < 2; "
       "write LT(year, 2) if that is meant",
       1},
      {university("select(Students, EQ(year, 02))"),
       "1:27: warning: EQ compares texts, and the int year holds 2 as \"2\", never as \"02\": "
       "write 2",
       1},
      {university("select(product(Students, rename(Enrolled, E(esid, ecid, grade))), "
                  "EQ(eSid, sid))"),
       "1:70: warning: \"eSid\" is no attribute of (sid int, name char(20), major char(10), year "
       "int, esid int, ecid char(6), grade int), so it stands for itself; did you mean \"esid\"?",
       1},
      {university("select(Students, EQ(major, cs))"),
       "1:28: warning: no value of major is \"cs\", but \"CS\" is: EQ compares texts, letter case "
       "included",
       1},
      {university("rename(Students, S(sid int, name, major, year))"),
       "1:20: warning: rename takes names only, and \"sid int\" holds a type: the attributes keep "
       "their types; write S(sid, name, major, year)",
       1},
      {university("rename(Students, (id, name, major, year))"),
       "1:18: warning: rename gives the table no name: write one before \"(\", as in T(id, name, "
       "major, year)",
       1},
      {university("union(Students, Students)"),
       "1:1: warning: union of a table with itself: both operands are \"Students\", so the result "
       "is that table",
       1},
      {university("minus(Enrolled, 2)"),
       "1:1: warning: minus of a table with itself: both operands are \"Enrolled\", so the result "
       "is always empty",
       1},
      {university("union(3, select(Students, EQ(major, CS)))"),
       "1:1: warning: union of a table with itself: both operands are #3 (the result of select at "
       "column 10), so the result is that table",
       1},
      {university("project(product(Students, Enrolled), sid)"),
       "1:38: warning: \"sid\" is the name of 2 attributes of (sid int, name char(20), major "
       "char(10), year int, sid int, cid char(6), grade int): project takes the first; give them "
       "names of their own with rename before the product",
       1},
      // Table indices.
      {university("project(1, name)"),
       "1:12: project: no attribute \"name\" in (cid char(6), title char(30), credits int); "
       "indices count from 0: #0 (Students) has \"name\"",
       1},
      {university("rename(1, S(id, name, major, year))"),
       "1:1: rename: 4 names for 3 attributes; indices count from 0: #0 (Students) has 4 "
       "attributes",
       1},
      {university("project(3, name)"),
       "1:9: no table with index 3 (tables 0 to 2 exist); indices count from 0: the last table "
       "is #2 (Enrolled)",
       1},
      {university("union(Students, 2)"),
       "1:1: union: the second table has 3 attributes, the first has 4; the second is #2 "
       "(Enrolled)",
       2},
      {university("minus(select(Students, EQ(year, 1)), 3)"),
       "1:38: no table with index 3 (tables 0 to 2 exist); minus evaluates its second parameter "
       "first, so select(Students, EQ(year, 1)), written before 3, has not run yet when 3 is "
       "read: if its table is meant, write select(Students, EQ(year, 1)) in place of 3",
       1},
  };
  // Two index cases show the order of evaluation, second parameter first. In "union(3,
  // select(Students, EQ(major, CS)))" the select has already run when 3 is read, so 3 is its
  // result and the union joins a table with itself. In "minus(select(Students, EQ(year, 1)), 3)"
  // the 3 is read first, when only the tables 0 to 2 exist, and the query fails at column 38. The
  // message therefore proposes to write the select itself in place of the index.
  for (const auto& c : cases) {
    // An error and a warning come in one list here, so a case does not say which it expects; the
    // text does, since warnings carry "warning: " after their position.
    const std::vector<std::string> lines = diagnostics_of(c.input);
    // Fatal, because front() needs an element. A failure here also ends the test, so the cases
    // after it are not run, whereas a wrong text or count below lets the loop go on.
    ASSERT_FALSE(lines.empty()) << c.input;
    // The whole line is compared, so a changed word, column or suggestion fails the case. A
    // learner often reads no further than this line, which is why its place in the list matters as
    // much as its text.
    EXPECT_EQ(lines.front(), "relalg: in.txt:" + c.first) << c.input;
    // Guards against follow-up messages: a new warning that also fires on one of these inputs
    // changes its count, even if the first line stays the same.
    EXPECT_EQ(lines.size(), c.count) << c.input;
  }
}

// The counterpart of the test above: many of these queries lie close to one that gets a message,
// and they mark where that message must stop. "EQ(major, cs)" is warned about because CS is
// stored, but "EQ(major, Computer Science)" is not, though it may match no row. "product(Students,
// Enrolled)" has two attributes named sid and stays silent as long as nothing names sid.
// "minus(Students, Students)", with the same name written twice, is accepted, while
// "minus(Enrolled, 2)", where the index hides that both are one table, is not.
TEST(Mistakes, CorrectCourseInputsStaySilent) {
  const struct {
    // A reference, not a copy: it is bound to strings at namespace scope, which outlive the test.
    // A temporary would not do here.
    const std::string& tables;
    // The long minus query is a division: which enrolled students take every course of a set, here
    // DB1 alone. The inner product pairs each enrolled sid with DB1, the inner minus keeps the
    // pairs that Enrolled lacks, and the outer minus removes the students of those pairs. An empty
    // inner result means that nobody is missing a course, so it is a proper answer and no sign of
    // a mistake.
    std::vector<std::string> queries;
  } courses[] = {
      {k_university,
       {"project(Students, name)", "project(select(Students, EQ(major, CS)), name)",
        "project(select(product(Students, rename(Enrolled, E(esid, ecid, grade))), EQ(sid, "
        "esid)), name, grade)",
        "project(select(product(Students, rename(Enrolled, E(esid, ecid, grade))), AND(EQ(sid, "
        "esid), EQ(ecid, DB1))), name)",
        "select(Students, AND(GTE(year, 2), EQ(major, CS)))",
        "select(Students, OR(EQ(major, Math), LT(year, 2)))",
        "select(Students, NOT(EQ(major, CS)))",
        "minus(project(Students, sid), project(Enrolled, sid))",
        "union(project(Students, sid), project(Enrolled, sid))",
        "project(select(product(Courses, rename(Enrolled, E(esid, ecid, grade))), AND(EQ(cid, "
        "ecid), GT(grade, 4))), title)",
        "rename(Courses, C(id, name, cr))", "select(Enrolled, NEQ(grade, 5))",
        "project(select(Courses, LTE(credits, 4)), title, credits)",
        "select(product(Students, project(Courses, title)), EQ(name, Anna))",
        "product(Students, Enrolled)",
        // Shapes near a word between two calls, a space for a comma and an index with "#".
        "select(Students, OR(EQ(major, CS), EQ(major, Math)))",
        "select(Students, AND(GT(year, 1), LT(sid, 3)))", "select(Students, NOT(EQ(major, CS)))",
        "select(Students, GT(year, 2))", "select(Students, EQ(major, Computer Science))",
        "select(Courses, EQ(title, Databases))", "project(0, name)",
        "minus(project(Students, sid), project(Enrolled, sid))",
        "union(select(Students, EQ(major, CS)), select(Students, EQ(year, 3)))",
        "minus(project(Students, sid), project(2, sid))",
        // Shapes near a product whose condition forgot the join: the join with its condition,
        // a product with a one-row table, a self-product relating its two copies, tables with no
        // attributes of one kind.
        "select(product(Students, rename(Enrolled, E(esid, cid, grade))), AND(EQ(sid, esid), "
        "EQ(cid, DB1)))",
        "select(product(Students, select(Courses, EQ(cid, DB1))), EQ(major, CS))",
        "select(product(Students, rename(Students, S(sid2, name2, major2, year2))), GT(year2, "
        "year))",
        "select(product(project(Students, name), project(Courses, title)), EQ(name, Anna))",
        "select(product(Students, rename(Enrolled, E(esid, cid, grade))), OR(EQ(sid, esid), "
        "EQ(cid, AI1)))",
        // Near union or minus of names in another order: the same order, other names.
        "union(project(Students, sid, year), project(Enrolled, sid, grade))",
        "minus(project(Students, major, name), project(select(Students, EQ(year, 1)), major, "
        "name))",
        "union(project(Students, name, sid), rename(project(Enrolled, cid, sid), T(name, sid)))",
        // Near a minus empty with its operands swapped: minus(X, X) on purpose, equal tables, an
        // empty first table, and the division, whose inner minus is empty on these rows.
        "minus(Students, Students)", "minus(project(Enrolled, sid), project(Students, sid))",
        "minus(select(Students, EQ(major, Art)), Students)",
        "minus(project(Enrolled, sid), project(minus(product(project(Enrolled, sid), "
        "project(select(Courses, EQ(cid, DB1)), cid)), project(Enrolled, sid, cid)), sid))",
        // Near numbers written otherwise: whole numbers, decimals that read as meant, "-".
        "select(Enrolled, LT(grade, 5))", "select(Enrolled, GT(grade, 4.5))",
        "select(Students, LTE(year, 2.5))", "select(Students, GT(year, -1))",
        "select(Students, NEQ(year, -2))", "select(Students, GTE(year, -1))"}},
      {k_company,
       {"Employees", "select(Employees, EQ(dno, 5))", "select(Employees, LT(salary, 30000))",
        "select(Employees, NEQ(ename, Smith))",
        "select(select(Employees, GTE(salary, 30000)), LTE(dno, 5))",
        "project(select(product(Employees, Departments), EQ(dno, dnumber)), ename, dname)",
        "select(Employees, AND(GT(salary, 25000), EQ(dno, 5)))",
        "select(Employees, OR(EQ(dno, 4), NOT(LT(salary, 35000))))",
        "project(select(product(Projects, Departments), EQ(dnum, dnumber)), pname, dname)",
        "minus(project(Departments, dnumber), project(Projects, dnum))",
        "union(project(Employees, dno), project(Projects, dnum))",
        "rename(Employees, E(id, name, pay, dept))", "select(Departments, EQ(dname, Research))"}},
      {k_library,
       {"project(select(Books, LT(year, 1900)), title, author)",
        "select(Books, EQ(author, Tolkien))",
        "project(select(product(Members, Loans), EQ(mid, lmid)), mname, lisbn)",
        "project(select(product(Books, select(product(Members, Loans), EQ(mid, lmid))), "
        "EQ(isbn, lisbn)), mname, title)",
        "select(Loans, GTE(due, 20240430))", "select(Members, NEQ(city, Szeged))",
        "minus(project(Books, isbn), project(Loans, lisbn))"}},
  };
  // Three schemas keep the silence from depending on one set of names and values. With the company
  // tables, for instance, "OR(EQ(dno, 4), NOT(LT(salary, 35000)))" keeps Zelaya for the department
  // and Wong for the salary, so both sides of the condition matter.
  for (const auto& course : courses) {
    for (const std::string& query : course.queries) {
      // The line end closes the query and the second one makes the blank line before the first
      // header. Each query runs on its own with fresh tables, so the results of one cannot shift
      // the table indices of the next.
      const run_result run = run_input(query + "\n\n" + course.tables);
      // Errors and warnings both arrive in this list, so an empty one means that the query ran and
      // that nothing about it or its tables was remarked on. On failure the unexpected lines are
      // printed next to the query.
      EXPECT_EQ(run.diagnostics, std::vector<std::string>{}) << query;
    }
  }
  // Here the table texts are what is tested, so each input brings its own. The number of columns
  // decides what a row means: "Anna, 50, 000" fills three declared columns, so it is no salary of
  // 50000 split at the comma. Likewise the type decides about leading zeros: room is char(4) and
  // stores 042 as written, so EQ finds it, whereas the int year would hold 02 as 2 and earn a
  // warning. In the product, b occurs twice, but no condition or project names it afterwards.
  const char* inputs[] = {
      // Blanks after ")" that leave the table as declared without them.
      "R\n\nR(a int)  \n1\n",
      "R\n\nR(b char(5), a int)\t\n x, 1\n",
      "product(R, project(S, b))\n\nR(a int, b char(5))\n1, x\n\nS(a int, b char(5))\n2, z\n",
      // Rows near the shapes of a thousands separator, a comma at the end and a separator other
      // than the comma.
      "E\n\nE(name char(10), salary int, code char(3))\nAnna, 50, 000\n",
      "E\n\nE(name char(10), salary int, dept char(10))\nAnna, 50000, Sales\nBob, 1, 250\n",
      "E\n\nE(name char(10), salary int)\nAnna Maria, 50000\n",
      "E\n\nE(name char(10), note char(20))\nAnna, a;b;c\n",
      "E\n\nE(name char(10), n int)\nAnna, 1000\n",
      "E\n\nE(name char(30))\nAnna Maria Kovacs\n",
      // Char values that are numbers, compared as they are stored.
      "select(R, EQ(room, 042))\n\nR(room char(4))\n042\n101\n",
      "select(R, NEQ(room, 7.50))\n\nR(room char(4))\n7.50\n8\n",
      "select(R, EQ(room, 101))\n\nR(room char(4))\n042\n101\n",
      // Rows near an empty value: a value of one space's width, a 0, commas inside no value.
      "E\n\nE(name char(10), city char(10))\nAnna, 0\nBela, -\n",
      "E\n\nE(name char(10), n int)\nAnna, 0\n",
      "E\n\nE(name char(10), city char(10))\nAnna , Pecs\n",
  };
  for (const char* input : inputs) {
    // The input is printed on failure, since the list has no names for its cases. A warning added
    // for any of the shapes above has to leave these neighbours alone.
    EXPECT_EQ(diagnostics_of(input), std::vector<std::string>{}) << input;
  }
}

}  // namespace

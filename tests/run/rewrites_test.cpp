// Queries written in the lectures' notation (or its words called as functions, as join) or the
// wrong way round, and indices read before the calls that register their tables: the first
// message names the call that was meant, and the input with that call written in runs without a
// message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixtures.h"

using namespace relalg;

namespace {

// The university's tables, and Alumni (#3).
const std::string k_tables = "\n\n" + k_university +
                             "\n"
                             "Alumni(sid int, name char(20), major char(10), year int)\n"
                             "9, Zed, CS, 4\n";

// A query written one way, the first message it gets, and the query with the message's fix
// applied, which must hold the text after the message's last "write ".
struct rewrite_case {
  std::string query;
  // Position and text together, so a wrong column fails as surely as a wrong word. In
  // "project(Students, sid) − project(Enrolled, sid)" the first call takes 22 characters and a
  // space follows, hence 1:24. The text must contain "write ", with the replacement after its last
  // occurrence and nothing behind that except an optional " in place of ...".
  std::string first;  // after "relalg: in.txt:"
  // Exact number of messages the query gives, the first one included. Some faults bring a second
  // message, as the leading parenthesis of "(Students ∪ Alumni) − Alumni" does, and only the first
  // is compared word for word.
  size_t count;
  // The complete corrected query, which can be longer than the message's replacement: for
  // "project(Students ⋈ Enrolled, name, grade)" the message rewrites only the first operand, and
  // the outer project has to be kept around it here.
  std::string applied;
};

// The diagnostics of `query` over the tables.
std::vector<std::string> diagnostics_of(const std::string& query) {
  // Only the messages are returned. The output of the run is dropped, so these tests say nothing
  // about the rows a query yields.
  return run_input(query + k_tables).diagnostics;
}

// Runs each case twice over the same tables: as first written, to compare the first message and
// the number of messages, and then as corrected, to see that no message is left. Between the runs
// it cuts the replacement out of the expected message and looks for it in the corrected query, so
// the two hand-written texts of a case cannot drift apart. An ASSERT that fails leaves this
// function and skips the remaining cases, while an EXPECT lets them go on.
void check_rewrites(const std::vector<rewrite_case>& cases) {
  for (const rewrite_case& c : cases) {
    const std::vector<std::string> lines = diagnostics_of(c.query);
    // Must stop here when there is no message, because front() on an empty vector is undefined
    // behaviour.
    ASSERT_FALSE(lines.empty()) << c.query;
    EXPECT_EQ(lines.front(), "relalg: in.txt:" + c.first) << c.query;
    // Catches extra or lost follow-up messages, which the comparison of the first line cannot see.
    EXPECT_EQ(lines.size(), c.count) << c.query;
    // Searches from the end because the message may quote the user's query before it gives the
    // replacement.
    const size_t write = c.first.rfind("write ");
    // Without this stop, npos + 6 would wrap round to 5, and the next line would quietly take a
    // tail of the message for the replacement.
    ASSERT_NE(write, std::string::npos) << c.first;
    // 6 is the length of "write ", so the text starts at the replacement itself.
    const std::string fix = c.first.substr(write + 6);
    // Cuts off the " in place of 4" that the index messages end with. Where the phrase is absent,
    // find gives npos and substr keeps the whole text. The test is for containment, since the
    // replacement may be a single operand: "0" is looked for in "project(0, name)".
    EXPECT_NE(c.applied.find(fix.substr(0, fix.find(" in place of "))), std::string::npos)
        << c.applied;
    // The list must be empty, so even a warning about the corrected query fails the case.
    EXPECT_EQ(diagnostics_of(c.applied), std::vector<std::string>{}) << c.applied;
  }
}

// The name reported as unknown is the text before the first parenthesis, hence "ρ_{E" for
// "ρ_{E(esid, ...". A join becomes a product with the shared attribute renamed on the right (sid
// to sid2), a select that equates the two, and a project that drops the copy. A ∩ B is A minus (A
// minus B). Division subtracts the sids that lack some course: if 1 has courses 10 and 20 and 2
// has only 10, the product holds (2, 20), which Enrolled does not, so 2 is removed and 1 stays.
TEST(Rewrites, LectureNotationNamesTheCallWithItsOperands) {
  check_rewrites({
      {"π_name(Students)",
       "1:1: Unknown function: π_name; \"π\" is the call project here: write project(Students, "
       "name)",
       1, "project(Students, name)"},
      {"pi_{name, major}(Students)",
       "1:1: Unknown function: pi_{name, major}; \"pi\" is the call project here: write "
       "project(Students, name, major)",
       1, "project(Students, name, major)"},
      {"project(σ major = CS ∧ year ≥ 2 (Students), name)",
       "1:9: Unknown function: σ major = CS ∧ year ≥ 2 ; \"σ\" is the call select here: write "
       "select(Students, AND(EQ(major, CS), GTE(year, 2)))",
       1, "project(select(Students, AND(EQ(major, CS), GTE(year, 2))), name)"},
      // Lecture notation inside an operand is rewritten too, so that the fix runs as written.
      {"π_{name}(σ_{major='CS'}(Students))",
       "1:1: Unknown function: π_{name}; \"π\" is the call project here: write "
       "project(select(Students, EQ(major, CS)), name)",
       1, "project(select(Students, EQ(major, CS)), name)"},
      {"π name, grade (Students ⋈ Enrolled)",
       "1:1: Unknown function: π name, grade ; \"π\" is the call project here: write "
       "project(project(select(product(Students, rename(Enrolled, E(sid2, cid, grade))), EQ(sid, "
       "sid2)), sid, name, major, year, cid, grade), name, grade)",
       1,
       "project(project(select(product(Students, rename(Enrolled, E(sid2, cid, grade))), EQ(sid, "
       "sid2)), sid, name, major, year, cid, grade), name, grade)"},
      {"π_{sid}(Students ∩ σ_{major=CS}(Alumni))",
       "1:1: Unknown function: π_{sid}; \"π\" is the call project here: write "
       "project(minus(Students, minus(Students, select(Alumni, EQ(major, CS)))), sid)",
       1, "project(minus(Students, minus(Students, select(Alumni, EQ(major, CS)))), sid)"},
      {"Students ∪ σ_{year=4}(Alumni)",
       "1:1: Unknown function: Students ∪ σ_{year=4}; \"∪\" is the call union here: write "
       "union(Students, select(Alumni, EQ(year, 4)))",
       1, "union(Students, select(Alumni, EQ(year, 4)))"},
      {"π_{esid}(ρ_{E(esid, ecid, grade)}(Enrolled))",
       "1:1: Unknown function: π_{esid}; \"π\" is the call project here: write "
       "project(rename(Enrolled, E(esid, ecid, grade)), esid)",
       1, "project(rename(Enrolled, E(esid, ecid, grade)), esid)"},
      {"ρ_{E(esid, ecid, grade)}(Enrolled)",
       "1:1: Unknown function: ρ_{E; \"ρ\" is the call rename here: write rename(Enrolled, "
       "E(esid, ecid, grade))",
       2, "rename(Enrolled, E(esid, ecid, grade))"},
      // Parentheses that group operands, as the lectures write them, and one too many.
      {"(Students ∪ Alumni) − Alumni",
       "1:1: Unknown function: ; the parentheses follow no function name: write "
       "minus(union(Students, Alumni), Alumni)",
       2, "minus(union(Students, Alumni), Alumni)"},
      {"Students ∪ (Alumni − Students)",
       "1:1: Unknown function: Students ∪ ; \"∪\" is the call union here: write "
       "union(Students, minus(Alumni, Students))",
       1, "union(Students, minus(Alumni, Students))"},
      {"((Students))",
       "1:1: Unknown function: ; the parentheses follow no function name: write Students", 1,
       "Students"},
      {"Students)", "1:1: no table named \"Students)\"; its \")\" closes no call: write Students",
       1, "Students"},
      {"ρ E(esid, ecid, grade) (Enrolled)",
       "1:1: Unknown function: ρ E; \"ρ\" is the call rename here: write rename(Enrolled, "
       "E(esid, ecid, grade))",
       2, "rename(Enrolled, E(esid, ecid, grade))"},
      {"rho_E(Enrolled)",
       "1:1: Unknown function: rho_E; \"rho\" is the call rename here: write rename(Enrolled, "
       "E(sid, cid, grade))",
       1, "rename(Enrolled, E(sid, cid, grade))"},
      {"project(Students ⋈ Enrolled, name, grade)",
       "1:9: no table named \"Students ⋈ Enrolled\"; \"⋈\" is written as a select over a "
       "product: write project(select(product(Students, rename(Enrolled, E(sid2, cid, grade))), "
       "EQ(sid, sid2)), sid, name, major, year, cid, grade)",
       1,
       "project(project(select(product(Students, rename(Enrolled, E(sid2, cid, grade))), EQ(sid, "
       "sid2)), sid, name, major, year, cid, grade), name, grade)"},
      {"join(Students, Enrolled)",
       "1:1: Unknown function: join; there is no join: write project(select(product(Students, "
       "rename(Enrolled, E(sid2, cid, grade))), EQ(sid, sid2)), sid, name, major, year, cid, "
       "grade)",
       1,
       "project(select(product(Students, rename(Enrolled, E(sid2, cid, grade))), EQ(sid, sid2)), "
       "sid, name, major, year, cid, grade)"},
      {"natural_join(Courses, Enrolled)",
       "1:1: Unknown function: natural_join; there is no join: write "
       "project(select(product(Courses, rename(Enrolled, E(sid, cid2, grade))), EQ(cid, cid2)), "
       "cid, title, credits, sid, grade)",
       1,
       "project(select(product(Courses, rename(Enrolled, E(sid, cid2, grade))), EQ(cid, cid2)), "
       "cid, title, credits, sid, grade)"},
      {"project(NaturalJoin(Enrolled, project(Courses, cid, title)), title)",
       "1:9: Unknown function: NaturalJoin; there is no join: write "
       "project(select(product(Enrolled, rename(project(Courses, cid, title), P(cid2, title))), "
       "EQ(cid, cid2)), sid, cid, grade, title)",
       1,
       "project(project(select(product(Enrolled, rename(project(Courses, cid, title), P(cid2, "
       "title))), EQ(cid, cid2)), sid, cid, grade, title), title)"},
      {"Students ∪ Alumni",
       "1:1: no table named \"Students ∪ Alumni\"; \"∪\" is the call union here: write "
       "union(Students, Alumni)",
       1, "union(Students, Alumni)"},
      {"project(Students, sid) − project(Enrolled, sid)",
       "1:24: warning: \"− project(Enrolled, sid)\" after the \")\" that closes \"project(\" is "
       "ignored; \"−\" is the call minus here: write minus(project(Students, sid), "
       "project(Enrolled, sid))",
       1, "minus(project(Students, sid), project(Enrolled, sid))"},
      {"Courses x Alumni",
       "1:1: no table named \"Courses x Alumni\"; \"x\" is the call product here: write "
       "product(Courses, Alumni)",
       1, "product(Courses, Alumni)"},
      {"Students ∩ Alumni",
       "1:1: no table named \"Students ∩ Alumni\"; \"∩\" is written with minus: write "
       "minus(Students, minus(Students, Alumni))",
       1, "minus(Students, minus(Students, Alumni))"},
      {"divide(project(Enrolled, sid, cid), project(Courses, cid))",
       "1:1: Unknown function: divide; there is no division: write minus(project(project(Enrolled, "
       "sid, cid), sid), project(minus(product(project(project(Enrolled, sid, cid), sid), "
       "project(Courses, cid)), project(Enrolled, sid, cid)), sid))",
       1,
       "minus(project(project(Enrolled, sid, cid), sid), project(minus(product(project(project("
       "Enrolled, sid, cid), sid), project(Courses, cid)), project(Enrolled, sid, cid)), sid))"},
  });
}

// BETWEEN includes both bounds, so it becomes GTE and LTE rather than GT and LT. OR is written
// with two operands, so a list of three values nests to the left: sid in 1, 2, 3 gives OR(OR(1,
// 2), 3). The quotes around 'CS' are dropped in the rewrite. In the project cases only a comma
// separates names, so "sid name" is looked up as one attribute; it starts at column 19, after the
// 18 characters of "project(Students, ".
TEST(Rewrites, SqlConditionsAndListsNameTheCallsMeant) {
  check_rewrites({
      {"select(Students, BETWEEN(year, 2, 3))",
       "1:18: Unknown expression: BETWEEN; there is no BETWEEN: write AND(GTE(year, 2), LTE(year, "
       "3))",
       1, "select(Students, AND(GTE(year, 2), LTE(year, 3)))"},
      {"select(Students, major IN ('CS', 'Math'))",
       "1:18: Unknown expression: major IN ; there is no IN: write OR(EQ(major, CS), EQ(major, "
       "Math))",
       1, "select(Students, OR(EQ(major, CS), EQ(major, Math)))"},
      {"select(Students, in(sid, 1, 2, 3))",
       "1:18: Unknown expression: in; there is no IN: write OR(OR(EQ(sid, 1), EQ(sid, 2)), EQ(sid, "
       "3))",
       1, "select(Students, OR(OR(EQ(sid, 1), EQ(sid, 2)), EQ(sid, 3)))"},
      {"project(Students, sid name)",
       "1:19: project: no attribute \"sid name\" in (sid int, name char(20), major char(10), year "
       "int); names are separated by commas: write sid, name",
       1, "project(Students, sid, name)"},
      {"project(Students, sid; name)",
       "1:19: project: no attribute \"sid; name\" in (sid int, name char(20), major char(10), "
       "year int); names are separated by commas: write sid, name",
       1, "project(Students, sid, name)"},
  });
}

// Several of these are warnings, because the text after a closing parenthesis is ignored rather
// than refused: "EQ(major, CS) OR EQ(major, Math)" would filter on CS alone. The message points at
// the ignored part, here column 32, and not at the call before it. The last two cases misplace one
// parenthesis in opposite directions, give two messages each, and lead to the same corrected
// query.
TEST(Rewrites, CallsWrittenTheWrongWayNameTheCallMeant) {
  check_rewrites({
      {"select(Students, NOT EQ(major, CS))",
       "1:18: Unknown expression: NOT EQ; NOT takes its condition in parentheses: write "
       "NOT(EQ(major, CS))",
       1, "select(Students, NOT(EQ(major, CS)))"},
      {"select(Students, AND(GT(year, 1), NOT LT(sid, 2)))",
       "1:35: Unknown expression: NOT LT; NOT takes its condition in parentheses: write "
       "NOT(LT(sid, 2))",
       1, "select(Students, AND(GT(year, 1), NOT(LT(sid, 2))))"},
      {"select(Students, EQ(major, CS) OR EQ(major, Math))",
       "1:32: warning: \"OR EQ(major, Math)\" after the \")\" that closes \"EQ(\" is ignored; two "
       "conditions are joined by a call: write OR(EQ(major, CS), EQ(major, Math))",
       1, "select(Students, OR(EQ(major, CS), EQ(major, Math)))"},
      {"select(Students, GT(year, 1) and LT(sid, 3))",
       "1:30: warning: \"and LT(sid, 3)\" after the \")\" that closes \"GT(\" is ignored; two "
       "conditions are joined by a call: write AND(GT(year, 1), LT(sid, 3))",
       1, "select(Students, AND(GT(year, 1), LT(sid, 3)))"},
      {"project(Students, sid) minus project(Enrolled, sid)",
       "1:24: warning: \"minus project(Enrolled, sid)\" after the \")\" that closes \"project(\" "
       "is ignored; \"minus\" is the call minus here: write minus(project(Students, sid), "
       "project(Enrolled, sid))",
       1, "minus(project(Students, sid), project(Enrolled, sid))"},
      {"select(Students, GT(year 2))",
       "1:21: warning: GT reads \"year 2\" as one operand and has no second: a space stands "
       "where the comma belongs; write GT(year, 2)",
       1, "select(Students, GT(year, 2))"},
      {"project(#0, name)",
       "1:9: no table named \"#0\"; a table index is written without \"#\": write 0", 1,
       "project(0, name)"},
      {"project(select(Students, EQ(major, CS), name))",
       "1:1: project: no attribute names; the names stand inside \"select(\", whose \")\" comes "
       "after them: write project(select(Students, EQ(major, CS)), name)",
       2, "project(select(Students, EQ(major, CS)), name)"},
      {"project(select(Students, EQ(major, CS))), name)",
       "1:1: project: no attribute names; the names stand after the \")\" that closes "
       "\"project(\": write project(select(Students, EQ(major, CS)), name)",
       2, "project(select(Students, EQ(major, CS)), name)"},
  });
}

// The input holds tables 0 to 3, so 4 would be the result of the first call to run. The second
// parameter is evaluated first, so a 4 inside it is read before the call in the first parameter
// has run. The remedy is to write that call out again where the 4 stood, which is why the
// corrected queries contain it twice. The last case has 4 as the whole second operand, not inside
// another call.
TEST(Rewrites, AnIndexReadBeforeItsCallRunsNamesThatCall) {
  check_rewrites({
      {"minus(select(Students, EQ(major, CS)), select(4, GT(year, 1)))",
       "1:47: no table with index 4 (tables 0 to 3 exist); minus evaluates its second parameter "
       "first, so select(Students, EQ(major, CS)), written before 4, has not run yet when 4 is "
       "read: if its table is meant, write select(Students, EQ(major, CS)) in place of 4",
       1,
       "minus(select(Students, EQ(major, CS)), select(select(Students, EQ(major, CS)), GT(year, "
       "1)))"},
      {"union(project(Students, sid), project(4, sid))",
       "1:39: no table with index 4 (tables 0 to 3 exist); union evaluates its second parameter "
       "first, so project(Students, sid), written before 4, has not run yet when 4 is read: if "
       "its table is meant, write project(Students, sid) in place of 4",
       1, "union(project(Students, sid), project(project(Students, sid), sid))"},
      {"product(select(Courses, GT(credits, 4)), rename(4, C(a, b, c)))",
       "1:49: no table with index 4 (tables 0 to 3 exist); product evaluates its second parameter "
       "first, so select(Courses, GT(credits, 4)), written before 4, has not run yet when 4 is "
       "read: if its table is meant, write select(Courses, GT(credits, 4)) in place of 4",
       1,
       "product(select(Courses, GT(credits, 4)), rename(select(Courses, GT(credits, 4)), C(a, b, "
       "c)))"},
      {"minus(select(Students, EQ(major, CS)), 4)",
       "1:40: no table with index 4 (tables 0 to 3 exist); minus evaluates its second parameter "
       "first, so select(Students, EQ(major, CS)), written before 4, has not run yet when 4 is "
       "read: if its table is meant, write select(Students, EQ(major, CS)) in place of 4",
       1, "minus(select(Students, EQ(major, CS)), select(Students, EQ(major, CS)))"},
  });
}

}  // namespace

namespace {

// A query, an input of tables with a header line at fault, the first message, and the input with
// the message's fix applied.
struct header_case {
  std::string query;
  std::string tables;
  // Begins with a position in the query, although the fault is in a header: the query's error must
  // come first and name the header line inside its text.
  std::string first;
  // Counts the messages that follow the first one too, so a change in how a bad header is reported
  // shows up here.
  size_t count;
  // When fixed_query is empty, the first line of this text must equal the header proposed by the
  // message, character for character.
  std::string fixed_tables;
  // Set only for the duplicate table name, where renaming the second table to Majors means that
  // the query must change as well.
  std::string fixed_query;  // "" when the query stays as it is
};

// A header written the wrong way round can still be read: "int sid" becomes an attribute named
// int, so the query fails later with "no attribute". Each case checks that this later error leads
// back to the header, and then that the input with the header corrected runs without a message.
TEST(Rewrites, AQueryErrorCausedByAHeaderLineNamesThatLineFirst) {
  // Each case brings its own tables instead of k_tables, since the header itself is what varies.
  const header_case cases[] = {
      {"project(Students, name)", "Students(int sid, char(20) name, char(10) major)\n1, Anna, CS\n",
       "1:19: project: no attribute \"name\" in (int char(si), char(20) char(nam), char(10) "
       "char(majo)); the header line 3 reads \"Students(int sid, char(20) name, char(10) "
       "major)\": write Students(sid int, name char(20), major char(10)) there",
       4, "Students(sid int, name char(20), major char(10))\n1, Anna, CS\n", ""},
      {"project(Students, name)", "Students(sid int; name char(20); major char(10))\n1, Anna, CS\n",
       "1:19: project: no attribute \"name\" in (sid char(10)); the header line 3 reads "
       "\"Students(sid int; name char(20); major char(10))\": write Students(sid int, name "
       "char(20), major char(10)) there",
       3, "Students(sid int, name char(20), major char(10))\n1, Anna, CS\n", ""},
      {"project(Students, name)", "Students(sid: int, name: char(20))\n1, Anna\n",
       "1:19: project: no attribute \"name\" in (sid: int, name: char(20)); the header line 3 "
       "reads \"Students(sid: int, name: char(20))\": write Students(sid int, name char(20)) "
       "there",
       3, "Students(sid int, name char(20))\n1, Anna\n", ""},
      {"select(Students, EQ(name, Anna))", "Students(int sid, char(20) name)\n1, Anna\n",
       "1:21: warning: neither \"name\" nor \"Anna\" names an attribute of (int char(si), char(20) "
       "char(nam)): the condition is the same for every row; the header line 3 reads "
       "\"Students(int sid, char(20) name)\": write Students(sid int, name char(20)) there",
       3, "Students(sid int, name char(20))\n1, Anna\n", ""},
      {"project(Students, name)", "(sid int, name char(20))\n1, Anna\n",
       "1:9: no table named \"Students\"; line 3, \"(sid int, name char(20))\", declares a table "
       "without a name: write Students(sid int, name char(20)) there",
       1, "Students(sid int, name char(20))\n1, Anna\n", ""},
      {"project(Students, major)",
       "Students(sid int, name char(20))\n1, Anna\n\nStudents(sid int, major char(10))\n1, CS\n",
       "1:19: project: no attribute \"major\" in (sid int, name char(20)); line 6 declares another "
       "table named \"Students\", which has \"major\", but a name finds the first table of that "
       "name: give that table a name of its own and use it here",
       2, "Students(sid int, name char(20))\n1, Anna\n\nMajors(sid int, major char(10))\n1, CS\n",
       "project(Majors, major)"},
  };
  for (const header_case& c : cases) {
    const std::vector<std::string> lines = run_input(c.query + "\n\n" + c.tables).diagnostics;
    // Guards front() below. It stands in the test body, so a failure here ends the whole test and
    // the later cases do not run.
    ASSERT_FALSE(lines.empty()) << c.tables;
    EXPECT_EQ(lines.front(), "relalg: in.txt:" + c.first) << c.tables;
    EXPECT_EQ(lines.size(), c.count) << c.tables;
    // Gives npos for the duplicate-name case, whose message proposes no text to write. The value
    // is used only in the branch below, which that case does not enter, so a new case with an
    // empty fixed_query needs ": write " in its message.
    const size_t write = c.first.rfind(": write ");
    if (c.fixed_query.empty()) {
      // Takes what stands between ": write " (8 characters) and the last " there". With the first
      // at p and the second at q, the header starts at p + 8 and is q - p - 8 characters long.
      const std::string fix = c.first.substr(write + 8, c.first.rfind(" there") - write - 8);
      // Compares for equality, not containment, because the message gives the entire header line;
      // the rows below it are left out by cutting at the first line break.
      EXPECT_EQ(c.fixed_tables.substr(0, c.fixed_tables.find('\n')), fix) << c.first;
    }
    // Most corrections touch the tables alone, so the query under test is run again unchanged
    // unless the case supplies another.
    const std::string query = c.fixed_query.empty() ? c.query : c.fixed_query;
    EXPECT_EQ(run_input(query + "\n\n" + c.fixed_tables).diagnostics, std::vector<std::string>{})
        << c.fixed_tables;
  }
}

}  // namespace

namespace {

// A row with too many values gets a warning, and one with too few an error. The commas in a number
// count as separators: "Anna, 50,000, Sales" splits into Anna, 50, 000 and Sales, four values for
// three attributes, so salary takes 50 and dept takes "000". In the last three cases the row has
// no comma at all and counts as one value.
TEST(Rewrites, ARowNamesTheSeparatorOrTheValueAtFault) {
  // The number stands in the middle on purpose: a comma inside it then shifts the value of dept
  // too, which the expected messages spell out.
  const std::string header = "E(name char(10), salary int, dept char(10))\n";
  const struct {
    std::string row;
    std::string first;  // after "relalg: in.txt:4: "
    size_t count;
    // The complete corrected row, even where the message names only one value of it, such as
    // 50000.
    std::string fixed_row;
  } cases[] = {
      {"Anna, 50,000, Sales",
       "warning: the row has 4 values, but table \"E\" has 3 attributes: \"50,000\" is one "
       "number written with a thousands separator, so salary takes 50 and dept takes \"000\": "
       "write 50000",
       1, "Anna, 50000, Sales"},
      {"Bob, 1,250,000, Sales",
       "warning: the row has 5 values, but table \"E\" has 3 attributes: \"1,250,000\" is one "
       "number written with a thousands separator, so salary takes 1 and dept takes \"250\": "
       "write 1250000",
       1, "Bob, 1250000, Sales"},
      {"Anna, 50000, Sales,",
       "warning: the row has 4 values, but table \"E\" has 3 attributes: the row ends with "
       "\",\", which starts an empty value that is ignored: delete the last comma",
       1, "Anna, 50000, Sales"},
      {"Anna 50000 Sales",
       "the row has 1 value, but table \"E\" has 3 attributes; values are separated by commas, "
       "and this row separates them by spaces: write Anna, 50000, Sales",
       1, "Anna, 50000, Sales"},
      {"Anna;50000;Sales",
       "the row has 1 value, but table \"E\" has 3 attributes; values are separated by commas, "
       "and this row separates them by \";\" (as a CSV export may): write Anna, 50000, Sales",
       1, "Anna, 50000, Sales"},
      {"Anna\t50000\tSales",
       "the row has 1 value, but table \"E\" has 3 attributes; values are separated by commas, "
       "and this row separates them by tabs: write Anna, 50000, Sales",
       1, "Anna, 50000, Sales"},
  };
  for (const auto& c : cases) {
    // Valid for the header above, so the row is the only thing left to report. The string already
    // holds the line break and the blank line.
    const std::string query = "select(E, EQ(dept, Sales))\n\n";
    const std::vector<std::string> lines = run_input(query + header + c.row + "\n").diagnostics;
    // Guards front() on the next line; a failure ends the test, not just this case.
    ASSERT_FALSE(lines.empty()) << c.row;
    EXPECT_EQ(lines.front(), "relalg: in.txt:4: " + c.first) << c.row;
    EXPECT_EQ(lines.size(), c.count) << c.row;
    // The message about the trailing comma has no ": write ", so npos + 8 wraps to 7 and this
    // holds a meaningless tail of it. That does no harm while the branch below leaves it unused
    // for that message, and substr does not throw because the message is longer than 7 characters.
    const std::string fix = c.first.substr(c.first.rfind(": write ") + 8);
    // This advice removes something instead of giving a text to write, so it is checked the other
    // way round: putting the comma back on the corrected row must give the faulty one.
    if (c.first.ends_with("delete the last comma")) {
      EXPECT_EQ(c.fixed_row + ",", c.row);
    } else {
      // Containment covers both kinds of advice, a single value (50000) and a whole row (Anna,
      // 50000, Sales).
      EXPECT_NE(c.fixed_row.find(fix), std::string::npos) << c.fixed_row;
    }
    // Same query and header as in the first run, so the row is the only difference between an
    // input with a message and one without.
    EXPECT_EQ(run_input(query + header + c.fixed_row + "\n").diagnostics,
              std::vector<std::string>{})
        << c.fixed_row;
  }
}

}  // namespace

// Queries that run without a fault and give a plausible result that is not the one meant, and
// rows with an empty value: each gets a warning at its place, and the query or row the warning
// says to write runs without a message. (Correct queries of the same shapes: mistakes_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixtures.h"

using namespace relalg;

namespace {

// The university's tables, Alumni (#3) and Rooms (#4), whose numbers are stored as texts.
const std::string k_tables = "\n\n" + k_university +
                             "\n"
                             "Alumni(sid int, name char(20), major char(10), year int)\n"
                             "9, Zed, CS, 4\n"
                             "\n"
                             "Rooms(room char(4), seats int)\n"
                             "042, 30\n"
                             "101, 50\n"
                             "7.50, 10\n";

// A query, the first message it gets (after "relalg: in.txt:"), the number of messages, and the
// query with the message's fix applied: it holds the text after the message's last "write ".
struct trap_case {
  std::string query;
  // It starts with line and column, counted from 1: in "project(select(...", the outer name and
  // its parenthesis take 8 characters, so a message about the select begins "1:9:". It is compared
  // as a whole, so rewording a warning means changing these cases too.
  std::string first;
  size_t count;
  // This is the whole query again, even where the message spells out only the part to replace.
  std::string applied;
};

// The query has to come first and the tables after it: `k_tables` begins with the blank line that
// separates them. All four tables are in each run, so a table row that drew a message of its own
// would break every case that expects silence.
std::vector<std::string> diagnostics_of(const std::string& query) {
  return run_input(query + k_tables).diagnostics;
}

// Runs each case twice. The query as written must give the expected first message and count, and
// leave the output free of messages; the applied query must then contain the advice taken from
// that message and run silently. This ties the advice to a query that was really run, not just to
// wording.
void check_traps(const std::vector<trap_case>& cases) {
  for (const trap_case& c : cases) {
    const run_result run = run_input(c.query + k_tables);
    // An assertion, not an expectation, because front() on an empty vector is undefined. A failure
    // here leaves the function, so the remaining cases of the call are not run.
    ASSERT_FALSE(run.diagnostics.empty()) << c.query;
    EXPECT_EQ(run.diagnostics.front(), "relalg: in.txt:" + c.first) << c.query;
    EXPECT_EQ(run.diagnostics.size(), c.count) << c.query;
    // Warnings never change the output file: it holds the result, not a message.
    EXPECT_EQ(run.output.find("relalg: "), std::string::npos) << c.query;
    // The advice is whatever follows the last "write ", so a message in this table has to end with
    // its replacement text and nothing after it.
    const size_t write = c.first.rfind("write ");
    // Without this stop, npos + 6 would wrap round to 5, and the next check would search for an
    // arbitrary tail of the message.
    ASSERT_NE(write, std::string::npos) << c.first;
    // The 6 is the length of "write ". The advice may be a whole call or a single operand, hence a
    // search and not an equality: "-1" is found in "select(Students, GT(year, -1))".
    EXPECT_NE(c.applied.find(c.first.substr(write + 6)), std::string::npos) << c.applied;
    EXPECT_EQ(diagnostics_of(c.applied), std::vector<std::string>{}) << c.applied;
  }
}

// Each condition tests one table only, so the product stays unjoined: the first query keeps 3
// students times 2 DB1 rows, 6 pairs, of which only 2 agree on sid. Where both tables share the
// attribute's name, the advice renames it in the second table first; the second case has already
// renamed it, so its advice only adds the EQ. An operand that is itself a call is referred to as
// "the second table".
TEST(Traps, AProductWhoseConditionForgotTheJoinNamesTheJoin) {
  check_traps({
      {"select(product(Students, Enrolled), EQ(cid, DB1))",
       "1:1: warning: the condition of select compares no attribute of Students with one of "
       "Enrolled, so every row of Students is paired with every row of Enrolled that it keeps; to "
       "join them on sid, write select(product(Students, rename(Enrolled, E(sid2, cid, grade))), "
       "AND(EQ(cid, DB1), EQ(sid, sid2)))",
       1,
       "select(product(Students, rename(Enrolled, E(sid2, cid, grade))), AND(EQ(cid, DB1), "
       "EQ(sid, sid2)))"},
      {"project(select(product(Students, rename(Enrolled, E(esid, ecid, grade))), EQ(ecid, DB1)), "
       "name)",
       "1:9: warning: the condition of select compares no attribute of Students with one of the "
       "second table, so every row of Students is paired with every row of the second table that "
       "it keeps; to join them on sid and esid, write select(product(Students, rename(Enrolled, "
       "E(esid, ecid, grade))), AND(EQ(ecid, DB1), EQ(sid, esid)))",
       1,
       "project(select(product(Students, rename(Enrolled, E(esid, ecid, grade))), AND(EQ(ecid, "
       "DB1), EQ(sid, esid))), name)"},
      {"select(product(Courses, Enrolled), GT(grade, 4))",
       "1:1: warning: the condition of select compares no attribute of Courses with one of "
       "Enrolled, so every row of Courses is paired with every row of Enrolled that it keeps; to "
       "join them on cid, write select(product(Courses, rename(Enrolled, E(sid, cid2, grade))), "
       "AND(GT(grade, 4), EQ(cid, cid2)))",
       1,
       "select(product(Courses, rename(Enrolled, E(sid, cid2, grade))), AND(GT(grade, 4), EQ(cid, "
       "cid2)))"},
      {"select(product(Students, Enrolled), NOT(EQ(major, CS)))",
       "1:1: warning: the condition of select compares no attribute of Students with one of "
       "Enrolled, so every row of Students is paired with every row of Enrolled that it keeps; to "
       "join them on sid, write select(product(Students, rename(Enrolled, E(sid2, cid, grade))), "
       "AND(NOT(EQ(major, CS)), EQ(sid, sid2)))",
       1,
       "select(product(Students, rename(Enrolled, E(sid2, cid, grade))), AND(NOT(EQ(major, CS)), "
       "EQ(sid, sid2)))"},
  });
}

// Alumni's only row, projected to (year, sid), is 4, 9, so the union would put the year 4 under
// sid. The advice wraps the second operand in another project and leaves the inner one as written.
// The wording differs by operator: values "stand under" the wrong attribute in a union, but "are
// compared with" it in a minus.
TEST(Traps, UnionOrMinusOfNamesInAnotherOrderProjectsThemIntoOrder) {
  check_traps({
      {"union(project(Students, sid, year), project(Alumni, year, sid))",
       "1:1: warning: union matches attributes by position, not by name: the second table's "
       "(year, sid) are the first's (sid, year) in another order, so its year values stand under "
       "sid; write union(project(Students, sid, year), project(project(Alumni, year, sid), sid, "
       "year))",
       1, "union(project(Students, sid, year), project(project(Alumni, year, sid), sid, year))"},
      {"minus(project(Students, major, name), project(Alumni, name, major))",
       "1:1: warning: minus matches attributes by position, not by name: the second table's "
       "(name, major) are the first's (major, name) in another order, so its name values are "
       "compared with major; write minus(project(Students, major, name), project(project(Alumni, "
       "name, major), major, name))",
       1,
       "minus(project(Students, major, name), project(project(Alumni, name, major), major, "
       "name))"},
      // Types that differ with the order: the order is named, not the types.
      {"union(project(Students, sid, name), project(Alumni, name, sid))",
       "1:1: warning: union matches attributes by position, not by name: the second table's "
       "(name, sid) are the first's (sid, name) in another order, so its name values stand under "
       "sid; write union(project(Students, sid, name), project(project(Alumni, name, sid), sid, "
       "name))",
       1, "union(project(Students, sid, name), project(project(Alumni, name, sid), sid, name))"},
  });
}

// The row counts follow from the tables: 2 of 3 students major in CS, so Students holds 1 more;
// the union of Students and Alumni has 4 sids against Alumni's 1, so 3 more. The operands are
// named when they are plain tables and otherwise called the first or second table.
TEST(Traps, AMinusEmptyWithItsOperandsSwappedSaysSo) {
  check_traps({
      {"minus(select(Students, EQ(major, CS)), Students)",
       "1:1: warning: minus keeps no row: every row of the first table is also in Students, which "
       "holds 1 row more; if the rows of Students that the first table lacks are meant, the "
       "operands are swapped: write minus(Students, select(Students, EQ(major, CS)))",
       1, "minus(Students, select(Students, EQ(major, CS)))"},
      {"project(minus(project(Alumni, sid), project(union(Students, Alumni), sid)), sid)",
       "1:9: warning: minus keeps no row: every row of the first table is also in the second "
       "table, which holds 3 rows more; if the rows of the second table that the first table "
       "lacks are meant, the operands are swapped: write minus(project(union(Students, Alumni), "
       "sid), project(Alumni, sid))",
       1, "project(minus(project(union(Students, Alumni), sid), project(Alumni, sid)), sid)"},
      {"select(minus(Alumni, union(Alumni, Students)), EQ(major, CS))",
       "1:8: warning: minus keeps no row: every row of Alumni is also in the second table, which "
       "holds 3 rows more; if the rows of the second table that Alumni lacks are meant, the "
       "operands are swapped: write minus(union(Alumni, Students), Alumni)",
       1, "select(minus(union(Alumni, Students), Alumni), EQ(major, CS))"},
  });
}

// For ordered comparisons the advice keeps the meaning over whole numbers: grade < 4.5 becomes
// LT(grade, 5), while reading 4.5 as 4 would lose the grade 4. With the number first, GT(2.5,
// year) is turned round to LT(year, 3). EQ and NEQ compare texts, so there the advice gives the
// stored spelling, such as 042. The last two cases advise the operand alone.
TEST(Traps, ANumberWrittenOtherwiseThanItsValuesSaysHowTheyAreWritten) {
  check_traps({
      {"select(Enrolled, LT(grade, 4.5))",
       "1:28: warning: \"4.5\" is no whole number, and grade is an int: LT reads it as 4; for "
       "grade < 4.5, write LT(grade, 5)",
       1, "select(Enrolled, LT(grade, 5))"},
      {"select(Students, GTE(year, 1.5))",
       "1:28: warning: \"1.5\" is no whole number, and year is an int: GTE reads it as 1; for "
       "year >= 1.5, write GTE(year, 2)",
       1, "select(Students, GTE(year, 2))"},
      {"select(Students, GT(2.5, year))",
       "1:21: warning: \"2.5\" is no whole number, and year is an int: GT reads it as 2; for year "
       "< 2.5, write LT(year, 3)",
       1, "select(Students, LT(year, 3))"},
      {"select(Enrolled, EQ(grade, 5.0))",
       "1:28: warning: \"5.0\" is no whole number, and grade is an int: EQ compares texts, and "
       "grade never holds \"5.0\": for grade = 5.0, write EQ(grade, 5)",
       1, "select(Enrolled, EQ(grade, 5))"},
      {"select(Rooms, EQ(room, 42))",
       "1:24: warning: no value of room is \"42\", but \"042\" is: EQ compares texts, so a number "
       "must be written as it is stored: write EQ(room, 042)",
       1, "select(Rooms, EQ(room, 042))"},
      {"select(Rooms, NEQ(7.5, room))",
       "1:19: warning: no value of room is \"7.5\", but \"7.50\" is: NEQ compares texts, so a "
       "number must be written as it is stored: write NEQ(7.50, room)",
       1, "select(Rooms, NEQ(7.50, room))"},
      {"select(Students, GT(year, \u22121))",
       "1:27: warning: \"\u22121\" is written with the sign \"\u2212\" (U+2212), not the \"-\" of "
       "a number, so GT reads it as 0: write -1",
       1, "select(Students, GT(year, -1))"},
      {"select(Rooms, EQ(seats, \u221230))",
       "1:25: warning: \"\u221230\" is written with the sign \"\u2212\" (U+2212), not the \"-\" "
       "of a number, so the int seats never holds it: write -30",
       1, "select(Rooms, EQ(seats, -30))"},
  });
}

TEST(Traps, AnEmptyValueInARowNamesItsAttribute) {
  // The query projects only dept, yet an empty city is expected to warn too: the message depends
  // on the row, not on what the query reads.
  const std::string header = "E(name char(10), city char(10), dept char(10))\n";
  const struct {
    // An empty value may be nothing at all or only spaces, in the middle or at the end of the row.
    std::string row;
    std::string fixed_row;
  } cases[] = {
      {"Anna, , Sales", "Anna, Pecs, Sales"},     {"Anna,,Sales", "Anna,Pecs,Sales"},
      {"Anna,   , Sales", "Anna,   Pecs, Sales"}, {"Anna, Pecs, ", "Anna, Pecs, Sales"},
      {"Anna, Pecs,", "Anna, Pecs, Sales"},
  };
  const std::string query = "project(E, dept)\n\n";
  for (const auto& c : cases) {
    const std::vector<std::string> lines = run_input(query + header + c.row + "\n").diagnostics;
    // Works only while the empty value is city or dept. "Anna, Pecs, " ends in a space, so its
    // last value, dept, is empty; "Anna, , Sales" ends in a letter, so it is city.
    const std::string attribute = c.row.ends_with(' ') || c.row.ends_with(',') ? "dept" : "city";
    // Comparing the whole list also checks that the row gives exactly one message.
    EXPECT_EQ(lines,
              std::vector<std::string>{
                  "relalg: in.txt:4: warning: the value of attribute \"" + attribute +
                  "\" is empty: it is stored as \"\", which prints as nothing (an empty "
                  "line where it stands alone), and a comparison reads the attribute's "
                  "name in its place; write the value between the commas"})
        << c.row;
    EXPECT_EQ(run_input(query + header + c.fixed_row + "\n").diagnostics,
              std::vector<std::string>{})
        << c.fixed_row;
  }
}

}  // namespace

// Reading exercise sheets: a whole sheet, and a table of faulty ones with the line and message of
// each fault.
#include "check/exercise_sheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives sheet texts to read_sheet and checks either the exercise_sheet it fills or the first fault
// it returns; an empty list of faults means the sheet was read. Line numbers count from 1 and are
// compared exactly, so adding or removing a line in this text changes the numbers and the padded
// table input expected below. Each sheet is read into a fresh exercise_sheet, so nothing carries
// over from one to the next.
constexpr char k_sheet[] =
    "# sheet 3\n"
    "database library\n"
    "Member(mid int, name char(20))\n"
    "1, Anna\n"
    "key Member(mid)\n"
    "foreign key Loan(mid) references Member(mid)\n"
    "points right 2, columns 1.5\n"
    "\n"
    "exercise e1\n"
    "text The names\n"
    "text of the members.\n"
    "query project(Member, name)\n"
    "points wrong 0.5\n"
    "exercise e-2\n"
    "query Member\n";

TEST(ExerciseSheet, ReadsDatabasesKeysPointsAndExercises) {
  relalg::exercise_sheet sheet;
  EXPECT_TRUE(relalg::read_sheet(k_sheet, sheet).empty());
  ASSERT_EQ(sheet.databases.size(), 1u);
  EXPECT_EQ(sheet.databases[0].name, "library");
  // Line for line with the sheet after two lines: the header line is line 3, its row line 4.
  EXPECT_EQ(sheet.databases[0].input,
            "tables\n\n\n\nMember(mid int, name char(20))\n1, Anna\n\n\n\n\n\n\n\n\n\n\n\n");
  ASSERT_EQ(sheet.keys.size(), 2u);
  // No table Loan is in the sheet and there is still no fault, so reading does not check the names
  // in a key.
  EXPECT_EQ(sheet.keys[1].text, "Loan(mid) references Member(mid)");
  EXPECT_TRUE(sheet.keys[1].foreign);
  EXPECT_EQ(sheet.keys[1].line, 6);
  ASSERT_EQ(sheet.exercises.size(), 2u);
  const relalg::sheet_exercise& first = sheet.exercises[0];
  // Two text lines are joined with one space.
  EXPECT_EQ(first.text, "The names of the members.");
  EXPECT_EQ(first.query, "project(Member, name)");
  EXPECT_EQ(first.query_line, 12);
  // e1 takes right and columns from the points line above the exercises and replaces only wrong.
  EXPECT_EQ(first.points.of(relalg::verdict::right), 2);
  EXPECT_EQ(first.points.of(relalg::verdict::columns), 1.5);
  EXPECT_EQ(first.points.of(relalg::verdict::wrong), 0.5);
  // The 0.5 set inside e1 must not reach the next exercise, where wrong is back at 0.
  EXPECT_EQ(sheet.exercises[1].points.of(relalg::verdict::wrong), 0);
  EXPECT_EQ(sheet.exercises[1].points.most(), 2);
}

struct faulty_sheet {
  const char* text;
  int line;
  const char* message;
};

TEST(ExerciseSheet, FaultsNameTheirLineAndTheFix) {
  const faulty_sheet sheets[] = {
      {"database\nR(a int)\nexercise e1\nquery R\nSELECT * FROM R\n", 5,
       "\"SELECT * FROM R\" is not understood here: a line of a sheet starts with database, key, "
       "foreign key, points, exercise, text or query, or # for a comment; tables follow a "
       "database line"},
      {"database\nR(a int)\nexercise e1\n", 3,
       "exercise e1 has no query: write \"query\" and the reference query on a line after it"},
      {"database\nR(a int)\nexercise e1\nquery R\nquery R\n", 5,
       "exercise e1 has a query already, on line 4: keep one"},
      {"database\nR(a int)\nexercise e1\nquery R\nexercise e1\nquery R\n", 5,
       "exercise e1 is on line 3 already: give each exercise its own name"},
      {"database\nR(a int)\nexercise my exercise\nquery R\n", 3,
       "an exercise needs a name of letters, digits, \"-\" and \"_\", such as e1: its answers are "
       "the files named so"},
      {"database\nR(a int)\nquery R\n", 3,
       "a query line belongs to an exercise: write \"exercise NAME\" before it"},
      {"database\nR(a int)\npoints right two\nexercise e1\nquery R\n", 3,
       "\"right two\" is not a verdict and its points: write them as points right 2, names 2, "
       "columns 1, wrong 0"},
      {"database\nR(a int)\nforeign R(a) references R(a)\nexercise e1\nquery R\n", 3,
       "a foreign key is written as: foreign key Loan(mid) references Member(mid)"},
      {"exercise e1\nquery R\n", 1,
       "the sheet has no tables: write \"database\", then the tables as in an input file"},
      {"database\nR(a int)\n", 2,
       "the sheet has no exercise: write \"exercise e1\", a text line and a query line"},
  };
  for (const faulty_sheet& c : sheets) {
    relalg::exercise_sheet sheet;
    const auto faults = relalg::read_sheet(c.text, sheet);
    // Stops here on an empty list, because faults[0] below would read past its end.
    ASSERT_FALSE(faults.empty()) << c.text;
    // Only the first fault is compared; a text may give more.
    EXPECT_EQ(faults[0].line, c.line) << c.text;
    EXPECT_EQ(faults[0].message, c.message) << c.text;
  }
}

TEST(ExerciseSheet, AKeywordLineEndsATableAndAByteOrderMarkIsIgnored) {
  relalg::exercise_sheet sheet;
  // The literal is split after the mark because the d and a of "database" are hex digits and would
  // be taken into the \xBF escape.
  EXPECT_TRUE(relalg::read_sheet("\xEF\xBB\xBF"
                                 "database\r\nR(a int)\r\n1\r\nexercise e1\r\n"
                                 "query R\r\n",
                                 sheet)
                  .empty());
  // The carriage returns are gone, and the exercise line has ended the rows of R without a blank
  // line between them.
  EXPECT_EQ(sheet.databases[0].input, "tables\n\n\nR(a int)\n1\n\n\n");
  EXPECT_EQ(sheet.exercises[0].query, "R");
}

}  // namespace

// Keys and foreign keys: how they are written, which rows break them, the part of a choice of rows
// that keeps them, and the generated databases, which must all keep them.
#include "check/key_constraints.h"

#include <gtest/gtest.h>

#include <string>

#include "check/database_generator.h"

namespace {

using relalg::check_database;
using relalg::key_constraints;

// Member(mid, name) with rows 1 Anna, 2 Bo, 3 Cy; Loan(mid, isbn) with rows 1 10, 3 11, 4 12.
check_database library() {
  return {"library",
          {{"Member", {"mid", "name"}, {"int", "20"}, {{"1", "Anna"}, {"2", "Bo"}, {"3", "Cy"}}},
           {"Loan", {"mid", "isbn"}, {"int", "int"}, {{"1", "10"}, {"3", "11"}, {"4", "12"}}}}};
}

// Both add functions return an empty text on success and the fault otherwise, so a refused
// declaration fails the test that called this helper.
key_constraints declared(const check_database& db) {
  key_constraints constraints;
  EXPECT_EQ(relalg::add_key("Member(mid)", db, constraints), "");
  EXPECT_EQ(relalg::add_foreign_key("Loan(mid) references Member(mid)", db, constraints), "");
  return constraints;
}

TEST(KeyConstraints, FaultsInHowTheyAreWritten) {
  const check_database db = library();
  // "Member()" counts as naming one attribute with an empty name, not as naming none, which is why
  // its fault speaks of "".
  const std::pair<const char*, const char*> keys[] = {
      {"Membr(mid)", "no table named \"Membr\""},
      {"Member(id)", "no attribute \"id\" in Member(mid int, name char(20))"},
      {"Member mid", "\"Member mid\" is not a table and its attributes, such as Member(mid)"},
      {"Member()", "no attribute \"\" in Member(mid int, name char(20))"},
  };
  for (const auto& [text, problem] : keys) {
    // A fresh object for each text, so that finding it empty afterwards shows that the refused key
    // left nothing behind.
    key_constraints constraints;
    EXPECT_EQ(relalg::add_key(text, db, constraints), problem) << text;
    EXPECT_TRUE(constraints.empty()) << text;
  }
  const std::pair<const char*, const char*> foreign[] = {
      {"Loan(mid) Member(mid)", "a foreign key is written as Loan(mid) references Member(mid)"},
      {"Loan(mid, isbn) references Member(mid)",
       "Loan(mid, isbn) and Member(mid) must name as many attributes, at least one"},
      {"Loan(mid) references Member(name)",
       "the first attributes of Loan(mid) and Member(name) are of different types (int and char)"},
  };
  for (const auto& [text, problem] : foreign) {
    key_constraints constraints;
    EXPECT_EQ(relalg::add_foreign_key(text, db, constraints), problem) << text;
  }
}

TEST(KeyConstraints, FirstViolationNamesTheRowAndWhy) {
  check_database db = library();
  const key_constraints constraints = declared(db);
  const auto orphan = relalg::first_violation(db, constraints);
  ASSERT_TRUE(orphan);
  // Rows are numbered from 0 through all tables in order: members take 0 to 2 and loans 3 to 5, so
  // the loan of member 4 is row 5.
  EXPECT_EQ(orphan->row, 5);
  EXPECT_EQ(orphan->reason, "Loan(mid) = 4 refers to Member(mid), but no row of Member holds 4");
  // The new member becomes row 3 and moves the loans up to 4 to 6. Both the repeated key at 3 and
  // the orphan at 6 now break a rule, and the lower row is reported.
  db.tables[0].rows.push_back({"2", "Bea"});
  const auto repeated = relalg::first_violation(db, constraints);
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->row, 3);
  EXPECT_EQ(repeated->reason,
            "a second row with the key Member(mid) = 2, which should tell rows apart");
  // Leaves out 3 and 6, the two rows at fault; members 1, 2 and 3 stay with the loans of 1 and 3.
  const relalg::row_choice kept{0, 1, 2, 4, 5};
  EXPECT_FALSE(relalg::first_violation(db, constraints, &kept) &&
               relalg::first_violation(db, constraints, &kept)->row < 5);
}

TEST(KeyConstraints, DroppingAParentDropsTheRowsThatReferToIt) {
  const check_database db = library();
  const key_constraints constraints = declared(db);
  // Rows 0-2 are members 1, 2, 3; rows 3-5 the loans of members 1, 3 and 4.
  EXPECT_EQ(relalg::keeping_references(db, constraints, {0, 1, 2, 3, 4, 5}),
            (relalg::row_choice{0, 1, 2, 3, 4}));
  // Only member 2 is chosen, so the loans of members 1 and 3 lose the rows they refer to.
  EXPECT_EQ(relalg::keeping_references(db, constraints, {1, 3, 4}), (relalg::row_choice{1}));
  EXPECT_EQ(relalg::keeping_references(db, constraints, {0, 3}), (relalg::row_choice{0, 3}));
}

TEST(KeyConstraints, EveryGeneratedDatabaseKeepsThem) {
  const check_database db = library();
  const key_constraints constraints = declared(db);
  // The database handed over breaks the foreign key itself, with the loan of member 4, so copying
  // its rows as they are would fail below.
  relalg::database_generator generator(db, {"1", "Bo"}, {{"mid", "1"}}, constraints, 400, 20);
  int loans = 0;
  for (long number = 0; number <= 400; ++number) {
    const check_database made = generator.database(number);
    const auto broken = relalg::first_violation(made, constraints);
    // The message is evaluated only when the expectation fails, so an empty result is not
    // dereferenced here.
    EXPECT_FALSE(broken) << "database " << number << ": " << broken->reason;
    loans += static_cast<int>(made.tables[1].rows.size());
  }
  EXPECT_GT(loans, 200) << "loans that refer to members are generated, not only dropped";
}

TEST(KeyConstraints, GeneratedValuesComeFromTheTablesAndTheComparedConstants) {
  const check_database db = library();
  // The constraints are empty here. Oslo is among the constants but is paired with no attribute,
  // so it must not turn up as a name.
  relalg::database_generator generator(db, {"city", "Oslo", "mid", "7"}, {{"mid", "7"}}, {}, 400,
                                       20);
  for (long number = 1; number <= 200; ++number) {
    const check_database made = generator.database(number);
    for (const auto& row : made.tables[0].rows) {
      // 1, 2 and 3 stand in the table; 7 is the constant compared with mid, and 6 and 8 are its
      // neighbours.
      EXPECT_TRUE(row[0] == "1" || row[0] == "2" || row[0] == "3" || row[0] == "6" ||
                  row[0] == "7" || row[0] == "8")
          << "database " << number << " has the member number " << row[0];
      EXPECT_TRUE(row[1] == "Anna" || row[1] == "Bo" || row[1] == "Cy")
          << "database " << number << " has the member name " << row[1];
    }
  }
}

}  // namespace

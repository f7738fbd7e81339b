// The registry and the operators: table indices, row order and deduplication, schemas, the
// comparison filters' operand rules, and the operand mismatches that are refused.
#include "algebra/database.h"

#include <gtest/gtest.h>

#include "fixtures.h"

using namespace relalg;

namespace {

using lines = std::vector<std::string>;

// Runs the operators of a Database over small tables and compares what they register, printed as
// text with the header first, so one comparison covers schema, row order and deduplication. Tests
// register input tables through add(), which gives back a pointer that must stay good while
// further tables are registered. Operators take such pointers and return the index of a new table,
// which printed() or gettable() turns back into a table. GoogleTest builds a new fixture for each
// test, so indices start at 0 again and no table carries over.
class DatabaseTest : public testing::Test {
 protected:
  const table* add(std::string_view header, std::initializer_list<std::string_view> data = {}) {
    db.addtable(read_header(header));
    // Only a row with too few values fails the test here; other faults that addlines reports pass
    // without a message, so a test must show their effect in its expected rows.
    for (const line_fault& fault : db.addlines(std::vector<std::string_view>(data))) {
      EXPECT_NE(fault.fault, line_fault::what::too_few_values) << header;
    }
    // The header was registered just above and data lines add no table, so the highest index is
    // the new table's.
    return db.gettable(db.getnumoftables() - 1);
  }
  // The index must belong to a registered table: gettable gives null outside the range, and the
  // result is dereferenced here.
  lines printed(int index) const { return printed_lines(*db.gettable(index)); }

  Database db;
};

TEST_F(DatabaseTest, RegistryFindsTablesByIndexAndFirstByName) {
  const table* r = add("R(a int)");
  const table* second_r = add("R(b int)");
  EXPECT_EQ(db.gettable(0), r);
  EXPECT_EQ(db.gettable(1), second_r);
  // With two tables the valid indices are 0 and 1, so 2 and -1 probe just past each end.
  EXPECT_EQ(db.gettable(2), nullptr);
  EXPECT_EQ(db.gettable(-1), nullptr);
  EXPECT_EQ(db.gettable("R"), r);
  EXPECT_EQ(db.gettable("S"), nullptr);
  EXPECT_EQ(db.gettable(""), nullptr);
  // A derived table takes the next free index: 2 after the two input tables, then 3 for the same
  // union run again, as results are not shared.
  EXPECT_EQ(db.unionf(r, r), 2);
  EXPECT_EQ(db.gettable(""), db.gettable(2));
  EXPECT_EQ(db.unionf(r, r), 3);
  EXPECT_EQ(db.gettable(""), db.gettable(2));
}

TEST_F(DatabaseTest, UnionKeepsFirstRowsThenNewOnesUnderTheFirstSchema) {
  const table* r = add("R(a int, b char(5))", {"1, x", "2, y"});
  const table* s = add("S(c int, d char(5))", {"3, z", "1, x", "2, w"});
  EXPECT_EQ(printed(db.unionf(r, s)), (lines{"(a int, b char(5))", "1,x", "2,y", "3,z", "2,w"}));
  // Swapping the operands changes both the header and the order: S's three rows come first, then
  // 2,y, the one row of R that S lacks.
  EXPECT_EQ(printed(db.unionf(s, r)), (lines{"(c int, d char(5))", "3,z", "1,x", "2,w", "2,y"}));
  EXPECT_EQ(printed(db.unionf(r, r)), (lines{"(a int, b char(5))", "1,x", "2,y"}));
}

TEST_F(DatabaseTest, UnionStoresSecondRowsAsTheFirstSchemaConvertsThem) {
  const table* r = add("R(a int, b char(2))");
  // "7, abcd" is stored as 7, ab; "007, ab" has other texts and goes in too; "7, ab" is then a
  // duplicate of the first row as stored.
  const table* s =
      add("S(x char(5), y char(5), z int)", {"7, abcd, 1", "007, ab, 2", "q, ab, 3", "7, ab, 4"});
  // R has no rows, so these all come from S. The third value of each is dropped because R has two
  // attributes, and q, which is no number, is stored as 0 in the int column.
  EXPECT_EQ(printed(db.unionf(r, s)), (lines{"(a int, b char(2))", "7,ab", "7,ab", "0,ab"}));
}

TEST_F(DatabaseTest, UnionWithASecondTableWithoutRowsKeepsTheFirst) {
  const table* r = add("R(a int, b int)", {"1, 2"});
  const table* empty = add("E(a int)");
  // E has one attribute and R two, yet the union is accepted, since there is no row of E to fit
  // into R's schema.
  EXPECT_EQ(printed(db.unionf(r, empty)), (lines{"(a int, b int)", "1,2"}));
}

TEST_F(DatabaseTest, MinusComparesTextsOverTheSecondSchema) {
  const table* r = add("R(a int, b int)", {"7, 1", "8, 2", "9, 3"});
  const table* s = add("S(a char(5))", {"7", "09"});
  // S has one attribute, so only the first value of each row of R is compared. The text 7 matches
  // and removes 7,1, while 09 does not match 9 and leaves 9,3 in place.
  EXPECT_EQ(printed(db.minus(r, s)), (lines{"(a int, b int)", "8,2", "9,3"}));
  EXPECT_EQ(printed(db.minus(r, r)), (lines{"(a int, b int)"}));
}

TEST_F(DatabaseTest, ProductPairsEveryRowInOrder) {
  const table* r = add("R(a int, b char(5))", {"1, x", "2, y"});
  const table* s = add("S(c int)", {"3", "4", "5"});
  const table* empty = add("E(e int)");
  // The first operand varies slowest: each row of R is paired with all three rows of S before the
  // next one, giving 2 x 3 = 6 rows.
  EXPECT_EQ(printed(db.product(r, s)), (lines{"(a int, b char(5), c int)", "1,x,3", "1,x,4",
                                              "1,x,5", "2,y,3", "2,y,4", "2,y,5"}));
  EXPECT_EQ(printed(db.product(r, r))[0], "(a int, b char(5), a int, b char(5))");
  EXPECT_EQ(printed(db.product(r, empty)), (lines{"(a int, b char(5), e int)"}));
}

// A name that occurs twice in the schema means its first attribute, so a is the int column here
// and never the char(1) one. Duplicates are judged on the projected values alone: rows 1 and 2
// differ in b but both give 1,1 for a, a.
TEST_F(DatabaseTest, ProjectTakesNamesInRequestOrder) {
  const table* r = add("R(a int, b char(5), a char(1))", {"1, x, p", "1, y, q", "2, x, r"});
  using names = std::vector<std::string_view>;
  EXPECT_EQ(printed(db.project(r, names{"b", "a"})),
            (lines{"(b char(5), a int)", "x,1", "y,1", "x,2"}));
  EXPECT_EQ(printed(db.project(r, names{"a", "a"})), (lines{"(a int, a int)", "1,1", "2,2"}));
  EXPECT_EQ(printed(db.project(r, names{"b"})), (lines{"(b char(5))", "x", "y"}));
}

TEST_F(DatabaseTest, RenameNamesTheCopyAndItsAttributes) {
  const table* r = add("R(a int, b char(10))", {"1, x", "2, y"});
  using names = std::vector<std::string_view>;
  const int renamed = db.rename("S ", r, names{"x", "x"});
  // The blank before the parenthesis is the trailing blank of the name itself, which rename keeps
  // and the lookup below needs. Giving both attributes the name x is allowed.
  EXPECT_EQ(printed(renamed), (lines{"S (x int, x char(10))", "1,x", "2,y"}));
  EXPECT_EQ(db.gettable("S "), db.gettable(renamed));
}

TEST_F(DatabaseTest, FiltersResolveOperandsPerRow) {
  // The last row is stored as 7,Bob,,c, equal to the first, so wherever both pass a filter the
  // result shows that row once.
  const table* r = add("R(a int, name char(5), c char(3), d char(3))",
                       {"7, Bob, , c", "3, bob, x, y", "10, Al, c, c", "007, Bob, , c"});
  using filter = int (Database::*)(const table*, std::string_view, std::string_view);
  // Equality compares texts, while the orderings compare an int attribute by number: for a = 7, EQ
  // with 07 fails although both LTE and GTE hold. By number 10 is not below 8, as it would be by
  // text. In an ordering, text that is no number counts as 0, which puts Bob below 1 and 7 above
  // abc. Two constants give the same answer for each row, so all rows pass or none does.
  const struct {
    filter operation;
    const char* left;
    const char* right;
    lines rows;
  } cases[] = {
      {&Database::lt, "a", "8", {"7,Bob,,c", "3,bob,x,y"}},
      {&Database::lt, "8", "a", {"10,Al,c,c"}},
      {&Database::gt, "8", "a", {"7,Bob,,c", "3,bob,x,y"}},
      {&Database::eq, "a", "07", {}},
      {&Database::eq, "a", "+7", {}},
      {&Database::neq, "a", "07", {"7,Bob,,c", "3,bob,x,y", "10,Al,c,c"}},
      {&Database::lte, "a", "07", {"7,Bob,,c", "3,bob,x,y"}},
      {&Database::gte, "a", "07", {"7,Bob,,c", "10,Al,c,c"}},
      {&Database::eq, "name", "Bob", {"7,Bob,,c"}},
      {&Database::lt, "name", "1", {"7,Bob,,c", "3,bob,x,y", "10,Al,c,c"}},
      {&Database::gt, "a", "abc", {"7,Bob,,c", "3,bob,x,y", "10,Al,c,c"}},
      {&Database::eq, "1", "1", {"7,Bob,,c", "3,bob,x,y", "10,Al,c,c"}},
      {&Database::eq, "1", "2", {}},
      // An empty char value stands for its attribute's name: c is empty and d holds "c".
      {&Database::eq, "c", "d", {"7,Bob,,c", "10,Al,c,c"}},
      {&Database::eq, "d", "c", {"7,Bob,,c", "10,Al,c,c"}},
      {&Database::eq, "a", "", {}},
      {&Database::neq, "a", "", {"7,Bob,,c", "3,bob,x,y", "10,Al,c,c"}},
      {&Database::eq, "name", "a", {}},
  };
  for (const auto& c : cases) {
    // The parentheses are needed because a call binds tighter than the .* operator.
    const int result = (db.*c.operation)(r, c.left, c.right);
    lines expected{"(a int, name char(5), c char(3), d char(3))"};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(printed(result), expected) << c.left << " ? " << c.right;
  }
}

TEST_F(DatabaseTest, FilterReadsTheFirstOfTwoAttributesWithOneName) {
  const table* r = add("R(a int, a int)", {"1, 2", "2, 1"});
  // Reading the second attribute would keep 2,1 instead, so the two rows tell the choices apart.
  EXPECT_EQ(printed(db.eq(r, "a", "1")), (lines{"(a int, a int)", "1,2"}));
}

}  // namespace

// Every operator over each kind of source that takes a fast path of its own: a table without
// equal rows, one holding 7 and 007 (equal once stored), and views of views of both. The rows
// must be exactly those that row-by-row insertion with the duplicate test gives.
TEST_F(DatabaseTest, OperatorsGiveTheSameRowsOnEverySourceKind) {
  using names = std::vector<std::string_view>;
  const table* distinct = add("D(a int, b char(3))", {"1, x", "2, y", "3, z"});
  const table* sevens = add("E(a int, b char(3))", {"7, x", "007, x", "2, y"});
  const table* other = add("T(a int, b char(3))", {"2, y", "9, q"});
  const table* column = add("C(c int)", {"5"});
  const auto view_of_view = [&](const table* source) {
    // No row holds 99 or 98, so both filters let all rows through and only the kind of source
    // changes. Over 7 and 007 the filter also drops the second 7,x, which is why that view lists
    // two rows and its source three.
    return db.gettable(db.neq(db.gettable(db.neq(source, "a", "99")), "a", "98"));
  };
  const struct {
    const char* kind;
    const table* source;
    const char* rows;  // the source's rows, as every operator below sees them
  } sources[] = {
      {"distinct", distinct, "1,x 2,y 3,z"},
      {"view of a view of distinct", view_of_view(distinct), "1,x 2,y 3,z"},
      {"7 and 007", sevens, "7,x 7,x 2,y"},
      {"view of a view of 7 and 007", view_of_view(sevens), "7,x 2,y"},
  };
  // Splits at blanks, so expected rows must not contain any: "7,x 2,y" gives 7,x and 2,y. The last
  // piece finds no blank and ends at the text's size; an empty text gives no rows.
  const auto split = [](std::string_view text) {
    lines result;
    for (size_t start = 0; start < text.size();) {
      const size_t end = std::min(text.find(' ', start), text.size());
      result.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
    return result;
  };
  for (const auto& s : sources) {
    // Holds the single row 2,y for all four sources, which makes it a small view to use as an
    // operand.
    const table* two = db.gettable(db.eq(s.source, "a", "2"));
    // Both sources built on 7 and 007 share their expected results, and the first character of
    // their rows tells them from the distinct ones.
    const bool seven = s.rows[0] == '7';
    // All the operators run while this array is filled, before any result is read, so the checks
    // below also show that later operators leave earlier results as they were.
    const struct {
      const char* operation;
      int result;
      const char* rows;
    } cases[] = {
        {"union(S, T)", db.unionf(s.source, other), seven ? "7,x 2,y 9,q" : "1,x 2,y 3,z 9,q"},
        {"union(T, S)", db.unionf(other, s.source), seven ? "2,y 9,q 7,x" : "2,y 9,q 1,x 3,z"},
        {"union(S, S)", db.unionf(s.source, s.source), seven ? "7,x 2,y" : "1,x 2,y 3,z"},
        {"union(EQ, S)", db.unionf(two, s.source), seven ? "2,y 7,x" : "2,y 1,x 3,z"},
        // A union's result as the operand whose rows are looked up, and whose rows are tested.
        {"union(union(S, T), T)", db.unionf(db.gettable(db.unionf(s.source, other)), other),
         seven ? "7,x 2,y 9,q" : "1,x 2,y 3,z 9,q"},
        {"minus(union(T, S), S)", db.minus(db.gettable(db.unionf(other, s.source)), s.source),
         "9,q"},
        {"minus(S, T)", db.minus(s.source, other), seven ? "7,x" : "1,x 3,z"},
        {"minus(T, S)", db.minus(other, s.source), "9,q"},
        {"minus(S, EQ)", db.minus(s.source, two), seven ? "7,x" : "1,x 3,z"},
        {"product(S, C)", db.product(s.source, column),
         seven ? "7,x,5 2,y,5" : "1,x,5 2,y,5 3,z,5"},
        {"project(S, b)", db.project(s.source, names{"b"}), seven ? "x y" : "x y z"},
        {"project(S, b, a)", db.project(s.source, names{"b", "a"}),
         seven ? "x,7 y,2" : "x,1 y,2 z,3"},
        {"rename(S, U(p, q))", db.rename("U", s.source, names{"p", "q"}),
         seven ? "7,x 2,y" : "1,x 2,y 3,z"},
        {"EQ(b, x)", db.eq(s.source, "b", "x"), seven ? "7,x" : "1,x"},
    };
    // Checked after the operators have run, so a source changed by one of them would show. The
    // expected header is copied from the source itself, which leaves only the rows under test.
    EXPECT_EQ(printed_lines(*s.source), [&] {
      lines all{printed_lines(*s.source)[0]};
      for (const std::string& row : split(s.rows)) all.push_back(row);
      return all;
    }()) << s.kind;
    for (const auto& c : cases) {
      lines rows = printed_lines(*db.gettable(c.result));
      // Headers differ from operator to operator and are not listed in the cases, so only rows are
      // compared.
      rows.erase(rows.begin());
      EXPECT_EQ(rows, split(c.rows)) << c.operation << " over " << s.kind;
    }
  }
}

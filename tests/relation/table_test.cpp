// The table: header and data line syntax, conversions, the duplicate test and the printed form.
#include "relation/table.h"

#include <gtest/gtest.h>

#include <random>

#include "fixtures.h"

using namespace relalg;

namespace {

using lines = std::vector<std::string>;

// The table gets no data lines here, so the header line is its whole printed form. In these cases
// the last word of a declaration is its type text. Unless that is exactly int, its last character
// is cut and what remains, or the part after its "(", is the width text: INT gives IN, char gives
// cha. A missing ")" costs one character more: "R(a char(10)" loses its only ")" to the attribute
// list, which leaves "char(10" and, after the cut, the width 1.
TEST(TableBuild, HeaderLinesGiveTheDefinedAttributes) {
  const struct {
    const char* header;
    const char* printed;
  } cases[] = {
      {"R(a int, b char(10))", "R(a int, b char(10))"},
      {"R(a    int , b char(10))", "R(a int, b char(10))"},
      {"R (a int)", "R (a int)"},
      {"(a int)", "(a int)"},
      {"Syntax error :D(a int)", "Syntax error :D(a int)"},
      // The last character is dropped whatever it is: here the space, so b's type text is
      // "int)", whose width text "int" makes b an int attribute.
      {"R(a int, b int) ", "R(a int, b int)"},
      {"R a int", "R a int(R char(i))"},
      {"R(b char (5))", "R(b char(5))"},
      {"R(b varchar(5))", "R(b char(5))"},
      {"R(a unsigned int)", "R(a int)"},
      {"R(a INT)", "R(a char(IN))"},
      {"R(a char)", "R(a char(cha))"},
      {"R(a char(10)", "R(a char(1))"},
      {"R(a char())", "R(a char())"},
      {"R(a char(010))", "R(a char(010))"},
      {"R(a char(-1))", "R(a char(-1))"},
      {"R(a int\t)", "R(a int)"},
      {"R(a int, a char(2))", "R(a int, a char(2))"},
      {"R(,a int)", "R(,a int)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printed_lines(*table_of(c.header)), lines{c.printed}) << c.header;
  }
}

// For a char attribute getattrtypes gives the width text, and isint goes by that text. So
// char(int) counts as an int attribute, while INT, cut to IN, does not.
TEST(TableBuild, AttributeKindIsDecidedByTheTypeTextAlone) {
  const auto t = table_of("R(a int, b int) ");
  EXPECT_EQ(t->getattrtypes(), (lines{"int", "int"}));
  EXPECT_TRUE(t->isint(1));
  const auto u = table_of("R(a INT, b char(int))");
  EXPECT_EQ(u->getattrtypes(), (lines{"IN", "int"}));
  EXPECT_FALSE(u->isint(0));
  EXPECT_TRUE(u->isint(1));
}

// A row is dropped when its values, as written, equal a stored row's text forms. Once 7,abc is
// stored, 007 and abcdef differ from it as texts, so their rows are kept and print as 7,abc too,
// while the repeated "7, abc" lines are dropped. Ints wrap to 32 bits: 99999999999 - 23 *
// 4294967296 = 1215752191.
TEST(TableRows, DataLinesAreStoredAsDefined) {
  const struct {
    const char* header;
    std::vector<std::string_view> data;
    lines rows;
  } cases[] = {
      {"R(a int, b char(3))", {"1, foo", "1,foo", "  1  ,   foo  "}, {"1,foo"}},
      {"R(a int)", {",5"}, {"0"}},
      {"R(a int, b char(5), c char(5))", {"1,,foo"}, {"1,,foo"}},
      {"R(a int, b char(5))", {"1,"}, {"1,"}},
      {"R(a int, b char(5))", {"1,   "}, {"1,"}},
      {"R(a int, b char(5))", {"1, foo, bar"}, {"1,foo"}},
      {"R(a int, b char(3))",
       {"7, abc", "7, abc", "007, abc", "7, abcdef", "7, abc"},
       {"7,abc", "7,abc", "7,abc"}},
      {"R(a int)",
       {"12abc", "abc", "", "+7", "-5", "\t3", "99999999999"},
       {"12", "0", "0", "7", "-5", "3", "1215752191"}},
      {"R(a char(0))", {"xyz"}, {""}},
      {"R(a char())", {"xyz"}, {""}},
      {"R(a char(x))", {"xyz"}, {""}},
      {"R(a char(-1))", {"a longer value"}, {"a longer value"}},
      {"R(a char(010))", {"0123456789abc"}, {"0123456789"}},
      {"R(a char(99999999999))", {"abc"}, {"abc"}},
      {"R(a char(5))", {"\tx"}, {"\tx"}},
      {"R(a char(5))", {""}, {""}},
      {"R(a int, b char(5))", {}, {}},
  };
  for (const auto& c : cases) {
    // The header line is taken from a table without rows, so these cases judge the rows and leave
    // the header's form to the header test.
    auto expected = lines{printed_lines(*table_of(c.header))[0]};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(printed_lines(*table_of(c.header, c.data)), expected) << c.header;
  }
}

// A refusal must leave the table usable: the count stays 0 and the same table then takes a full
// row.
TEST(TableRows, RowWithTooFewValuesIsRefused) {
  auto t = table_of("R(a int, b char(5), c int)");
  EXPECT_FALSE(t->addline("1, x"));
  EXPECT_EQ(t->getnumofrows(), 0);
  EXPECT_TRUE(t->addline("1, x, 2"));
  EXPECT_EQ(t->getnumofrows(), 1);
}

// The line "-0, x" is stored as the int 0, whose text form is 0. So 0 is found, but -0, the very
// text it came from, is not. A value beyond the table's two columns takes no part in the
// comparison.
TEST(TableRows, DuplicateTestComparesTextForms) {
  const auto t = table_of("R(a int, b char(3))", {"7, abc", "-0, x"});
  const struct {
    std::vector<std::string_view> values;
    bool found;
  } cases[] = {
      {{"7", "abc"}, true},          {{"007", "abc"}, false}, {{"+7", "abc"}, false},
      {{"7", "abcd"}, false},        {{"0", "x"}, true},      {{"-0", "x"}, false},
      {{"7", "abc", "extra"}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t->isexistrow(c.values), c.found) << c.values[0] << "," << c.values[1];
  }
}

TEST(TableRows, ValuesComeBackAsTextForms) {
  const auto t = table_of("R(a int, b char(3), c int)", {"+7, abcdef, -12"});
  row_texts row;
  t->getline(0, row);
  EXPECT_EQ(std::vector<std::string_view>(row.values().begin(), row.values().end()),
            (std::vector<std::string_view>{"7", "abc", "-12"}));
  EXPECT_EQ(t->getnumofrows(), 1);
  EXPECT_EQ(t->getnumofcols(), 3);
}

// The duplicate test as a plain scan over the stored rows' text forms.
struct scanned_table {
  std::vector<lines> rows;

  // Values are compared before they are converted. With 007 in the first column or abcdef in the
  // second, a row never equals its own stored form and is stored again each time it comes.
  void add(const lines& values) {
    for (const lines& row : rows) {
      if (row[0] == values[0] && row[1] == values[1] && row[2] == values[2]) return;
    }
    // The conversions of a int, b char(3) and c char(-1): the row 007, abcdef, abcdef is held as
    // 7, abc, abcdef.
    rows.push_back(
        {std::to_string(std::atoi(values[0].c_str())), values[1].substr(0, 3), values[2]});
  }
};

TEST(TableRows, HashIndexAgreesWithAScan) {
  // Twelve texts in three columns make 1728 different rows, so 20000 rounds must repeat some. The
  // pool mixes texts that survive conversion to int, such as 7 and -7, with texts that do not,
  // such as +7 and -0.
  const char* pool[] = {"7", "007", "+7", "-0", "0", "-7", "abc", "abcdef", "ab", "", " 7", "8"};
  // The seed is fixed, so a failing run can be repeated with the same rows.
  std::mt19937 random(7);
  table t;
  t.build(read_header("R(a int, b char(3), c char(-1))"));
  scanned_table model;
  for (int round = 0; round < 20000; ++round) {
    lines values;
    for (int i = 0; i < 3; ++i) values.push_back(pool[random() % std::size(pool)]);
    // The views point into this round's strings, but the rows are read after the loop, so the
    // table has to keep the texts itself.
    std::vector<std::string_view> views(values.begin(), values.end());
    t.addline(views);
    model.add(values);
  }
  // Fatal, because the loop below indexes the model's rows by the table's row numbers.
  ASSERT_EQ(t.getnumofrows(), static_cast<int>(model.rows.size()));
  for (int r = 0; r < t.getnumofrows(); ++r) {
    row_texts row;
    t.getline(r, row);
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(row.values()[column], model.rows[r][column]) << "row " << r;
    }
  }
}

TEST(TableRows, AppendedRowsFollowTheRowsHeld) {
  const auto first = table_of("R(a int, b char(3))", {"1, x", "2, yz"});
  const auto second = table_of("S(a int, b char(3))", {"3, abc", "4, "});
  auto view = std::make_unique<table>();
  view->setattrnames(second->getattrnames());
  view->setattrtypes(second->getattrtypes());
  // The ids set the order as well as the choice: row 1 of second comes before row 0.
  view->view_rows(*second, row_ids{1, 0});
  table appended;
  appended.build(read_header("T(a int, b char(3))"));
  appended.append_rows(*first);
  appended.append_rows(*second);
  // Appending makes no duplicate test, so the two rows of second appear again, in the view's
  // order.
  appended.append_rows(*view);
  EXPECT_EQ(appended.gettabledata(), "T(a int, b char(3))\n1,x\n2,yz\n3,abc\n4,\n4,\n3,abc\n");
}

TEST(TablePrint, PrintedFormHasTheDefinedLines) {
  const auto t = table_of("R(a int, b char(3))", {"1, foo", "-2, ab"});
  EXPECT_EQ(t->gettabledata(), "R(a int, b char(3))\n1,foo\n-2,ab\n");
  EXPECT_EQ(table_of("R(a int)")->gettabledata(), "R(a int)\n");
  // The line " , " splits into two empty values; the first one fills the column and prints as an
  // empty line.
  EXPECT_EQ(table_of("R(a char(2))", {" , "})->gettabledata(), "R(a char(2))\n\n");
}

// A comma in the very first position does not split but belongs to the first piece, so ",,5" gives
// "," and "5". Later commas all split, even when the piece between them is empty.
TEST(TableSplit, GetcompSplitsAtCommasAndTrims) {
  const struct {
    const char* text;
    std::vector<std::string_view> pieces;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"1, foo", {"1", "foo"}},
      {",5", {",5"}},
      {",,5", {",", "5"}},
      {"1,,foo", {"1", "", "foo"}},
      {"1,", {"1", ""}},
      {"  a  ,  b  ", {"a", "b"}},
      {"\ta ,b\t", {"\ta", "b\t"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> pieces;
    table::getcomp(c.text, pieces);
    EXPECT_EQ(pieces, c.pieces) << '"' << c.text << '"';
  }
}

TEST(TableSplit, TrimRemovesSpacesOnly) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {{"", ""}, {"   ", ""}, {" a b ", "a b"}, {"\ta\t", "\ta\t"}, {"a", "a"}};
  for (const auto& c : cases) EXPECT_EQ(table::trim(c.text), c.trimmed) << '"' << c.text << '"';
}

}  // namespace

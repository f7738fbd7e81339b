// The wording of the faults that the lower layers report as values: header lines that declare no
// table, and operands that an operator cannot run on; and SQL read as the calls it means.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "messages/input_checks.h"
#include "messages/operand_faults.h"
#include "messages/sql_shape.h"

using namespace relalg;

TEST(InputChecks, MalformedHeaderLinesAreNamedWithTheirFix) {
  // The last character of a line is taken as the closing bracket, whatever it is: "RS" loses its
  // S, which leaves "R" to be read as a declaration. A comma before the bracket leaves an empty
  // declaration after it.
  const struct {
    const char* header;
    const char* message;
  } cases[] = {
      {"R()", "header line \"R()\" declares no attributes"},
      {"R(", "header line \"R(\" declares no attributes"},
      {"(", "header line \"(\" declares no attributes"},
      {"R(  )", "header line \"R(  )\" declares no attributes"},
      {"R", "header line \"R\" declares no attributes"},
      {"R(a)", "attribute declaration \"a\" needs a name, a space and a type, as in \"a int\""},
      {"R(a int, b)",
       "attribute declaration \"b\" needs a name, a space and a type, as in \"a int\""},
      {"R(a int,)", "attribute declaration \"\" needs a name, a space and a type, as in \"a int\""},
      {"RS", "attribute declaration \"R\" needs a name, a space and a type, as in \"a int\""},
  };
  for (const auto& c : cases) {
    const header_reading reading = read_header(c.header);
    // Stops at a header that is read without a fault, since there would be no fault to word.
    ASSERT_NE(reading.fault, header_fault::none) << c.header;
    EXPECT_EQ(header_fault_message(c.header, reading), c.message) << c.header;
  }
}

TEST(OperandFaults, OperatorsRefuseOperandsTheyCannotGiveAMeaningTo) {
  // The name a is declared twice on purpose, so that the lookups below meet a repeated name. The
  // four tables differ in their number of attributes and in whether they hold rows, the two things
  // that the union and minus checks turn on.
  const auto r = table_of("R(a int, b char(5), a char(1))", {"1, x, y"});
  const auto one = table_of("S(a int)", {"1"});
  const auto empty_one = table_of("E(a int)");
  const auto three = table_of("T(a int, b int, c int)");
  using names = std::vector<std::string_view>;
  EXPECT_EQ(union_fault(*r, *one)->message,
            "union: the second table has 1 attribute, the first has 3");
  EXPECT_FALSE(union_fault(*r, *empty_one)) << "a second table without rows adds nothing";
  // The two sides are not alike: a second table with more attributes than the first is accepted,
  // and only one with fewer, if it has rows, is refused.
  EXPECT_FALSE(union_fault(*one, *r));
  // The rule for minus runs the other way round: the second table may have fewer attributes but
  // not more. T has no rows and is refused even so, unlike the empty second table of union.
  EXPECT_EQ(minus_fault(*one, *three)->message,
            "minus: the second table has 3 attributes, the first has 1");
  EXPECT_FALSE(minus_fault(*r, *one));
  // Names are matched with regard to case, so a is found and B is not; the nearest name, b, is
  // only suggested.
  const auto missing = project_fault(*r, names{"a", "B"});
  EXPECT_EQ(missing->message,
            "project: no attribute \"B\" in (a int, b char(5), a char(1)); did you mean \"b\"?");
  // The place is the faulty name by itself, apart from the message, so that a caller can point at
  // it.
  EXPECT_EQ(missing->place, "B");
  EXPECT_EQ(project_fault(*r, names{})->message, "project: no attribute names");
  // Attributes may be named in another order than the table's, and a name that is declared twice
  // is no fault here.
  EXPECT_FALSE(project_fault(*r, names{"b", "a"}));
  // The number of new names must equal the number of attributes; one too few and one too many are
  // both refused. The two cases also check singular and plural on either side of the wording.
  EXPECT_EQ(rename_fault(*r, names{"x"})->message, "rename: 1 name for 3 attributes");
  EXPECT_EQ(rename_fault(*one, names{"x", "y"})->message, "rename: 2 names for 1 attribute");
  EXPECT_FALSE(rename_fault(*one, names{"x"}));
}

TEST(InputChecks, HeaderLinesReadOtherwiseThanWrittenAreNamed) {
  // These headers can all be read, so they give warnings and not faults; an empty list means that
  // no warning may appear. As the last character is dropped unseen, a space after the final
  // bracket is what goes, and the bracket itself stays in the last attribute: "b char(10)) "
  // yields the type 10), printed as "b char(10))". Where the final bracket is missing, a character
  // of the type is lost instead.
  const struct {
    const char* header;
    std::vector<std::string> warnings;
  } cases[] = {
      {"R(a int, b char(10))", {}},
      {"R(a   int ,  b char(10))", {}},
      {"R(a char(0))", {"attribute \"a char(0)\" has width 0: every value is stored as \"\""}},
      {"R(a char(-1))",
       {"attribute \"a char(-1)\" has a negative width: every value is kept whole"}},
      {"R(a char(007))", {}},
      // A width written otherwise, or spaces, where the attribute is read as meant: no word.
      {"R(a char(+7))", {}},
      {"R(a char (4))", {}},
      {"R(a b c)",
       {"attribute declaration \"a b c\" names no type (the types are int and char(N)): write "
        "\"a int\" or \"a char(20)\"; as written, it declares \"a\", a char attribute of width 0 "
        "that stores every value as \"\""}},
      {"R(a int(11))",
       {"attribute declaration \"a int(11)\" names no type (the types are int and char(N)): "
        "write \"a int\"; as written, it declares \"a\", a char attribute of width 11"}},
      {"R(a CHAR(8))",
       {"attribute declaration \"a CHAR(8)\" names no type (types are written in lower case): "
        "write \"a char(8)\"; as written, it declares \"a\", a char attribute of width 8"}},
      {"R(char(8) a)",
       {"attribute declaration \"char(8) a\" puts the type before the name: write \"a char(8)\"; "
        "as written, it declares \"char(8)\", a char attribute of width 0 that stores every "
        "value as \"\""}},
      // Blanks after the final ")" are harmless only when the line reads the same without them.
      {"R(a int) ", {}},
      {"R(a int, b char(5)) \t ",
       {"header line goes on after its final \")\" with spaces and tabs: only its last character "
        "is "
        "dropped, so the last attribute is \"b char()\", a char attribute of width 0 that stores "
        "every value as \"\"; end the line at \")\""}},
      {"R(a int, b char(10)) ",
       {"header line goes on after its final \")\" with a space: only its last character is "
        "dropped, so the last attribute is \"b char(10))\", a char attribute of width 10; end the "
        "line at \")\""}},
      {"R(a int, b int)\t ",
       {"header line goes on after its final \")\" with spaces and tabs: only its last character "
        "is dropped, so the last attribute is \"b char(int))\", a char attribute of width 0 that "
        "stores every value as \"\"; end the line at \")\""}},
      {"R(b char(3) )  ",
       {"header line goes on after its final \")\" with 2 spaces: only its last character is "
        "dropped, so the last attribute is \"b char()\", a char attribute of width 0 that stores "
        "every value as \"\"; end the line at \")\""}},
      {"R(a15 ) ",
       {"header line goes on after its final \")\" with a space: only its last character is "
        "dropped, so the last attribute is \"a15 char()\", a char attribute of width 0 that stores "
        "every value as \"\"; end the line at \")\""}},
      {"R\t(a int)",
       {"table name \"R\\t\" holds a tab, which is kept as part of it: only spaces around names "
        "and values are dropped"}},
      {"R(a number int)",
       {"attribute declaration \"a number int\" is read as \"a int\" (an int attribute)"}},
      {"R(a int, b char(5)",
       {"header line lacks a \")\": its last one is taken to end the attribute list, so the last "
        "attribute is \"b char()\", a char attribute of width 0 that stores every value as \"\""}},
      {"R(a int, b int",
       {"header line does not end with \")\": its last character \"t\" is dropped, so the last "
        "attribute is \"b char(i)\", a char attribute of width 0 that stores every value as \"\""}},
      {"R(a int, a char(2))",
       {"attribute name \"a\" is given twice: a condition or project naming it finds the first"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    // The kind of each warning is left unchecked; only the messages are collected.
    for (const auto& [kind, message] : header_warnings(c.header, read_header(c.header))) {
      found.push_back(message);
    }
    // Whole lists are compared, so an extra warning, a lacking one or another order fails too.
    EXPECT_EQ(found, c.warnings) << c.header;
  }
}

TEST(SqlShape, StatementsBecomeTheCallsTheyMean) {
  // A join becomes a product whose ON comparison is the first operand of AND, before the WHERE
  // condition. NATURAL JOIN gives the bare product, with no condition added. DISTINCT, ORDER BY,
  // table prefixes, quotes and the final semicolon leave no trace in the calls. LIKE has no call
  // to stand for it, so the word CONDITION marks its place.
  const struct {
    const char* sql;
    const char* calls;
  } cases[] = {
      {"SELECT * FROM Students", "Students"},
      {"select distinct name, s.major from Students s;", "project(Students, name, major)"},
      {"SELECT name FROM Students WHERE year >= 2 OR major <> \"CS\"",
       "project(select(Students, OR(GTE(year, 2), NEQ(major, CS))), name)"},
      {"SELECT name, grade FROM Students JOIN Enrolled ON Students.sid = Enrolled.esid WHERE "
       "grade > 4 ORDER BY name",
       "project(select(product(Students, Enrolled), AND(EQ(sid, esid), GT(grade, 4))), name, "
       "grade)"},
      {"SELECT title FROM Books NATURAL JOIN Loans", "project(product(Books, Loans), title)"},
      {"SELECT a FROM R WHERE a LIKE 'x%'", "project(select(R, CONDITION), a)"},
  };
  for (const auto& c : cases) {
    // Keywords count in upper and lower case alike, as the second statement shows.
    EXPECT_TRUE(is_sql_statement(c.sql)) << c.sql;
    EXPECT_EQ(sql_as_calls(c.sql), c.calls) << c.sql;
  }
  // The language has a select of its own, so the word alone does not make a text SQL.
  EXPECT_FALSE(is_sql_statement("select(Students, EQ(major, CS))"));
  // The table prefix and the quotes are dropped, as in whole statements.
  EXPECT_EQ(comparison_as_call("Employee.dno = '5'"), "EQ(dno, 5)");
  // A text without a comparison gives an empty result, which callers can test for.
  EXPECT_EQ(comparison_as_call("dno"), "");
}

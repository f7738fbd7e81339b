// SQL and other query languages as a learner writes them out of habit, turned into the calls that
// most likely say the same: comparisons such as "dno = 5", whole statements such as "SELECT name
// FROM Students", and function names such as intersect and NE.
#pragma once

#include <string>
#include <string_view>

namespace relalg {

// A comparison written with an operator, as a call: "dno = 5" gives "EQ(dno, 5)", "s.major =
// 'CS'" gives "EQ(major, CS)"; "" when `text` holds no comparison operator.
std::string comparison_as_call(std::string_view text);

// A condition of a WHERE clause or a lecture's subscript as a call: "major = 'CS' and year > 1"
// gives "AND(EQ(major, CS), GT(year, 1))"; CONDITION for a part that cannot be read.
std::string condition_as_call(std::string_view condition);

// True when `text` reads as an SQL statement: "SELECT ... FROM ...", in any letter case.
bool is_sql_statement(std::string_view text);

// The calls an SQL statement most likely means: "SELECT name FROM Students WHERE major = 'CS'"
// gives "project(select(Students, EQ(major, CS)), name)". Parts it cannot read are written as
// placeholders in capitals: "select(Students, CONDITION)".
std::string sql_as_calls(std::string_view statement);

// What a function name of another language, called with the parameters `first` and `second`,
// is written as here, as "; ..." ("intersect" gives minus twice); "" for other names. (A join is
// lecture_notation.h's.)
std::string foreign_function_hint(std::string_view name, std::string_view first,
                                  std::string_view second);

// A condition of SQL written as a call, BETWEEN(a, x, y), IN(a, x, y, ...) or "a IN (x, y)", with
// `name` the text before the "(" and `inside` the text in the parentheses: the calls it is
// written as here, as "; ..."; "" for other names.
std::string sql_condition_hint(std::string_view name, std::string_view inside);

// The condition keyword that a keyword of another language stands for, as "; did you mean
// ...?" ("NE" gives NEQ); "" for other names.
std::string foreign_keyword_hint(std::string_view name);

}  // namespace relalg

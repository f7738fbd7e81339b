// SQL as a learner writes it out of habit, turned into the calls that most likely say the same:
// comparisons such as "dno = 5" and whole statements such as "SELECT name FROM Students".
#pragma once

#include <string>
#include <string_view>

namespace relalg {

// A comparison written with an operator, as a call: "dno = 5" gives "EQ(dno, 5)", "s.major =
// 'CS'" gives "EQ(major, CS)"; "" when `text` holds no comparison operator.
std::string comparison_as_call(std::string_view text);

// True when `text` reads as an SQL statement: "SELECT ... FROM ...", in any letter case.
bool is_sql_statement(std::string_view text);

// The calls an SQL statement most likely means: "SELECT name FROM Students WHERE major = 'CS'"
// gives "project(select(Students, EQ(major, CS)), name)". Parts it cannot read are written as
// placeholders in capitals: "select(Students, CONDITION)".
std::string sql_as_calls(std::string_view statement);

}  // namespace relalg

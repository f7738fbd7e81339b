// An exercise sheet: one plain-text file in which a teacher writes the tables of a course (one or
// more databases), their keys, the points each verdict earns and the exercises, each with its
// text and reference query.
//
//   # a comment
//   database library
//   Member(mid int, name char(20), city char(20))
//   1, Anna, Bergen
//
//   key Member(mid)
//   foreign key Loan(mid) references Member(mid)
//   points right 2, columns 1
//
//   exercise e1
//   text Names of the members who live in Bergen.
//   query project(select(Member, EQ(city, Bergen)), name)
//
// After a `database` line come tables as in an input file: a header line, rows, a blank line.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostic.h"
#include "check/grading.h"

namespace relalg {

// The points each verdict earns.
class verdict_points {
 public:
  double of(verdict kind) const { return earned[static_cast<size_t>(kind)]; }
  void set(verdict kind, double points) { earned[static_cast<size_t>(kind)] = points; }
  // The most points an answer can earn.
  double most() const { return *std::max_element(earned.begin(), earned.end()); }

 private:
  // Indexed by verdict, in the order of k_verdicts: right, names and columns earn 1.
  std::array<double, k_verdict_count> earned = {1, 1, 1, 0, 0, 0};
};

struct sheet_exercise {
  std::string name;  // letters, digits, "-" and "_": the file name of its answers
  int line = 0;      // of its `exercise` line
  std::string text;
  std::string query;
  int query_line = 0;
  verdict_points points;
};

// How many lines an input file of a sheet's tables has before the sheet's first line.
inline constexpr int k_sheet_line_offset = 2;

struct sheet_database {
  std::string name;
  int line = 0;  // of its `database` line
  // An input file of its tables: a query line and a blank line, then the sheet line for line,
  // every line but the tables' empty, so that line k of the sheet is line
  // k + k_sheet_line_offset of the input.
  std::string input;
};

// A key or foreign key as written after `key` or `foreign key`.
struct sheet_key {
  std::string text;
  int line = 0;
  bool foreign = false;
};

struct exercise_sheet {
  std::vector<sheet_database> databases;
  std::vector<sheet_key> keys;
  std::vector<sheet_exercise> exercises;
};

// Reads the sheet `text`. Its faults are returned with their lines; the sheet is usable only
// when there are none.
std::vector<diagnostic> read_sheet(std::string_view text, exercise_sheet& sheet);

// True when `name` can be an exercise's or a student's name: letters, digits, ".", "-" and "_",
// not starting with ".".
bool plain_name(std::string_view name);

}  // namespace relalg

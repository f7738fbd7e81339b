// The verdict on one answer: its query against the reference's over every database given, then,
// when none tells them apart, over generated ones; a difference, or a database on which the
// answer's query fails, is shrunk to a counterexample.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/check_database.h"
#include "check/database_search.h"
#include "check/key_constraints.h"
#include "check/query_pair.h"
#include "check/shrink.h"

namespace relalg {

enum class verdict { right, names, columns, wrong, error, undecided };
// Every verdict, in the order of the enumeration: tables indexed by a verdict follow it.
inline constexpr verdict k_verdicts[] = {verdict::right, verdict::names, verdict::columns,
                                         verdict::wrong, verdict::error, verdict::undecided};
inline constexpr size_t k_verdict_count = std::size(k_verdicts);

// "right", "names", "columns", "wrong", "error", "undecided".
const char* verdict_name(verdict kind);

// A counterexample with both results on it.
struct found_difference {
  check_database tables;  // the rows kept; `source` names the database they come from
  counterexample shrunk;
  pair_outcome outcome;
  bool answer_fails = false;  // the answer's query fails on it, rather than giving other rows
};

struct graded_answer {
  std::string file;
  std::string query;  // the answer's query; "" when it could not be read
  verdict kind = verdict::right;
  std::string reason;
  std::optional<found_difference> difference;
  diagnostic_log diagnostics;  // the answer's errors and warnings, over the first database
  long searched = 0;           // the generated databases tried
  std::string note;            // about the file, such as a byte order mark read as absent
};

struct grading_options {
  search_limits search;
  shrink_limits shrink;
  double seconds = 60;          // for the search and shrinking of one answer
  key_constraints constraints;  // over the tables of the first database given
  bool warnings_fail = false;   // an answer whose query draws a warning is wrong
};

// A database given on the command line: its rows, its tables loaded once, and the reference's
// result over them, which has no error.
struct given_database {
  check_database rows;
  std::shared_ptr<loaded_tables> tables;
  query_result reference_result;
  int64_t reference_work = 0;  // the rows its evaluation took (see work_meter)
};

// Grades the answer `query` of `file` against `reference` over `databases` (the reference's
// first). Memory running out while grading it makes it an error, not the end of the run.
graded_answer grade(const std::vector<given_database>& databases, const std::string& reference,
                    std::string file, std::string query, const grading_options& options);

// An answer that cannot be graded: `file` is unreadable or holds no query.
graded_answer ungraded(std::string file, std::string reason);

}  // namespace relalg

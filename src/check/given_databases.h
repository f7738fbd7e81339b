// The databases a teacher gives to compare over: loaded once from input-file text, checked to
// have the first one's tables and to keep the declared keys, with the reference's result over
// each. Faults are printed as the teacher's errors, with file and line.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "check/check_database.h"
#include "check/grading.h"
#include "check/key_constraints.h"

namespace relalg {

// A database as loaded: its rows, its tables, and the text and file it was read from.
struct loaded_database {
  check_database rows;  // `rows.source` names it in reports
  std::shared_ptr<loaded_tables> tables;
  std::string text;
  std::string file;     // named in messages about its lines
  int line_offset = 0;  // line k of `file` is line k + line_offset of `text`
};

// Loads the tables of `text`, the input file `file` (from its line `line_offset` + 1 on),
// printing the faults and warnings of its lines on `err`; nothing when it has errors.
std::optional<loaded_database> load_database(std::string text, const std::string& file,
                                             std::ostream& err, int line_offset = 0);

// Reads the keys and foreign keys `keys` and `foreign_keys`, written as --key and --foreign-key
// take them, over the tables of `db`; false after printing what is wrong with one.
bool read_key_options(const std::vector<std::string>& keys,
                      const std::vector<std::string>& foreign_keys, const check_database& db,
                      key_constraints& constraints, std::ostream& err);

// True when `db` can stand in for `model` and keeps `constraints`; else prints why not, naming
// the file and, for a row, its line.
bool usable_database(const loaded_database& db, const check_database& model,
                     const key_constraints& constraints, std::ostream& err);

// The reference's result over `db`, with the work it took; the result has the diagnostics of a
// query that fails.
given_database reference_over(const loaded_database& db, const std::string& reference);

// The databases with the reference's result over each; nothing, after printing why, when the
// reference's query fails on one. `reference_file` names the file of the query.
std::optional<std::vector<given_database>> with_reference(
    const std::vector<loaded_database>& databases, const std::string& reference,
    const std::string& reference_file, std::ostream& err);

}  // namespace relalg

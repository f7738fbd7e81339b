// The search for a database that tells two queries apart when the given ones do not: the empty
// database, then small ones made of the given tables' rows, then of values a reader expects in
// each attribute, then of odd values too. Every database keeps the declared keys. How many are
// tried is a count, so that the same files give the same verdict on any machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "check/check_database.h"
#include "check/key_constraints.h"
#include "check/query_pair.h"

namespace relalg {

struct search_limits {
  long databases = 2000;  // the databases tried after the empty one
  unsigned seed = 20;
  // The bound on the work of both queries on one database, in rows (see work_meter); none when
  // negative.
  int64_t work_bound = -1;
  // No database is tried after this, so that an answer too slow to search stops: `cut`.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

enum class search_end {
  none_differ,   // every database was tried: the results agree on each
  differ,        // the results differ on `database`
  answer_fails,  // the answer's query fails on `database`
  cut            // the time ran out before every database was tried
};

struct search_outcome {
  search_end end = search_end::none_differ;
  check_database database;      // with differ and answer_fails
  long tried = 0;               // the databases tried, the empty one included
  long reference_failures = 0;  // the databases skipped because the reference's query fails
  long over_work_bound = 0;     // the databases skipped because evaluating them is too much work
};

// Generates databases with the tables of `model` until the results of `pair` differ on one, the
// answer's query fails on one, or the limits are reached. `operands` are the comparison operands
// of both queries. The sequence of databases depends on the seed only.
search_outcome search_databases(const check_database& model, const query_pair& pair,
                                const std::vector<std::string>& operands,
                                const key_constraints& constraints, const search_limits& limits);

}  // namespace relalg

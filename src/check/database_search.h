// The search for a database that tells two queries apart when the given ones do not: small
// databases over the same tables, with values drawn from the tables, from the queries'
// comparisons and from their neighbours.
#pragma once

#include <string>
#include <vector>

#include "check_database.h"
#include "query_pair.h"

namespace relalg {

struct search_limits {
  double seconds = 2;
  unsigned seed = 20;
};

struct search_outcome {
  bool found = false;
  check_database database;  // the database that tells the queries apart, when found
  long tried = 0;           // the databases tried
};

// Generates databases with the tables of `model` until the results of `pair` differ on one or
// the time runs out. `operands` are the comparison operands of both queries. The sequence of
// databases depends on the seed only.
search_outcome search_databases(const check_database& model, const query_pair& pair,
                                const std::vector<std::string>& operands,
                                const search_limits& limits);

}  // namespace relalg

// The search loop over generated databases, with its count and its time stop.
#include "check/database_search.h"

#include <chrono>

#include "check/database_generator.h"
#include "check/query_constants.h"

namespace relalg {

// Tries the databases of the generator in order of number and stops at the first one that settles
// the matter. Both queries are compared on each database under the work bound. A differing result
// or a failing answer ends the search with that database in the outcome, while a failing reference
// or too much work only adds to a counter.
search_outcome search_databases(const check_database& model, const query_pair& pair,
                                const std::vector<std::string>& operands,
                                const key_constraints& constraints, const search_limits& limits) {
  std::vector<compared_pair> pairs = compared_pairs(pair.reference());
  for (compared_pair& compared : compared_pairs(pair.answer()))
    pairs.push_back(std::move(compared));
  database_generator generator(model, operands, pairs, constraints, limits.databases, limits.seed);
  // A copy, since bound_work changes the pair and the caller's is const.
  query_pair bounded = pair;
  bounded.bound_work(limits.work_bound);
  search_outcome outcome;
  for (long number = 0; number <= limits.databases; ++number) {
    // The empty database, number 0, is tried even when the deadline has passed.
    if (number > 0 && std::chrono::steady_clock::now() >= limits.deadline) {
      outcome.end = search_end::cut;
      return outcome;
    }
    check_database db = generator.database(number);
    // Set before the comparison, so skipped databases count too.
    outcome.tried = number + 1;
    switch (bounded.compare(db).match) {
      case result_match::reference_fails:
        ++outcome.reference_failures;
        break;
      case result_match::too_much_work:
        ++outcome.over_work_bound;
        break;
      case result_match::answer_fails:
        outcome.end = search_end::answer_fails;
        outcome.database = std::move(db);
        return outcome;
      case result_match::differ:
        outcome.end = search_end::differ;
        outcome.database = std::move(db);
        return outcome;
      default:
        break;
    }
  }
  return outcome;
}

}  // namespace relalg

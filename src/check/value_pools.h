// The values a generated database draws from, per attribute, in two tiers: first what a reader
// expects there (the attribute's own values in the given tables, the constants the queries
// compare it with), then what finds the odd cases (other attributes' values, the numbers next to
// the constants, a leading zero, attribute names as texts).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "check/check_database.h"

namespace relalg {

struct attribute_pools {
  std::vector<std::string> usual;  // never empty
  // The odd values, shared by the attributes of one type.
  std::shared_ptr<const std::vector<std::string>> odd;

  // The number of values of both tiers, and value `i` of them, the usual ones first.
  size_t all_count() const { return usual.size() + odd->size(); }
  const std::string& all(size_t i) const {
    return i < usual.size() ? usual[i] : (*odd)[i - usual.size()];
  }
};

// Two operands of one comparison of a query.
using compared_pair = std::pair<std::string, std::string>;

// The pools of every attribute of every table of `model`, by table and column. `operands` are the
// comparison operands of the queries, `pairs` the operands of each comparison.
std::vector<std::vector<attribute_pools>> value_pools(const check_database& model,
                                                      const std::vector<std::string>& operands,
                                                      const std::vector<compared_pair>& pairs);

}  // namespace relalg

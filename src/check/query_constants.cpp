// Reading comparison operands out of a query's text, without evaluating it.
#include "check/query_constants.h"

#include <algorithm>

#include "messages/language_names.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

// True when a comparison's name ends just before the "(" at `open`, as a whole word.
bool comparison_before(std::string_view query, size_t open) {
  for (std::string_view name : k_comparison_keywords) {
    if (open < name.size() || query.substr(open - name.size(), name.size()) != name) continue;
    const size_t start = open - name.size();
    const bool alone =
        start == 0 || query[start - 1] == ' ' || query[start - 1] == ',' || query[start - 1] == '(';
    if (alone) return true;
  }
  return false;
}

// Calls `each` with the operands of every comparison of `query` whose operands can be read;
// false when some could not.
template <class Each>
bool for_each_comparison(std::string_view query, Each&& each) {
  bool complete = true;
  std::vector<std::string_view> pieces;
  for (size_t open = query.find('('); open != std::string_view::npos;
       open = query.find('(', open + 1)) {
    if (!comparison_before(query, open)) continue;
    const size_t close = query.find_first_of("()", open + 1);
    if (close == std::string_view::npos || query[close] != ')') {
      complete = false;
      continue;
    }
    split_values(query.substr(open + 1, close - open - 1), pieces);
    each(pieces);
  }
  return complete;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> compared_pairs(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for_each_comparison(query, [&](const std::vector<std::string_view>& pieces) {
    if (pieces.size() >= 2) pairs.emplace_back(pieces[0], pieces[1]);
  });
  return pairs;
}

std::vector<std::string> comparison_operands(std::string_view query, bool& complete) {
  std::vector<std::string> operands;
  complete = for_each_comparison(query, [&](const std::vector<std::string_view>& pieces) {
    for (std::string_view piece : pieces) {
      if (std::find(operands.begin(), operands.end(), piece) == operands.end()) {
        operands.emplace_back(piece);
      }
    }
  });
  return operands;
}

}  // namespace relalg

// The operands of the comparisons in a query's text, read without evaluating it: the values
// that matter to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace relalg {

// The operands of each EQ, NEQ, LT, LTE, GT and GTE call in `query`, trimmed, without repeats, in
// order of appearance: constants and attribute names alike. `complete` tells whether every such
// call had its operands read: false when one holds a "(" or lacks its ")".
std::vector<std::string> comparison_operands(std::string_view query, bool& complete);

// The two operands of each EQ, NEQ, LT, LTE, GT and GTE call of `query` whose operands could be
// read, trimmed, in order of appearance: an attribute and the constant it is compared with, say.
std::vector<std::pair<std::string, std::string>> compared_pairs(std::string_view query);

}  // namespace relalg

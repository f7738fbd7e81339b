// The warnings about calls in the query that are legal but almost always a mistake: operands of
// comparisons that name no attribute, quoted or qualified operands, text compared as a number,
// and operand tables whose attributes do not match.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"

namespace relalg {

class table;

// A warning about a call, placed at the text `at` (a part of the query).
struct query_warning {
  warning_kind kind;
  std::string_view at;
  std::string message;
};

// The warnings about the comparison `keyword`(left, right) over `source`.
std::vector<query_warning> comparison_warnings(std::string_view keyword, const table& source,
                                               std::string_view left, std::string_view right);

// The warnings about the operands of union, minus or product (`function`), placed at `at`.
std::vector<query_warning> operand_warnings(std::string_view function, std::string_view at,
                                            const table& first, const table& second);

}  // namespace relalg

// The warnings about calls in the query that are legal but almost always a mistake: operands of
// comparisons that name no attribute, quoted or qualified operands, text compared as a number,
// and operand tables whose attributes do not match.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/query_warning.h"

namespace relalg {

class table;

// The warnings about the comparison `keyword`(left, right) over `source`.
std::vector<query_warning> comparison_warnings(std::string_view keyword, const table& source,
                                               std::string_view left, std::string_view right);

// The warnings about the comparison `keyword`(left, right) over `source` that its result tells:
// a constant that matches a value only in letter case. `kept` is the number of rows it kept.
std::vector<query_warning> comparison_result_warnings(std::string_view keyword, const table& source,
                                                      std::string_view left, std::string_view right,
                                                      int kept);

// The warnings about the operands of union, minus or product (`function`), placed at `at`.
std::vector<query_warning> operand_warnings(std::string_view function, std::string_view at,
                                            const table& first, const table& second);

// The warning about union or minus (`function`, placed at `at`) of one table with itself, which
// messages call `label`.
query_warning same_operand_warning(std::string_view function, std::string_view at,
                                   std::string_view label);

// The warnings about names of project or a condition (`user`) that stand for more than one
// attribute of `source`, as they do after a product of tables with a shared name.
std::vector<query_warning> shared_name_warnings(std::string_view user, const table& source,
                                                std::span<const std::string_view> names);

// The warnings about rename(..., new_name(names...)), whose target is `target`: no table name,
// types written after names.
std::vector<query_warning> rename_warnings(std::string_view target, std::string_view new_name,
                                           std::span<const std::string_view> names);

}  // namespace relalg

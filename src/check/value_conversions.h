// How far evaluating a query may change values: union and minus (k_position_paired_functions)
// store or compare a value in the type of the other table's attribute, which cuts it to a char
// width or reads its number.
#pragma once

#include <cstdint>
#include <string_view>

#include "check/check_database.h"

namespace relalg {

// The narrowest char width (1 or more) to which evaluating any of `queries` over the tables of
// `db` may cut a value, where union or minus meet attributes of different types; INT32_MAX when
// none do. Types do not depend on rows, so the queries run over the tables emptied.
int32_t narrowest_cut(const check_database& db, std::initializer_list<std::string_view> queries);

}  // namespace relalg

// The warnings about queries that run without a fault and give a plausible result that is almost
// surely not the one meant: a product whose condition forgot the join, union or minus of tables
// whose attribute names stand in another order, a minus that is empty on the data because its
// operands are swapped, and constants written otherwise than the values they are compared with
// (a decimal for an int, 42 for a stored 042, "−5" with the sign U+2212).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "messages/query_warning.h"

namespace relalg {

class table;

// The operands of a product, and how the query writes them.
struct product_sides {
  const table& first;
  const table& second;
  std::string_view first_text;
  std::string_view second_text;
};

// True when the comparison of `left` with `right` over `product`, whose first `first_width`
// attributes come from its first table, compares an attribute of one table with one of the other.
bool relates_sides(const table& product, int first_width, std::string_view left,
                   std::string_view right);

// The warning about select (at `at`) over the product `sides` with `condition`, which relates no
// attribute of one table to one of the other, when both tables have rows to pair and an attribute
// of each holds the same kind of values: the condition that joins them.
std::optional<query_warning> forgotten_join_warning(std::string_view at, const product_sides& sides,
                                                    std::string_view condition);

// The warning about union or minus (`function`, at `at`) of tables whose attribute names are the
// same, in another order: the second operand projected into the first's order.
std::optional<query_warning> reordered_names_warning(std::string_view function, std::string_view at,
                                                     const product_sides& operands);

// The warning about minus (at `at`) whose result is empty because the second table holds every
// row of the first and more: the operands swapped.
std::optional<query_warning> empty_minus_warning(std::string_view at, const product_sides& operands,
                                                 const table& result);

// True when `text` is a number written with decimals, as 9.5 or -5.0.
bool is_decimal_number(std::string_view text);

// The warnings about a constant of comparison `keyword`(left, right) over `source` that is written
// otherwise than the attribute it meets stores its values: a decimal compared with an int that
// keeps other rows than the decimal says, a number with the sign U+2212.
std::vector<query_warning> number_form_warnings(std::string_view keyword, const table& source,
                                                std::string_view left, std::string_view right);

// The warning about EQ or NEQ that matched no value of a char attribute, when a value is the
// constant's number written otherwise (042 for 42, 5.0 for 5). `kept` is the rows it kept.
std::optional<query_warning> number_text_warning(std::string_view keyword, const table& source,
                                                 std::string_view left, std::string_view right,
                                                 int kept);

}  // namespace relalg

// Relational algebra as lectures and textbooks write it, turned into the calls of this language:
// the operators π, σ and ρ with their subscripts (or the words pi, sigma and rho), the infix
// operators ⋈, ∪, −, ×, ∩ and ÷ (or their words), and division called as a function.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "relation/table.h"

namespace relalg {

// The input table a name refers to, or null; hints fill in attribute names from it.
using table_lookup = std::function<const table*(std::string_view)>;

// `text`, parentheses with no function name before them and what follows them in the parameter,
// as "; the parentheses follow no function name: write ...": the calls it is written as, with the
// lectures' notation in it rewritten ("(R ∪ S) − T" gives "minus(union(R, S), T)"); "" when no
// rewriting helps, and no "write" when it is too long to read in a message.
std::string grouping_hint(std::string_view text, const table_lookup& find);

// True when `name` starts with the sign π, Π, σ, Σ or ρ: an operator of the lectures, not the name
// of a table.
bool starts_with_operator_sign(std::string_view name);

// A call written as π_name(Students), σ_major=CS(Students) or ρ E(a, b) (Enrolled): the call of
// this language it means, as "; ...: write project(Students, name)". `name` is the text before
// the call's "(", `inside` the text between it and its ")", `after` the text after that ")".
// "" for any other name.
std::string lecture_call_hint(std::string_view name, std::string_view inside,
                              std::string_view after, const table_lookup& find);

// The position and length of an infix operator of the lectures in `text` (⋈, ∪, ×, " x ", "−",
// " join ", ...), outside parentheses and braces, with the text on both sides not empty; npos when
// it holds none.
struct infix_place {
  size_t at = std::string_view::npos;
  size_t size = 0;
};
infix_place find_infix(std::string_view text);

// `left` and `right` joined by the infix operator `op` (as find_infix found it) written as calls,
// as "; ...: write union(Students, Alumni)"; "" when `op` is no such operator.
std::string infix_hint(std::string_view left, std::string_view op, std::string_view right,
                       const table_lookup& find);

// join(left, right), or another name of a join called as a function: the select over a product
// it means, as "; there is no join: write ..."; "" for other names.
std::string join_call_hint(std::string_view name, std::string_view left, std::string_view right,
                           const table_lookup& find);

// divide(dividend, divisor) written with minus, product and project, as "; ..."; "" when `name`
// does not name division.
std::string division_call_hint(std::string_view name, std::string_view dividend,
                               std::string_view divisor, const table_lookup& find);

}  // namespace relalg

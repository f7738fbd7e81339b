// The names of the query language: its table functions and its condition keywords.
#pragma once

#include <array>
#include <string_view>

namespace relalg {

inline constexpr std::array<std::string_view, 6> k_table_functions = {
    "union", "minus", "product", "project", "rename", "select"};
inline constexpr std::array<std::string_view, 9> k_condition_keywords = {
    "EQ", "NEQ", "LT", "LTE", "GT", "GTE", "AND", "OR", "NOT"};

}  // namespace relalg

// The names of the query language: its table functions and its condition keywords, and what the
// comparisons among them mean.
#pragma once

#include <array>
#include <string_view>

namespace relalg {

inline constexpr std::array<std::string_view, 6> k_table_functions = {
    "union", "minus", "product", "project", "rename", "select"};
inline constexpr std::array<std::string_view, 9> k_condition_keywords = {
    "EQ", "NEQ", "LT", "LTE", "GT", "GTE", "AND", "OR", "NOT"};

// The sign of a comparison keyword: "<" for LT.
constexpr std::string_view comparison_sign(std::string_view keyword) {
  if (keyword == "LT") return "<";
  if (keyword == "LTE") return "<=";
  if (keyword == "GT") return ">";
  if (keyword == "GTE") return ">=";
  return keyword == "EQ" ? "=" : "!=";
}

// The comparison keyword that compares the other way round: GT for LT.
constexpr std::string_view mirrored_keyword(std::string_view keyword) {
  if (keyword == "LT") return "GT";
  if (keyword == "LTE") return "GTE";
  if (keyword == "GT") return "LT";
  if (keyword == "GTE") return "LTE";
  return keyword;
}

// True when EQ or NEQ, over a table of `rows` rows, kept as if its constant matched no value:
// EQ no row, NEQ every row.
constexpr bool matched_no_value(std::string_view keyword, int rows, int kept) {
  if (keyword == "EQ") return kept == 0;
  return keyword == "NEQ" && kept == rows;
}

}  // namespace relalg

// The names of the query language: its table functions and its condition keywords, and what the
// comparisons among them mean. The evaluator checks its dispatch tables against these lists when
// it is compiled (evaluator.cpp), and the messages and the grader read them, so that an operator
// cannot be added to one without the others.
#pragma once

#include <array>
#include <string_view>

namespace relalg {

inline constexpr std::array<std::string_view, 6> k_table_functions = {
    "union", "minus", "product", "project", "rename", "select"};
inline constexpr std::array<std::string_view, 9> k_condition_keywords = {
    "EQ", "NEQ", "LT", "LTE", "GT", "GTE", "AND", "OR", "NOT"};
// The condition keywords that compare an attribute with a value or another attribute: the first
// six of k_condition_keywords.
inline constexpr std::array<std::string_view, 6> k_comparison_keywords = {"EQ",  "NEQ", "LT",
                                                                          "LTE", "GT",  "GTE"};
// The table functions that pair their operands' attributes by position, so that a value of one
// type is converted to the other's (an int written as text and cut to a char width).
inline constexpr std::array<std::string_view, 2> k_position_paired_functions = {"union", "minus"};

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

// The reference query and an answer's query evaluated over the same tables, and their results
// compared: same attribute types in the same order and the same set of rows, as printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/relalg.h"
#include "check/check_database.h"

namespace relalg {

enum class result_match {
  same,             // same types, rows and attribute names
  other_names,      // same types and rows, other attribute names
  differ,           // other types or other rows
  answer_fails,     // the answer's query has an error
  reference_fails,  // the reference's query has an error
  too_much_work     // evaluating them would pass the pair's bound on work
};

struct pair_outcome {
  result_match match = result_match::same;
  query_result reference;
  query_result answer;
};

// The rows of a result as printed, as a sorted set; the views are into `result`.
std::vector<std::string_view> row_set(const query_result& result);

// For each row of `result`, whether `other` lacks it.
std::vector<bool> rows_lacking(const query_result& result, const query_result& other);

// How the answer's result compares with the reference's.
result_match match_of(const query_result& reference, const query_result& answer);

// An order of the answer's attributes, other than their own, in which its result has the
// reference's types and rows: attribute i of the reordered result is attribute order[i] of the
// answer's. None when no such order is found.
std::optional<std::vector<int>> column_order(const query_result& reference,
                                             const query_result& answer);

class query_pair {
 public:
  // The answer's attributes are compared in `answer_order` (see column_order); in their own
  // order when it is empty.
  query_pair(std::string reference, std::string answer, std::vector<int> answer_order = {})
      : reference_query(std::move(reference)),
        answer_query(std::move(answer)),
        answer_order(std::move(answer_order)) {}

  const std::string& reference() const { return reference_query; }
  const std::string& answer() const { return answer_query; }
  const std::vector<int>& order() const { return answer_order; }

  // Puts the attributes of `answer`, a result of the answer's query, in the order compared.
  void arrange(query_result& answer) const;
  // Bounds the work of comparing them on one database, in rows (see work_meter).
  void bound_work(int64_t rows) { work_bound = rows; }

  // Both queries over the tables of `db` (only the rows of `choice`, when given).
  pair_outcome compare(const check_database& db, const row_choice* choice = nullptr) const;
  // True when the results over the rows `choice` of `db` differ in types or rows.
  bool differ(const check_database& db, const row_choice& choice) const;

 private:
  std::string reference_query;
  std::string answer_query;
  std::vector<int> answer_order;
  int64_t work_bound = -1;
};

}  // namespace relalg

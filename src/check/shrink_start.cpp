// The rows that matter to a difference: those holding the values of a witness row.
#include "check/shrink_start.h"

#include <algorithm>
#include <optional>
#include <set>

namespace relalg {

namespace {

// The rows of `db` that hold one of `values`.
row_choice rows_holding(const check_database& db, const std::set<std::string>& values) {
  row_choice holding;
  for (int row = 0; row < db.row_count(); ++row) {
    const auto [table, within] = db.locate(row);
    for (const std::string& value : db.tables[table].rows[within]) {
      if (values.contains(value)) {
        holding.push_back(row);
        break;
      }
    }
  }
  return holding;
}

// The values of a row of `result` that `other` lacks, when there is one.
std::optional<std::vector<std::string>> row_only_in(const query_result& result,
                                                    const query_result& other) {
  const std::vector<bool> lacking = rows_lacking(result, other);
  for (size_t row = 0; row < result.row_count(); ++row) {
    if (lacking[row]) return result.values(row);
  }
  return std::nullopt;
}

// A row that one result of `outcome` has and the other lacks.
std::vector<std::string> witness(const pair_outcome& outcome) {
  if (auto row = row_only_in(outcome.reference, outcome.answer)) return *row;
  return row_only_in(outcome.answer, outcome.reference).value_or(std::vector<std::string>{});
}

}  // namespace

row_choice start_rows(const check_database& db, const differs& differ,
                      const pair_outcome& outcome) {
  if (differ({})) return {};
  const std::vector<std::string> row = witness(outcome);
  std::set<std::string> values(row.begin(), row.end());
  for (int hop = 0; hop < 2; ++hop) {
    const row_choice holding = rows_holding(db, values);
    if (holding.size() * 2 > static_cast<size_t>(db.row_count())) break;
    if (differ(holding)) return holding;
    for (int held : holding) {
      const auto [table, within] = db.locate(held);
      values.insert(db.tables[table].rows[within].begin(), db.tables[table].rows[within].end());
    }
  }
  return db.all_rows();
}

}  // namespace relalg

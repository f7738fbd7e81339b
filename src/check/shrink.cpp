// Delta debugging to a set of rows from which no row can be dropped, then the search by size that
// proves it smallest or finds a smaller one.
#include "shrink.h"

#include <algorithm>
#include <iterator>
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

// A row that one result of `outcome` has and the other lacks.
std::vector<std::string> witness(const pair_outcome& outcome) {
  const auto reference = row_set(outcome.reference);
  const auto answer = row_set(outcome.answer);
  std::vector<std::vector<std::string>> only;
  std::set_symmetric_difference(reference.begin(), reference.end(), answer.begin(), answer.end(),
                                std::back_inserter(only));
  return only.empty() ? std::vector<std::string>{} : only.front();
}

// Where shrinking starts: no rows when the results differ on those (other attribute types), the
// rows that hold a value of a witness row, or those and the rows that share a value with them,
// the first on which the results differ, while they are fewer than half the rows; else all.
row_choice start_rows(const check_database& db, const query_pair& pair,
                      const pair_outcome& outcome) {
  if (pair.differ(db, {})) return {};
  const std::vector<std::string> row = witness(outcome);
  std::set<std::string> values(row.begin(), row.end());
  for (int hop = 0; hop < 2; ++hop) {
    const row_choice holding = rows_holding(db, values);
    if (holding.size() * 2 > static_cast<size_t>(db.row_count())) break;
    if (pair.differ(db, holding)) return holding;
    for (int held : holding) {
      const auto [table, within] = db.locate(held);
      values.insert(db.tables[table].rows[within].begin(), db.tables[table].rows[within].end());
    }
  }
  return db.all_rows();
}

// Drops chunks of `size` rows from `rows` while the results still differ; true when any went.
bool drop_chunks(const check_database& db, const query_pair& pair, row_choice& rows, size_t size) {
  bool dropped = false;
  for (size_t at = 0; at < rows.size();) {
    row_choice fewer(rows.begin(), rows.begin() + static_cast<long>(at));
    fewer.insert(fewer.end(), rows.begin() + static_cast<long>(std::min(rows.size(), at + size)),
                 rows.end());
    if (pair.differ(db, fewer)) {
      rows = std::move(fewer);
      dropped = true;
    } else {
      at += size;
    }
  }
  return dropped;
}

// `rows` shrunk until no single row can be dropped.
row_choice one_minimal(const check_database& db, const query_pair& pair, row_choice rows) {
  for (size_t size = rows.size() / 2; size > 1; size /= 2) drop_chunks(db, pair, rows, size);
  while (drop_chunks(db, pair, rows, 1)) {
  }
  return rows;
}

// The number of ways to choose `k` of `n`, capped at `cap`.
long choices(long n, long k, long cap) {
  long count = 1;
  for (long i = 1; i <= k; ++i) {
    count = count * (n - k + i) / i;
    if (count > cap) return cap + 1;
  }
  return count;
}

// Steps `chosen`, k increasing row numbers below `n`, to the next choice; false after the last.
bool next_choice(row_choice& chosen, int n) {
  const int k = static_cast<int>(chosen.size());
  int i = k - 1;
  while (i >= 0 && chosen[i] == n - k + i) --i;
  if (i < 0) return false;
  ++chosen[i];
  for (int j = i + 1; j < k; ++j) chosen[j] = chosen[j - 1] + 1;
  return true;
}

// The first choice of `size` rows of `db` on which the results differ; empty `found` when none.
bool find_of_size(const check_database& db, const query_pair& pair, int size, row_choice& found) {
  row_choice chosen(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) chosen[i] = i;
  do {
    if (pair.differ(db, chosen)) {
      found = chosen;
      return true;
    }
  } while (next_choice(chosen, db.row_count()));
  return false;
}

}  // namespace

counterexample shrink(const check_database& db, const query_pair& pair, const pair_outcome& outcome,
                      const shrink_limits& limits) {
  counterexample found{one_minimal(db, pair, start_rows(db, pair, outcome)), false, 0};
  long budget = limits.proof_evaluations;
  for (int size = 0; size < static_cast<int>(found.rows.size()); ++size) {
    const long needed = choices(db.row_count(), size, budget);
    if (needed > budget) return found;
    budget -= needed;
    row_choice smaller;
    if (find_of_size(db, pair, size, smaller)) {
      return {smaller, true, size};
    }
    found.lower_bound = size + 1;
  }
  found.smallest = true;
  return found;
}

}  // namespace relalg

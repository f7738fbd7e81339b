// Evaluating both queries over one database and comparing their results.
#include "check/query_pair.h"

#include <algorithm>

#include "check/work_meter.h"
#include "relation/table_printer.h"

namespace relalg {

// Evaluates two queries over the same tables and classifies how their results relate, treating
// rows as sets of printed text, so that row order and repeats do not count. query_pair::compare
// loads the tables, evaluates both queries, puts the answer's columns in the pair's order through
// arrange and hands both results to match_of; differ reduces that to yes or no. column_order is a
// separate search, whose result can serve as the answer order of a query_pair.
std::vector<std::string_view> row_set(const query_result& result) {
  std::vector<std::string_view> rows;
  rows.reserve(result.row_count());
  for (size_t row = 0; row < result.row_count(); ++row) rows.push_back(result.row(row));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<bool> rows_lacking(const query_result& result, const query_result& other) {
  const auto others = row_set(other);
  std::vector<bool> lacking(result.row_count());
  for (size_t row = 0; row < result.row_count(); ++row) {
    // The binary search relies on row_set having sorted `others` by the same string comparison.
    lacking[row] = !std::binary_search(others.begin(), others.end(), result.row(row));
  }
  return lacking;
}

// The order of the tests decides when several outcomes apply: a failing reference hides a failing
// answer, and other names are reported only once types and rows agree. Types are compared apart
// from rows, so two empty results with unlike types still differ.
result_match match_of(const query_result& reference, const query_result& answer) {
  if (!reference.ok) return result_match::reference_fails;
  if (!answer.ok) return result_match::answer_fails;
  if (reference.attribute_types != answer.attribute_types) return result_match::differ;
  if (row_set(reference) != row_set(answer)) return result_match::differ;
  if (reference.attribute_names != answer.attribute_names) return result_match::other_names;
  return result_match::same;
}

namespace {

// The values of column `column` of `result`, without repeats.
std::vector<std::string> column_values(const query_result& result, int column) {
  std::vector<std::string> values;
  for (size_t row = 0; row < result.row_count(); ++row)
    values.push_back(result.values(row)[column]);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// `result` with its attributes in `order`.
query_result reordered(const query_result& result, const std::vector<int>& order) {
  query_result out;
  out.ok = result.ok;
  std::string header(1, '(');
  for (int column : order) {
    out.attribute_names.push_back(result.attribute_names[column]);
    out.attribute_types.push_back(result.attribute_types[column]);
    if (header.size() > 1) header += ", ";
    print_attribute(out.attribute_names.back(), out.attribute_types.back(), header);
  }
  out.header = header + ')';
  std::vector<std::string_view> moved;
  for (size_t row = 0; row < result.row_count(); ++row) {
    const std::vector<std::string> values = result.values(row);
    moved.clear();
    // The views point into this turn's `values`, so `moved` is cleared and filled anew for each
    // row.
    for (int column : order) moved.push_back(values[column]);
    out.add_row(moved);
  }
  return out;
}

// Fills `order` from position `at` with answer columns from `candidates` not yet `used`, until
// the reordered rows equal the reference's; false when no order does within `budget` tries.
bool complete_order(const query_result& reference, const query_result& answer,
                    const std::vector<std::vector<int>>& candidates, std::vector<int>& order,
                    std::vector<bool>& used, long& budget) {
  const size_t at = order.size();
  // Columns that match one by one do not settle it, so the whole rows are compared here:
  // (1,2),(2,1) and (1,1),(2,2) have the same values in each column but are different sets of
  // rows.
  if (at == candidates.size()) {
    return row_set(reordered(answer, order)) == row_set(reference);
  }
  for (int column : candidates[at]) {
    // The budget is shared by the whole recursion and counts columns placed; a used column costs
    // nothing, since the test stops before the decrement. Once it is spent, every further try is
    // refused and the search unwinds to false.
    if (used[column] || --budget < 0) continue;
    used[column] = true;
    order.push_back(column);
    if (complete_order(reference, answer, candidates, order, used, budget)) return true;
    order.pop_back();
    used[column] = false;
  }
  return false;
}

}  // namespace

std::optional<std::vector<int>> column_order(const query_result& reference,
                                             const query_result& answer) {
  const size_t width = reference.attribute_types.size();
  if (!reference.ok || !answer.ok || answer.attribute_types.size() != width || width > 64) {
    return std::nullopt;
  }
  std::vector<std::vector<int>> candidates(width);
  for (size_t i = 0; i < width; ++i) {
    const auto values = column_values(reference, static_cast<int>(i));
    for (size_t j = 0; j < width; ++j) {
      // Reordering leaves the values within a column alone, so only a column with the same type
      // and the same set of values can stand at position i. This cheap filter keeps the search
      // below small.
      if (answer.attribute_types[j] == reference.attribute_types[i] &&
          column_values(answer, static_cast<int>(j)) == values) {
        candidates[i].push_back(static_cast<int>(j));
      }
    }
  }
  std::vector<int> order;
  std::vector<bool> used(width, false);
  long budget = 10000;
  if (!complete_order(reference, answer, candidates, order, used, budget)) return std::nullopt;
  // Candidates are listed in increasing order, so the answer's own order is tried first and, if it
  // fits, ends here as none: {0, 1} gives none, {1, 0} is returned.
  for (size_t i = 0; i < width; ++i) {
    if (order[i] != static_cast<int>(i)) return order;
  }
  return std::nullopt;
}

void query_pair::arrange(query_result& answer) const {
  // An answer that failed or has another number of columns is left as it is, for match_of to
  // judge; indexing it by this order could run past its columns.
  if (answer_order.empty() || !answer.ok || answer.attribute_types.size() != answer_order.size()) {
    return;
  }
  query_result arranged = reordered(answer, answer_order);
  // reordered does not carry the diagnostics over, so they are moved across before `answer` is
  // overwritten.
  arranged.diagnostics = std::move(answer.diagnostics);
  answer = std::move(arranged);
}

pair_outcome query_pair::compare(const check_database& db, const row_choice* choice) const {
  loaded_tables tables(input_text(db, "", choice), db.source);
  pair_outcome outcome;
  work_meter meter(work_bound);
  // A negative bound, the default, passes no observer, so the evaluation is unbounded; otherwise
  // one meter watches both queries.
  run_observer* const watch = work_bound >= 0 ? &meter : nullptr;
  try {
    outcome.reference = tables.evaluate(reference_query, watch);
    outcome.answer = tables.evaluate(answer_query, watch);
  } catch (const work_exceeded&) {
    // The exception can come before either result is assigned, so with this outcome neither may be
    // relied on.
    outcome.match = result_match::too_much_work;
    return outcome;
  }
  arrange(outcome.answer);
  outcome.match = match_of(outcome.reference, outcome.answer);
  return outcome;
}

bool query_pair::differ(const check_database& db, const row_choice& choice) const {
  // A failing query, other attribute names or too much work all give false here.
  return compare(db, &choice).match == result_match::differ;
}

}  // namespace relalg

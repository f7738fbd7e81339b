// Delta debugging to a set of rows from which no row can be dropped, then the search by size that
// proves it smallest or finds a smaller one.
#include "check/shrink.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace relalg {

namespace {

// Drops chunks of `size` rows from `rows` while the results still differ; true when any went.
bool drop_chunks(const differs& differ, row_choice& rows, size_t size) {
  bool dropped = false;
  for (size_t at = 0; at < rows.size();) {
    row_choice fewer(rows.begin(), rows.begin() + static_cast<long>(at));
    fewer.insert(fewer.end(), rows.begin() + static_cast<long>(std::min(rows.size(), at + size)),
                 rows.end());
    if (differ(fewer)) {
      rows = std::move(fewer);
      dropped = true;
    } else {
      at += size;
    }
  }
  return dropped;
}

// True once `limits` allow no more evaluations, `left` counting those of this phase down.
bool out_of_budget(const shrink_limits& limits, long& left) {
  return --left < 0 || std::chrono::steady_clock::now() >= limits.deadline;
}

// `rows` shrunk until no single row can be dropped, or until the limits stop it (`cut`).
row_choice one_minimal(const differs& differ, row_choice rows, const kept_part& keep,
                       const shrink_limits& limits, bool& cut) {
  long left = limits.dropping_evaluations;
  const differs kept_differ = [&](const row_choice& choice) {
    cut = cut || out_of_budget(limits, left);
    return !cut && differ(keep(choice));
  };
  for (size_t size = rows.size() / 2; size > 1; size /= 2) drop_chunks(kept_differ, rows, size);
  while (drop_chunks(kept_differ, rows, 1)) {
  }
  return keep(rows);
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

// What is left of the proof's limits.
struct proof_budget {
  long evaluations;
  long choices;
};

enum class size_search { found, none, over_budget };

// Looks for a choice of `size` of the rows 0 to `count` - 1 on which `differ` holds, into
// `found`, evaluating one choice of each shape only.
size_search find_of_size(int count, const differs& differ, const shape_of& shape,
                         const kept_part& keep, int size, const shrink_limits& limits,
                         proof_budget& budget, row_choice& found) {
  const long needed = choices(count, size, budget.choices);
  if (needed > budget.choices) return size_search::over_budget;
  budget.choices -= needed;
  std::unordered_set<std::string> seen;
  row_choice chosen(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) chosen[i] = i;
  do {
    if (keep(chosen).size() != chosen.size()) continue;
    if (shape && !seen.insert(shape(chosen)).second) continue;
    if (out_of_budget(limits, budget.evaluations)) return size_search::over_budget;
    if (differ(chosen)) {
      found = chosen;
      return size_search::found;
    }
  } while (next_choice(chosen, count));
  return size_search::none;
}

}  // namespace

counterexample shrink(int count, row_choice start, const differs& differ,
                      const shrink_limits& limits, const shape_of& shape, const kept_part& keep) {
  const kept_part keep_or_all =
      keep ? keep : kept_part([](const row_choice& choice) { return choice; });
  counterexample found;
  found.rows = one_minimal(differ, std::move(start), keep_or_all, limits, found.cut);
  proof_budget budget{limits.proof_evaluations, limits.proof_choices};
  for (int size = 0; size < static_cast<int>(found.rows.size()); ++size) {
    row_choice smaller;
    switch (find_of_size(count, differ, shape, keep_or_all, size, limits, budget, smaller)) {
      case size_search::found:
        return {smaller, true, size, false};
      case size_search::over_budget:
        return found;
      case size_search::none:
        found.lower_bound = size + 1;
    }
  }
  found.smallest = true;
  return found;
}

}  // namespace relalg

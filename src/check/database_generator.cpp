// Making the generated databases of the search.
#include "check/database_generator.h"

#include <algorithm>
#include <set>

namespace relalg {

namespace {

// The most rows a generated table holds.
constexpr int k_most_rows = 6;

// The tables of `db`, those that foreign keys refer to before those that refer to them; tables in
// a circle of references keep their order.
std::vector<int> parents_first(const check_database& db, const key_constraints& constraints) {
  // Passes over the tables repeat until one places nothing. With Loan before Member and Loan
  // referring to Member, the first pass skips Loan and places Member, the second places Loan, and
  // the third ends the loop.
  std::vector<int> order;
  std::vector<bool> placed(db.tables.size(), false);
  const auto ready = [&](int table) {
    return std::all_of(constraints.foreign_keys.begin(), constraints.foreign_keys.end(),
                       [&](const foreign_key& key) {
                         // A table's reference to itself is passed over, or the table would wait
                         // for itself and never be ready.
                         return key.child.table != table || key.parent.table == table ||
                                placed[key.parent.table];
                       });
  };
  for (bool progress = true; progress;) {
    progress = false;
    for (int t = 0; t < static_cast<int>(db.tables.size()); ++t) {
      if (placed[t] || !ready(t)) continue;
      placed[t] = progress = true;
      order.push_back(t);
    }
  }
  // What is left is in a circle of references or refers to one. It is added too, since a table
  // absent from the order would never get rows.
  for (int t = 0; t < static_cast<int>(db.tables.size()); ++t) {
    if (!placed[t]) order.push_back(t);
  }
  return order;
}

// True when the parent values `row` refers to through `key` are in a table made already.
bool finds_parent(const check_database& made, const foreign_key& key,
                  const std::vector<std::string>& row) {
  // A parent table not filled yet, as can happen in a circle, has no rows here and gives false.
  for (const auto& parent : made.tables[key.parent.table].rows) {
    bool equal = true;
    for (size_t i = 0; i < key.child.columns.size() && equal; ++i) {
      equal = parent[key.parent.columns[i]] == row[key.child.columns[i]];
    }
    if (equal) return true;
  }
  return false;
}

}  // namespace

// The pools and the order follow from the arguments alone, so they are worked out once and serve
// every call of database().
database_generator::database_generator(const check_database& model,
                                       const std::vector<std::string>& operands,
                                       const std::vector<compared_pair>& pairs,
                                       const key_constraints& constraints, long count,
                                       unsigned seed)
    : model(model),
      constraints(constraints),
      count(count),
      pools(value_pools(model, operands, pairs)),
      order(parents_first(model, constraints)),
      random(seed) {}

// `number` counts from 0, the name from 1. Each table is set up without rows in the model's order,
// so that a table's index means the same in model, made, pools and constraints.
check_database database_generator::database(long number) {
  check_database made{"generated database " + std::to_string(number + 1), {}};
  for (const check_table& t : model.tables) {
    made.tables.push_back({t.name, t.attribute_names, t.attribute_types, {}});
  }
  // The first database is all empty, so the queries are also compared on tables without rows.
  if (number == 0) return made;
  // The limit goes round from 1 to 6: number 1 gives 1, number 6 gives 6, number 7 gives 1 again.
  const int most = static_cast<int>((number - 1) % k_most_rows) + 1;
  // With a count of 2000, numbers 1 to 500 draw rows of the model, 501 to 1000 usual values, and
  // the rest all values.
  const stage from = number * 4 <= count   ? stage::model_rows
                     : number * 2 <= count ? stage::usual_values
                                           : stage::all_values;
  // Parents have to be filled first, as both ways of making rows look up parent rows in `made`.
  for (int t : order) {
    made.tables[t].rows =
        from == stage::model_rows ? model_rows(t, made, most) : value_rows(t, made, most, from);
  }
  // The steps above look only at foreign keys to other tables, and only as far as parents were
  // there to refer to; the rest of the constraints is left to made_to_keep.
  return constraints.empty() ? made : made_to_keep(made, constraints);
}

std::vector<std::vector<std::string>> database_generator::model_rows(int table,
                                                                     const check_database& made,
                                                                     int most) {
  std::vector<const std::vector<std::string>*> candidates;
  for (const auto& row : model.tables[table].rows) {
    // A model row can be drawn only if its parents were drawn before it, so a small parent table
    // may leave few candidates or none.
    const bool refers = std::all_of(constraints.foreign_keys.begin(),
                                    constraints.foreign_keys.end(), [&](const foreign_key& key) {
                                      return key.child.table != table ||
                                             key.parent.table == table ||
                                             finds_parent(made, key, row);
                                    });
    if (refers) candidates.push_back(&row);
  }
  // The set drops a row drawn twice, so fewer than `wanted` rows may come out.
  std::set<std::vector<std::string>> rows;
  const int wanted = static_cast<int>(pick(static_cast<size_t>(most) + 1));
  // The test for candidates keeps pick from being asked to choose among none.
  for (int i = 0; i < wanted && !candidates.empty(); ++i) {
    rows.insert(*candidates[pick(candidates.size())]);
  }
  return {rows.begin(), rows.end()};
}

std::vector<std::vector<std::string>> database_generator::value_rows(int table,
                                                                     const check_database& made,
                                                                     int most, stage from) {
  std::set<std::vector<std::string>> rows;
  const int wanted = static_cast<int>(pick(static_cast<size_t>(most) + 1));
  for (int i = 0; i < wanted; ++i) {
    std::vector<std::string> row;
    for (const attribute_pools& pool : pools[table]) {
      row.push_back(from == stage::usual_values ? pool.usual[pick(pool.usual.size())]
                                                : pool.all(pick(pool.all_count())));
    }
    // References are filled in before the insertion: they can make two rows equal, and the set
    // must see the row in its final form.
    refer(table, made, row);
    rows.insert(std::move(row));
  }
  return {rows.begin(), rows.end()};
}

void database_generator::refer(int table, const check_database& made,
                               std::vector<std::string>& row) {
  for (const foreign_key& key : constraints.foreign_keys) {
    // The table's own rows are not in `made` until value_rows returns, so a reference to itself
    // finds nothing to pick from here.
    if (key.child.table != table || key.parent.table == table) continue;
    const auto& parents = made.tables[key.parent.table].rows;
    // Without a parent the row keeps its drawn values.
    if (parents.empty()) continue;
    const auto& parent = parents[pick(parents.size())];
    // All columns of a key come from one parent row; mixing rows could give a combination that no
    // parent has.
    for (size_t i = 0; i < key.child.columns.size(); ++i) {
      row[key.child.columns[i]] = parent[key.parent.columns[i]];
    }
  }
}

}  // namespace relalg

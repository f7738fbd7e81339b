// Reading keys and foreign keys, and keeping them in databases and choices of rows.
#include "check/key_constraints.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

using value_tuple = std::vector<std::string>;

// Reads "Name(a, b)" over the tables of `db` into `list`; "" or what is wrong.
std::string read_attribute_list(std::string_view text, const check_database& db,
                                attribute_list& list) {
  text = trim_spaces(text);
  const size_t open = text.find('(');
  // An empty text has no '(' and stops at the first test, so back() is not called on it.
  if (open == std::string_view::npos || text.back() != ')') {
    return quoted(text) + " is not a table and its attributes, such as Member(mid)";
  }
  const std::string name(trim_spaces(text.substr(0, open)));
  const auto table = std::find_if(db.tables.begin(), db.tables.end(),
                                  [&](const check_table& t) { return t.name == name; });
  if (table == db.tables.end()) return "no table named " + quoted(name);
  // The list is filled as the text is read, so a failure further down leaves it partly filled;
  // callers use it only when the result is "".
  list.table = static_cast<int>(table - db.tables.begin());
  std::vector<std::string_view> names;
  // For "Member(mid)", `open` is 6 and the size 11, so 11 - 6 - 2 = 3 characters are taken: "mid".
  // The first '(' comes before the final ')', so the length cannot go below zero.
  split_values(text.substr(open + 1, text.size() - open - 2), names);
  for (std::string_view attribute : names) {
    const auto& declared = table->attribute_names;
    const auto found = std::find(declared.begin(), declared.end(), attribute);
    if (found == declared.end()) {
      return "no attribute " + quoted(attribute) + " in " + header_line(*table);
    }
    // Columns are kept in the order written, not the table's order: a foreign key pairs child and
    // parent columns by position.
    list.columns.push_back(static_cast<int>(found - declared.begin()));
  }
  return "";
}

// The values of `row` of table `list.table` in the columns of `list`.
value_tuple values_of(const check_database& db, const attribute_list& list, int within) {
  // `within` counts rows inside the list's own table; it is not the row number over the whole
  // database that `kept` and row_choice use.
  value_tuple values;
  for (int column : list.columns) values.push_back(db.tables[list.table].rows[within][column]);
  return values;
}

// "Loan(mid, isbn)".
std::string written(const check_database& db, const attribute_list& list) {
  const check_table& t = db.tables[list.table];
  std::string text = t.name + "(";
  for (size_t i = 0; i < list.columns.size(); ++i) {
    text += (i > 0 ? ", " : "") + t.attribute_names[list.columns[i]];
  }
  return text + ")";
}

// The values joined by ", ", as a data line shows them.
std::string shown(const value_tuple& values) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
  return text;
}

// The parent values that the chosen rows (by `kept`) of `key`'s parent table hold.
std::set<value_tuple> parent_values(const check_database& db, const foreign_key& key,
                                    const std::vector<bool>& kept) {
  std::set<value_tuple> values;
  int row = 0;
  // Row numbers run through the tables in order, so the parent's first row comes after all rows of
  // the tables before it: after tables of 3 and 4 rows it is row 7.
  for (int t = 0; t < key.parent.table; ++t) row += static_cast<int>(db.tables[t].rows.size());
  for (size_t within = 0; within < db.tables[key.parent.table].rows.size(); ++within, ++row) {
    if (kept[row]) values.insert(values_of(db, key.parent, static_cast<int>(within)));
  }
  return values;
}

// Which rows of `db` `choice` holds.
std::vector<bool> chosen_rows(const check_database& db, const row_choice* choice) {
  // A null choice stands for all rows, so the flags start true; otherwise they start false and
  // only the rows listed are set. Each listed number must be below row_count().
  std::vector<bool> kept(static_cast<size_t>(db.row_count()), choice == nullptr);
  if (choice != nullptr) {
    for (int row : *choice) kept[row] = true;
  }
  return kept;
}

// The first kept row whose key an earlier kept row repeats.
std::optional<key_violation> repeated_key(const check_database& db, const attribute_list& key,
                                          const std::vector<bool>& kept) {
  std::set<value_tuple> seen;
  for (int row = 0; row < db.row_count(); ++row) {
    const auto [table, within] = db.locate(row);
    if (!kept[row] || table != key.table) continue;
    value_tuple values = values_of(db, key, within);
    // The insert copies `values`, which the message below still needs. Rows are visited in
    // ascending order, so the later row of a pair is the one reported.
    if (!seen.insert(values).second) {
      return key_violation{row, "a second row with the key " + written(db, key) + " = " +
                                    shown(values) + ", which should tell rows apart"};
    }
  }
  return std::nullopt;
}

// The first kept row whose foreign key finds no kept row.
std::optional<key_violation> missing_reference(const check_database& db, const foreign_key& key,
                                               const std::vector<bool>& kept) {
  // All parent values are collected before any child is looked at, so a row may refer to one
  // further down, or to its own table.
  const std::set<value_tuple> parents = parent_values(db, key, kept);
  for (int row = 0; row < db.row_count(); ++row) {
    const auto [table, within] = db.locate(row);
    if (!kept[row] || table != key.child.table) continue;
    const value_tuple values = values_of(db, key.child, within);
    if (!parents.contains(values)) {
      return key_violation{row, written(db, key.child) + " = " + shown(values) + " refers to " +
                                    written(db, key.parent) + ", but no row of " +
                                    db.tables[key.parent.table].name + " holds " + shown(values)};
    }
  }
  return std::nullopt;
}

// Drops the kept rows whose foreign key `key` finds no kept row; true when any went.
bool drop_orphans(const check_database& db, const foreign_key& key, std::vector<bool>& kept) {
  // The parent values are taken once, before any row is dropped. When child and parent are the
  // same table, a row that loses its parent in this pass is found only by the next call, which is
  // why keeping_references repeats the calls.
  const std::set<value_tuple> parents = parent_values(db, key, kept);
  bool dropped = false;
  for (int row = 0; row < db.row_count(); ++row) {
    const auto [table, within] = db.locate(row);
    if (kept[row] && table == key.child.table &&
        !parents.contains(values_of(db, key.child, within))) {
      kept[row] = false;
      dropped = true;
    }
  }
  return dropped;
}

// The row numbers that `kept` holds, in order.
row_choice rows_kept(const std::vector<bool>& kept) {
  row_choice rows;
  for (size_t row = 0; row < kept.size(); ++row) {
    if (kept[row]) rows.push_back(static_cast<int>(row));
  }
  return rows;
}

}  // namespace

// Returns "" when the key was added, else what is wrong; `constraints` changes only on success.
// "Member()" can name no attribute, and an empty key would make any two rows of the table equal.
std::string add_key(std::string_view text, const check_database& db, key_constraints& constraints) {
  attribute_list key;
  std::string problem = read_attribute_list(text, db, key);
  if (problem.empty() && key.columns.empty()) problem = "a key names at least one attribute";
  if (problem.empty()) constraints.keys.push_back(std::move(key));
  return problem;
}

std::string add_foreign_key(std::string_view text, const check_database& db,
                            key_constraints& constraints) {
  // The spaces are part of the word searched for, so a name that merely contains "references" does
  // not split the text.
  constexpr std::string_view k_word = " references ";
  const size_t word = text.find(k_word);
  if (word == std::string_view::npos) {
    return "a foreign key is written as Loan(mid) references Member(mid)";
  }
  foreign_key key;
  std::string problem = read_attribute_list(text.substr(0, word), db, key.child);
  if (problem.empty())
    problem = read_attribute_list(text.substr(word + k_word.size()), db, key.parent);
  if (!problem.empty()) return problem;
  // Values are compared as whole tuples, so lists of different lengths could never match and every
  // child row would count as an orphan.
  if (key.child.columns.size() != key.parent.columns.size() || key.child.columns.empty()) {
    return written(db, key.child) + " and " + written(db, key.parent) +
           " must name as many attributes, at least one";
  }
  // Attributes are paired by position, and only int against not int is told apart: other type
  // differences are accepted.
  for (size_t i = 0; i < key.child.columns.size(); ++i) {
    const bool child_int =
        db.tables[key.child.table].attribute_types[key.child.columns[i]] == k_int_type;
    const bool parent_int =
        db.tables[key.parent.table].attribute_types[key.parent.columns[i]] == k_int_type;
    if (child_int != parent_int) {
      return "the " + ordinal(static_cast<int>(i)) + " attributes of " + written(db, key.child) +
             " and " + written(db, key.parent) + " are of different types (int and char)";
    }
  }
  constraints.foreign_keys.push_back(std::move(key));
  return "";
}

std::optional<key_violation> first_violation(const check_database& db,
                                             const key_constraints& constraints,
                                             const row_choice* choice) {
  const std::vector<bool> kept = chosen_rows(db, choice);
  std::optional<key_violation> first;
  const auto earlier = [&](std::optional<key_violation> found) {
    // The strict comparison keeps the earlier finding on a tie, so a row that breaks both a key
    // and a foreign key is reported for the key, since keys are checked first.
    if (found && (!first || found->row < first->row)) first = std::move(found);
  };
  for (const attribute_list& key : constraints.keys) earlier(repeated_key(db, key, kept));
  for (const foreign_key& key : constraints.foreign_keys) earlier(missing_reference(db, key, kept));
  return first;
}

// Drops rows only and never adds a parent, so the result is a part of `choice` and may be empty.
// With foreign keys present it comes back in ascending order.
row_choice keeping_references(const check_database& db, const key_constraints& constraints,
                              const row_choice& choice) {
  if (constraints.foreign_keys.empty()) return choice;
  std::vector<bool> kept = chosen_rows(db, &choice);
  // Dropping a row can orphan rows that refer to it, so passes repeat until one drops nothing.
  // Take Loan to Member, then Member to Club, with the club not chosen: pass one drops the member,
  // pass two its loan, pass three nothing. Each pass but the last drops a row, so the loop ends.
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (const foreign_key& key : constraints.foreign_keys) {
      // The call stands left of || so that it runs even when an earlier key has already dropped
      // rows.
      dropped = drop_orphans(db, key, kept) || dropped;
    }
  }
  return rows_kept(kept);
}

// Keys come first, because dropping a repeated row can orphan its children, while dropping orphans
// can never make a key repeat.
check_database made_to_keep(const check_database& db, const key_constraints& constraints) {
  std::vector<bool> kept(static_cast<size_t>(db.row_count()), true);
  for (const attribute_list& key : constraints.keys) {
    std::set<value_tuple> seen;
    for (int row = 0; row < db.row_count(); ++row) {
      const auto [table, within] = db.locate(row);
      // The table is tested first, as the key's columns index only its own rows. The first row
      // with given key values stays and later ones go.
      if (table == key.table && !seen.insert(values_of(db, key, within)).second) kept[row] = false;
    }
  }
  return db.only(keeping_references(db, constraints, rows_kept(kept)));
}

}  // namespace relalg

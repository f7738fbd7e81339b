// Adding rows to a table under set semantics: the duplicate test against the table's index of
// its rows, a row at a time on one thread, or a large batch in three phases shared between two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/not_copyable.h"
#include "relation/line_fault.h"
#include "relation/table.h"

namespace relalg {

// When an inserter shares a batch between two threads.
struct insert_threads {
  // Batches of fewer rows cost less on one thread than handing half of them over.
  static constexpr size_t k_least_shared_rows = 2048;

  int threads = 1;
  size_t least_rows = k_least_shared_rows;

  // The run's setting: allowed_threads() (RELALG_THREADS), with the least batch above.
  static insert_threads of_run();
  // True when a batch of `rows` rows is shared.
  bool share(size_t rows) const { return threads >= 2 && rows >= least_rows; }
};

// A row that add_value_rows stored otherwise than given: its position in the batch, and whether
// it then prints like an earlier row.
struct changed_row {
  size_t index = 0;
  bool prints_alike = false;
};

// Adds rows to one table, keeping its index of rows current: one row at a time on this thread, or
// a batch that `threads` shares in the phases of shared_insert (shared_insert.h).
class row_inserter : not_copyable {
 public:
  // Readies target's duplicate test (table::index_rows).
  // REQUIRES: target stores its own values (it is no view) and has its column stores.
  // REQUIRES: while the inserter lives, rows reach target only through it, and no other thread
  // uses target but the parts it hands to the helper thread.
  row_inserter(table& target, insert_threads threads);

  // Adds data lines ("1, foo") as rows, in order; a line with too few values is left out.
  // Returns, by position in `lines`, the lines with too few or too many values, the values not
  // stored as written, and the rows that print like an earlier row.
  std::vector<line_fault> add_data_lines(std::span<const std::string_view> lines);

  // Adds rows given as consecutive groups of getnumofcols() value texts, with the hash of each
  // group (hash_of), one at a time; lists in `changed`, when given, the rows stored otherwise
  // than given.
  void add_value_rows(std::span<const std::string_view> values, std::span<const uint64_t> hashes,
                      std::vector<changed_row>* changed = nullptr);
  // Adds one row unless the duplicate test finds it; ints are stored as atoi converts them, char
  // values cut to their width.
  // REQUIRES: `values` holds at least getnumofcols() texts.
  void add_value_row(std::span<const std::string_view> values);

  // Adds the values of every row of `source` at `columns` unless present, as add_value_row would
  // add their text forms one at a time.
  // REQUIRES: the values at `columns` have target's types, one column per attribute of target.
  // REQUIRES: no other thread uses source, nor the table it is a view of.
  void add_rows_of(const table& source, std::span<const int> columns);

  // Gives `target` every row of `source`, without a duplicate test, and source's index with
  // room for `more` rows to come, when source has one; with `two_threads`, the rows are copied on
  // this thread while the helper copies the index, both only reading source.
  // REQUIRES: target has no rows and no index; source has target's types and no two equal rows.
  static void copy_rows_of(table& target, const table& source, size_t more, bool two_threads);

 private:
  enum class insertion { duplicate, as_given, changed, prints_alike };

  insertion insert(std::span<const std::string_view> values, uint64_t hash);
  bool store_values(std::span<const std::string_view> values);
  void add_row_of(const table& source, int row, std::span<const int> columns, uint64_t hash);
  void note_changes(std::span<const std::string_view> values, size_t position,
                    std::vector<line_fault>& faults) const;

  table& target;
  const insert_threads threads;
};

}  // namespace relalg

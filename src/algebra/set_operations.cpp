// union and minus. Between two tables that show rows of one duplicate-free store, both are a
// choice of stored rows made with a bitmap; otherwise rows go through the duplicate test.
#include <vector>

#include "algebra/database.h"
#include "algebra/row_transfer.h"
#include "base/thread_pair.h"
#include "relation/row_inserter.h"

namespace relalg {

namespace {

// Fewer rows of an operand are tested or copied on one thread.
constexpr size_t k_shared_operand_rows = 16384;

// One mark per row of the store that tables sharing rows show.
class row_marks {
 public:
  explicit row_marks(const table& marked_rows) : marked(row_count_of(marked_rows.store())) {
    for (int r = 0; r < marked_rows.getnumofrows(); ++r) marked[marked_rows.stored_row(r)] = true;
  }
  bool holds(const table& t, int row) const { return marked[t.stored_row(row)]; }

 private:
  static size_t row_count_of(const table& t) { return static_cast<size_t>(t.getnumofrows()); }
  std::vector<bool> marked;
};

// Adds every row of `source`, whose attributes are those of `result`, to `result`, which has no
// rows yet and `more` rows to come; a duplicate-free source needs no duplicate test, and its
// index is copied while its rows are.
void copy_rows(table& result, const table& source, size_t more) {
  if (!source.is_duplicate_free()) {
    add_rows_of(result, source, column_range(source.getnumofcols()));
    return;
  }
  row_inserter::copy_rows_of(
      result, source, more,
      worth_two_threads(static_cast<size_t>(source.getnumofrows()), k_shared_operand_rows));
}

// Appends to `kept` the stored_row numbers of rows `from` to `end` - 1 of `first` that `second`
// does not hold, by the duplicate test of `second` over `columns`, its attributes; `whole_rows`
// when they are all of first's. Only reads both tables.
// REQUIRES: second.index_rows() has run; so has first.keep_fingerprints() when `whole_rows`.
void collect_rows_not_in(const table& first, const table& second, std::span<const int> columns,
                         bool whole_rows, int from, int end, row_ids& kept) {
  const row_lookup& second_rows = second.indexed_rows();
  kept.reserve(static_cast<size_t>(end - from));
  for_each_hashed(
      end - from, second_rows.index(),
      [&](int i) {
        const int row = from + i;
        return whole_rows ? uint64_t{first.fingerprint(row)} : first.row_hash(row, columns);
      },
      [&](int i, uint64_t hash) {
        const int row = from + i;
        const auto same = [&](uint32_t theirs) {
          return second.same_forms(static_cast<int>(theirs), first, row, columns);
        };
        if (second_rows.find_if(hash, same) < 0) kept.push_back(first.stored_row(row));
      });
}

// The stored_row numbers of the rows of `first` that `second` does not hold, by the duplicate
// test of `second` (over its attributes, which are no more than first's), in row order. Many rows
// are tested in two halves on two threads, which only read both tables.
row_ids rows_not_in(const table& first, const table& second) {
  const std::vector<int> columns = column_range(second.getnumofcols());
  const bool whole_rows = second.getnumofcols() == first.getnumofcols();
  const int rows = first.getnumofrows();
  // The caches both threads read are filled here, before they share the tables.
  second.index_rows();
  if (whole_rows) first.keep_fingerprints();
  const int middle = rows / 2;
  row_ids kept;
  row_ids later;
  run_both(
      worth_two_threads(static_cast<size_t>(rows), k_shared_operand_rows),
      [&] { collect_rows_not_in(first, second, columns, whole_rows, middle, rows, later); },
      [&] { collect_rows_not_in(first, second, columns, whole_rows, 0, middle, kept); });
  kept.insert(kept.end(), later.begin(), later.end());
  return kept;
}

// Makes room in `result` for every row of both operands, so that its columns are not grown row
// by row; the rows that are found twice leave room unused.
void reserve_for_both(table& result, const table& first, const table& second) {
  std::vector<size_t> bytes;
  for (int column = 0; column < first.getnumofcols(); ++column) {
    bytes.push_back(first.text_bytes(column) +
                    (second.getnumofrows() > 0 ? second.text_bytes(column) : 0));
  }
  result.reserve_columns(
      static_cast<size_t>(first.getnumofrows()) + static_cast<size_t>(second.getnumofrows()),
      bytes);
}

// Fills `result`, which has no column stores yet, with the union of two duplicate-free tables of
// its types: every row of `first`, then the rows of `second` that first's duplicate test does not
// find, with no test of their own (second holds no two equal rows). The result keeps the rows'
// fingerprints; its index is built from them only when a later step asks for it.
void unite_distinct(table& result, const table& first, const table& second) {
  first.keep_fingerprints();
  const row_ids added = rows_not_in(second, first);  // keeps the fingerprints of second's rows
  result.createvectors();
  reserve_for_both(result, first, second);
  result.append_rows(first);
  const std::vector<int> columns = column_range(result.getnumofcols());
  const table& second_store = second.store();
  big_vector<uint32_t> fingerprints;
  fingerprints.reserve(static_cast<size_t>(first.getnumofrows()) + added.size());
  for (int row = 0; row < first.getnumofrows(); ++row)
    fingerprints.push_back(first.fingerprint(row));
  for (const uint32_t stored : added) {
    result.append_values(second_store, static_cast<int>(stored), columns, 0);
    result.end_row();
    fingerprints.push_back(second_store.fingerprint(static_cast<int>(stored)));
  }
  result.take_fingerprints(std::move(fingerprints));
}

}  // namespace

int Database::unionf(const table* first, const table* second) {
  auto result = empty_like(*first);
  if (first->shares_rows_with(*second)) {
    const row_marks in_first(*first);
    row_ids ids = stored_rows_of(*first);
    ids.reserve(ids.size() + static_cast<size_t>(second->getnumofrows()));
    for (int r = 0; r < second->getnumofrows(); ++r) {
      if (!in_first.holds(*second, r)) ids.push_back(second->stored_row(r));
    }
    result->view_rows(*first, std::move(ids));
    return addtable(std::move(result));
  }
  if (first->is_duplicate_free() && second->is_duplicate_free() &&
      first->getattrtypes() == second->getattrtypes()) {
    unite_distinct(*result, *first, *second);
    return addtable(std::move(result));
  }
  result->createvectors();
  reserve_for_both(*result, *first, *second);
  copy_rows(*result, *first, static_cast<size_t>(second->getnumofrows()));
  // A second table without rows may have fewer attributes than the first: it adds nothing.
  if (second->getnumofrows() > 0) {
    result->reserve(static_cast<size_t>(second->getnumofrows()), 0);
    add_rows_of(*result, *second, column_range(first->getnumofcols()));
  }
  return addtable(std::move(result));
}

int Database::minus(const table* first, const table* second) {
  row_ids kept;
  if (first->shares_rows_with(*second)) {
    kept.reserve(static_cast<size_t>(first->getnumofrows()));
    const row_marks in_second(*second);
    for (int r = 0; r < first->getnumofrows(); ++r) {
      if (!in_second.holds(*first, r)) kept.push_back(first->stored_row(r));
    }
  } else {
    kept = rows_not_in(*first, *second);
  }
  auto result = empty_like(*first);
  result->view_rows(*first, std::move(kept));
  return addtable(std::move(result));
}

}  // namespace relalg

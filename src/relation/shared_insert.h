// A batch of rows added to a table on two threads, in three phases that give the rows, their
// order and the index of adding them one at a time (row_inserter chooses this path).
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "relation/line_fault.h"
#include "relation/table.h"

namespace relalg {

// The phases, each cut in two parts that run at once (run_both) and are put together in the same
// order whatever part ends first:
// - cut: the rows are cut into values, converted and hashed, each part writing its own half of
//   the batch and counting into variables of its own;
// - claim: each thread tests the rows whose hashes fall in its half of the index against the
//   stored rows and the earlier rows of the batch, and claims a slot there for each new row
//   (row_index::find_or_claim); a row found again in its batch is found at the slot its first
//   occurrence claimed;
// - store: the columns are grown once, and each thread writes half of the new rows and gives
//   their claimed slots their row numbers.
// Between the phases the calling thread alone writes the table's row count and the index's
// counts, and puts the parts' faults together. The two threads never write to the same cache
// line while they work.
class shared_insert {
 public:
  // REQUIRES: target's index holds every row of target (table::index_rows).
  // REQUIRES: no other thread uses target but the parts this hands to the helper thread.
  explicit shared_insert(table& target);

  // Adds data lines as row_inserter::add_data_lines does, with the same faults. Nothing, and
  // nothing changed, when a row would be stored otherwise than given.
  std::optional<std::vector<line_fault>> add_data_lines(std::span<const std::string_view> lines);

  // Adds the rows of `source` at `columns` as row_inserter::add_rows_of does, a batch at a time.
  // REQUIRES: the values at `columns` have target's types, one column per attribute of target.
  // REQUIRES: when `columns` are source's whole rows, source.keep_fingerprints() has run since
  // its last row was added: both threads read them.
  void add_rows_of(const table& source, std::span<const int> columns);

 private:
  struct cut_batch;
  struct batch_claims;

  void cut_lines(std::span<const std::string_view> lines, size_t from, size_t to, cut_batch& batch,
                 int half) const;
  bool convert_as_given(std::span<const std::string_view> values, std::span<int32_t> numbers) const;
  template <class SameStored, class SameEarlier>
  void claim_new_rows(batch_claims& batch, SameStored&& same_stored, SameEarlier&& same_earlier);
  template <class TextOf, class IntOf>
  void store_fresh(const batch_claims& batch, TextOf&& text_of, IntOf&& int_of);
  template <class TextOf, class IntOf, class Stored>
  bool append_rows_shared(size_t count, TextOf& text_of, IntOf& int_of, Stored& stored);

  table& target;
};

}  // namespace relalg

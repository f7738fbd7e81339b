// The duplicate test's lookup of a table's rows: the hash of a row's text forms, the index of a
// table's rows by that hash, their fingerprints, and the batched probe loop the row loops share.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/big_allocator.h"
#include "relation/row_index.h"

namespace relalg {

// Rows are hashed a batch at a time, so that the index slots of the rows a few places ahead are
// already loading while a row is looked up.
constexpr int k_hash_batch = 64;
constexpr size_t k_prefetch_ahead = 16;

// The hash of a row whose text forms are value_at(0) to value_at(count - 1). Rows with equal
// texts at every position have equal hashes.
template <class ValueAt>
uint64_t hash_values(size_t count, ValueAt&& value_at) {
  uint64_t hash = k_row_hash_seed;
  for (size_t i = 0; i < count; ++i) hash = hash_text(value_at(i), hash);
  return hash;
}

// The hash of the first `count` texts of `values`.
uint64_t hash_of(std::span<const std::string_view> values, size_t count);

// Calls visit(i) for each i of `hashes` in order, while the slots of `index` where the hashes a
// few places ahead are looked up are loading.
template <class Visit>
void prefetch_ahead(const row_index& index, std::span<const uint64_t> hashes, Visit&& visit) {
#ifdef __EMSCRIPTEN__
  // In WebAssembly a load stands in for the prefetch (row_index::prefetch), and the work after it
  // waits until it completes: the slots of the whole batch are loaded together, before the first
  // visit.
  for (const uint64_t hash : hashes) index.prefetch(hash);
  for (size_t i = 0; i < hashes.size(); ++i) visit(i);
#else
  for (size_t i = 0; i < std::min(k_prefetch_ahead, hashes.size()); ++i) index.prefetch(hashes[i]);
  for (size_t i = 0; i < hashes.size(); ++i) {
    if (i + k_prefetch_ahead < hashes.size()) index.prefetch(hashes[i + k_prefetch_ahead]);
    visit(i);
  }
#endif
}

// Calls visit(row, hash) for rows 0 to count - 1 in order, with hash = hash_of(row); the hashes
// are taken a batch at a time, so that the slots of `index` for the rows a few places ahead are
// loading while visit looks up a row.
template <class Hash, class Visit>
void for_each_hashed(int count, const row_index& index, Hash&& hash_of_row, Visit&& visit) {
  std::vector<uint64_t> hashes;
  for (int first = 0; first < count; first += k_hash_batch) {
    const int end = std::min(first + k_hash_batch, count);
    hashes.clear();
    for (int row = first; row < end; ++row) hashes.push_back(hash_of_row(row));
    prefetch_ahead(index, hashes, [&](size_t i) { visit(first + static_cast<int>(i), hashes[i]); });
  }
}

// The rows of one table indexed by the hash of their text forms, and each row's fingerprint. Both
// are caches of the table's rows, filled by index_all and keep_fingerprints (table::index_rows,
// table::keep_fingerprints) and read by the duplicate test. Every row the table adds after
// index_all is added here too (row_inserter, table::view_rows), so that covers() stays true.
// Threads: filled on one thread; then any number of threads may read it, and two may claim
// slots at once in different halves (row_index::find_or_claim), while nothing fills it.
class row_lookup {
 public:
  // Indexes rows 0 to count - 1 by fingerprint_of(row), unless that is done already.
  template <class FingerprintOf>
  void index_all(int count, FingerprintOf&& fingerprint_of) {
    if (indexed) return;
    rows_by_hash.reserve(static_cast<size_t>(count));
    for_each_hashed(
        count, rows_by_hash, [&](int row) { return uint64_t{fingerprint_of(row)}; },
        [&](int row, uint64_t hash) { rows_by_hash.add(hash, static_cast<uint32_t>(row)); });
    indexed = true;
  }
  bool is_indexed() const { return indexed; }
  // True when the index is built and holds `count` rows, those of its table.
  bool covers(int count) const {
    return indexed && rows_by_hash.size() == static_cast<size_t>(count);
  }
  // The index, for probes and prefetches.
  // REQUIRES: index_all has run.
  const row_index& index() const {
    assert(indexed);
    return rows_by_hash;
  }
  // The index, for claiming slots (row_index::find_or_claim).
  // REQUIRES: index_all has run.
  row_index& claims() {
    assert(indexed);
    return rows_by_hash;
  }
  // Drops the index and the fingerprints, to be built again from the rows.
  void forget() {
    rows_by_hash = row_index();
    indexed = false;
    fingerprints.clear();
  }

  // The first row whose hash is `hash` and for which same(row) is true, or -1.
  template <class Same>
  int64_t find_if(uint64_t hash, Same&& same) const {
    return rows_by_hash.find(hash, same);
  }
  // Records `row` under `hash`.
  void add(uint64_t hash, uint32_t row) { rows_by_hash.add(hash, row); }
  void reserve(size_t count) { rows_by_hash.reserve(count); }
  // Takes the index of `other`, whose table holds the same rows as the owner, in the same order,
  // with room for `count` rows in all.
  void copy_index(const row_lookup& other, size_t count);

  // Keeps the low 32 bits of hash_of_row(row) for each of the `count` rows of the owner, taken
  // from the index when it holds them, unless they are kept for `count` rows already.
  template <class HashOf>
  void keep_fingerprints(int count, HashOf&& hash_of_row) {
    if (has_fingerprints(count)) return;
    if (indexed) {
      rows_by_hash.fingerprints(fingerprints);
      return;
    }
    fingerprints.clear();
    fingerprints.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) fingerprints.push_back(static_cast<uint32_t>(hash_of_row(r)));
  }
  // Keeps `by_row` as the fingerprints of the owner's rows.
  void take_fingerprints(big_vector<uint32_t> by_row) { fingerprints = std::move(by_row); }
  bool has_fingerprints(int count) const {
    return fingerprints.size() == static_cast<size_t>(count);
  }
  // The fingerprint of `row`.
  // REQUIRES: keep_fingerprints has run since the owner's last row was added.
  uint32_t fingerprint(int row) const { return fingerprints[row]; }

 private:
  row_index rows_by_hash;
  bool indexed = false;
  big_vector<uint32_t> fingerprints;  // by row, once kept
};

}  // namespace relalg

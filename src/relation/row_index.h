// The hash index of a table's rows, which makes the duplicate test cost O(1) per row.
#pragma once

#include <cassert>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/big_allocator.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace relalg {

// Hash of a row's value texts, built one text at a time: start from k_row_hash_seed and feed each
// text with hash_text (XXH3 seeded with the hash so far). Rows with equal texts at every position
// have equal hashes.
constexpr uint64_t k_row_hash_seed = 0x243f6a8885a308d3;
inline uint64_t hash_text(std::string_view text, uint64_t hash) {
  return XXH3_64bits_withSeed(text.data(), text.size(), hash);
}

// Open-addressing set of row numbers keyed by row hash. It does not know the rows themselves:
// find asks the caller whether a candidate row is the one sought. The slots are two halves, each
// a table of its own that wraps around within itself: the top bit of a hash's fingerprint picks
// its half (part_of), so that two threads, one per half, can look up and claim slots at once.
class row_index {
 public:
  // A claimed slot's row, while the row is not stored yet: the mark and a number the claimer
  // chooses, below the mark.
  static constexpr uint32_t k_pending = uint32_t{1} << 31;

  row_index() = default;
  row_index(const row_index& other);
  // A copy of `other` with room for `count` rows in all.
  row_index(const row_index& other, size_t count);
  row_index& operator=(const row_index& other);
  row_index(row_index&&) = default;
  row_index& operator=(row_index&&) = default;

  // The first row recorded under `hash` for which same(row) is true, or -1 when there is none.
  template <class Same>
  int64_t find(uint64_t hash, Same&& same) const;

  // Records `row` under `hash`.
  void add(uint64_t hash, uint32_t row);

  // Starts loading the slots where `hash` is looked up, for a find or add soon after.
  void prefetch(uint64_t hash) const;

  // The half of the slots where `hash` is recorded: 0 or 1.
  static int part_of(uint64_t hash) { return static_cast<uint32_t>(hash) >> 31; }
  // Makes room for more_in_part[p] more rows in half p, so that claiming them grows nothing.
  void make_room(const size_t more_in_part[2]);
  // Like find; when no row is found, claims the free slot that ends the search for `hash` for the
  // pending row `pending_id` (see k_pending) and sets `claimed` to it. Two threads may call it at
  // once for hashes of different halves: each writes only the slots of its half.
  // REQUIRES: make_room has made room for every claim in the half of `hash` not yet counted.
  template <class Same>
  int64_t find_or_claim(uint64_t hash, uint32_t pending_id, Same&& same, size_t& claimed);
  // Records that half `part` claimed `claimed` slots.
  // REQUIRES: every thread that claimed slots is done; the claims were within make_room's room.
  void count_claims(int part, size_t claimed) {
    used[part] += claimed;
    assert(!is_full(part, 0));
  }
  // Sets the row of a slot that find_or_claim claimed.
  void set_row(size_t claimed, uint32_t row) { slots[claimed].row_plus_one = row + 1; }

  // The rows recorded, and the slots claimed.
  size_t size() const { return used[0] + used[1]; }

  // Makes room for `count` rows, so that adding them does not grow the table again.
  void reserve(size_t count);

  // Sets by_row[r] to the low 32 bits of the hash under which row r was added, for every row.
  // REQUIRES: the rows added are 0 to n - 1, each once, and none is pending.
  void fingerprints(big_vector<uint32_t>& by_row) const;

 private:
  struct slot {
    uint32_t fingerprint;   // the low 32 bits of the row hash
    uint32_t row_plus_one;  // 0 marks an empty slot
  };

  size_t first_slot(uint32_t fingerprint) const;
  // The slot after `at` in its half, back to the half's first after its last.
  size_t next_slot(size_t at) const {
    const size_t next = at + 1;
    if (next == half_count) return 0;
    return next == slot_count ? half_count : next;
  }
  bool is_full(int part, size_t more) const { return (used[part] + more) * 4 > half_count * 3; }
  void place(slot content);
  void resize(size_t count);
  // Makes the slots `count` (even) empty slots holding the rows of `old_count` slots `old`.
  void fill_from(const slot* old, size_t old_count, size_t count);
  static size_t slots_for(size_t count);

  big_block<slot> slots;
  size_t slot_count = 0;  // even: 2 * half_count
  size_t half_count = 0;
  size_t used[2] = {0, 0};  // by half
};

template <class Same>
int64_t row_index::find(uint64_t hash, Same&& same) const {
  if (slot_count == 0) return -1;
  const auto fingerprint = static_cast<uint32_t>(hash);
  for (size_t i = first_slot(fingerprint);; i = next_slot(i)) {
    const slot& candidate = slots[i];
    if (candidate.row_plus_one == 0) return -1;
    if (candidate.fingerprint == fingerprint && same(candidate.row_plus_one - 1)) {
      return candidate.row_plus_one - 1;
    }
  }
}

template <class Same>
int64_t row_index::find_or_claim(uint64_t hash, uint32_t pending_id, Same&& same, size_t& claimed) {
  const auto fingerprint = static_cast<uint32_t>(hash);
  for (size_t i = first_slot(fingerprint);; i = next_slot(i)) {
    slot& candidate = slots[i];
    if (candidate.row_plus_one == 0) {
      candidate = {fingerprint, (k_pending | pending_id) + 1};
      claimed = i;
      return -1;
    }
    if (candidate.fingerprint == fingerprint && same(candidate.row_plus_one - 1)) {
      return candidate.row_plus_one - 1;
    }
  }
}

}  // namespace relalg

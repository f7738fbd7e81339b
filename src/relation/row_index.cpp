// The open-addressing table behind row_index.
#include "relation/row_index.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace relalg {

row_index::row_index(const row_index& other)
    : slots(make_zeroed_block<slot>(other.slot_count)),
      slot_count(other.slot_count),
      half_count(other.half_count),
      used{other.used[0], other.used[1]} {
  if (slot_count > 0) std::memcpy(slots.get(), other.slots.get(), slot_count * sizeof(slot));
}

row_index::row_index(const row_index& other, size_t count) : used{other.used[0], other.used[1]} {
  const size_t needed = slots_for(count);
  if (needed <= other.slot_count) {
    *this = other;
  } else {
    fill_from(other.slots.get(), other.slot_count, needed);
  }
}

row_index& row_index::operator=(const row_index& other) {
  if (this != &other) *this = row_index(other);
  return *this;
}

size_t row_index::first_slot(uint32_t fingerprint) const {
  // The fingerprint's share of 2^32, scaled to the slot count: a table of any size works.
  return static_cast<size_t>((uint64_t{fingerprint} * slot_count) >> 32);
}

void row_index::add(uint64_t hash, uint32_t row) {
  const int part = part_of(hash);
  if (is_full(part, 1)) resize(std::max<size_t>(16, slot_count * 2));
  place({static_cast<uint32_t>(hash), row + 1});
  ++used[part];
}

void row_index::make_room(const size_t more_in_part[2]) {
  size_t count = std::max<size_t>(16, slot_count);
  const auto fits = [&](int part) { return (used[part] + more_in_part[part]) * 8 <= count * 3; };
  while (!fits(0) || !fits(1)) count *= 2;
  if (count > slot_count) resize(count);
}

// Puts a slot's content in the first free slot from its own on.
void row_index::place(slot content) {
  size_t at = first_slot(content.fingerprint);
  while (slots[at].row_plus_one != 0) at = next_slot(at);
  slots[at] = content;
}

void row_index::fingerprints(big_vector<uint32_t>& by_row) const {
  by_row.resize(used[0] + used[1]);
  for (size_t i = 0; i < slot_count; ++i) {
    if (slots[i].row_plus_one == 0) continue;
    assert(slots[i].row_plus_one - 1 < by_row.size());
    by_row[slots[i].row_plus_one - 1] = slots[i].fingerprint;
  }
}

void row_index::prefetch(uint64_t hash) const {
  if (slot_count == 0) return;
  const slot* at = &slots[first_slot(static_cast<uint32_t>(hash))];
#ifdef __EMSCRIPTEN__
  // WebAssembly has no prefetch: a load whose value is dropped brings the slot into the cache.
  static_cast<void>(*reinterpret_cast<const volatile uint32_t*>(at));
#else
  __builtin_prefetch(at);
#endif
}

// Rows spread evenly over the halves; a half that gets more than its share grows the table.
size_t row_index::slots_for(size_t count) {
  return std::max<size_t>(16, (count / 3 * 4 + 5) & ~size_t{1});
}

void row_index::reserve(size_t count) {
  const size_t needed = slots_for(count);
  if (needed > slot_count) resize(needed);
}

// Keeps the load of each half at or below 3/4, so that probe runs stay short. `count` is even.
void row_index::resize(size_t count) {
  const big_block<slot> old = std::move(slots);
  fill_from(old.get(), slot_count, count);
}

void row_index::fill_from(const slot* old, size_t old_count, size_t count) {
  slots = make_zeroed_block<slot>(count);
  slot_count = count;
  half_count = count / 2;
  for (size_t i = 0; i < old_count; ++i) {
    if (old[i].row_plus_one != 0) place(old[i]);
  }
}

}  // namespace relalg

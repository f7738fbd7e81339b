// Row hashing and the open-addressing table behind row_index.
#include "row_index.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t k_multiplier = 0x9e3779b97f4a7c15;

// The 1 to 7 bytes at `bytes`, read without copying them one by one: a word assembled from a
// byte at a time stalls when it is read back whole.
uint64_t read_tail(const char* bytes, size_t count) {
  if (count >= 4) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, bytes, 4);
    std::memcpy(&tail, bytes + count - 4, 4);
    return uint64_t{head} << 32 | tail;
  }
  const auto byte = [&](size_t at) { return uint64_t{static_cast<unsigned char>(bytes[at])}; };
  return byte(0) << 16 | byte(count / 2) << 8 | byte(count - 1);
}

uint64_t mix(uint64_t x) {
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93;
  x ^= x >> 32;
  return x;
}

}  // namespace

uint64_t hash_text(std::string_view text, uint64_t hash) {
  const char* bytes = text.data();
  size_t left = text.size();
  hash = mix(hash ^ (left * k_multiplier));
  for (; left >= 8; left -= 8, bytes += 8) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    hash = mix(hash ^ word) * k_multiplier;
  }
  if (left > 0) hash = mix(hash ^ read_tail(bytes, left)) * k_multiplier;
  return hash;
}

size_t row_index::first_slot(uint32_t fingerprint) const {
  // Fibonacci hashing spreads the fingerprint over the table whatever its low bits look like.
  const int bits = std::countr_zero(slot_count);
  return static_cast<size_t>((uint64_t{fingerprint} * k_multiplier) >> (64 - bits));
}

void row_index::add(uint64_t hash, uint32_t row) {
  if ((used + 1) * 4 > slot_count * 3) resize(slot_count == 0 ? 16 : slot_count * 2);
  const auto fingerprint = static_cast<uint32_t>(hash);
  const size_t mask = slot_count - 1;
  size_t i = first_slot(fingerprint);
  while (slots[i].row_plus_one != 0) i = (i + 1) & mask;
  slots[i] = {fingerprint, row + 1};
  ++used;
}

void row_index::prefetch(uint64_t hash) const {
  if (slot_count > 0) __builtin_prefetch(&slots[first_slot(static_cast<uint32_t>(hash))]);
}

void row_index::reserve(size_t count) {
  size_t needed = 16;
  while (count * 4 > needed * 3) needed *= 2;
  if (needed > slot_count) resize(needed);
}

// Keeps the load at or below 3/4, so that probe runs stay short.
void row_index::resize(size_t count) {
  const big_block<slot> old = std::move(slots);
  const size_t old_count = slot_count;
  slots = make_zeroed_block<slot>(count);
  slot_count = count;
  const size_t mask = slot_count - 1;
  for (size_t i = 0; i < old_count; ++i) {
    const slot& moved = old[i];
    if (moved.row_plus_one == 0) continue;
    size_t at = first_slot(moved.fingerprint);
    while (slots[at].row_plus_one != 0) at = (at + 1) & mask;
    slots[at] = moved;
  }
}

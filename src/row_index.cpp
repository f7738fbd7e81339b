// Row hashing and the open-addressing table behind row_index.
#include "row_index.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t k_multiplier = 0x9e3779b97f4a7c15;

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
  if (left > 0) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, left);
    hash = mix(hash ^ word) * k_multiplier;
  }
  return hash;
}

size_t row_index::first_slot(uint32_t fingerprint) const {
  // Fibonacci hashing spreads the fingerprint over the table whatever its low bits look like.
  const int bits = std::countr_zero(slots.size());
  return static_cast<size_t>((uint64_t{fingerprint} * k_multiplier) >> (64 - bits));
}

void row_index::add(uint64_t hash, uint32_t row) {
  if ((used + 1) * 4 > slots.size() * 3) resize(slots.empty() ? 16 : slots.size() * 2);
  const auto fingerprint = static_cast<uint32_t>(hash);
  const size_t mask = slots.size() - 1;
  size_t i = first_slot(fingerprint);
  while (slots[i].row_plus_one != 0) i = (i + 1) & mask;
  slots[i] = {fingerprint, row + 1};
  ++used;
}

void row_index::prefetch(uint64_t hash) const {
  if (!slots.empty()) __builtin_prefetch(&slots[first_slot(static_cast<uint32_t>(hash))]);
}

void row_index::reserve(size_t count) {
  size_t slot_count = 16;
  while (count * 4 > slot_count * 3) slot_count *= 2;
  if (slot_count > slots.size()) resize(slot_count);
}

// Keeps the load at or below 3/4, so that probe runs stay short.
void row_index::resize(size_t slot_count) {
  big_vector<slot> old = std::move(slots);
  slots.assign(slot_count, slot{0, 0});
  const size_t mask = slots.size() - 1;
  for (const slot& moved : old) {
    if (moved.row_plus_one == 0) continue;
    size_t i = first_slot(moved.fingerprint);
    while (slots[i].row_plus_one != 0) i = (i + 1) & mask;
    slots[i] = moved;
  }
}

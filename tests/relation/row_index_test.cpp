// The row index: its two halves, each a table of its own, however the hashes fall between them.
#include "relation/row_index.h"

#include <gtest/gtest.h>

#include <vector>

using namespace relalg;

namespace {

// A hash whose fingerprint (the low 32 bits) is `fingerprint`.
uint64_t hash_with(uint32_t fingerprint) { return (uint64_t{0xabcdef} << 32) | fingerprint; }

// Fingerprints that all fall in one half, at its very end, at its start, or spread over it:
// probe runs that pass a half's last slot must go on at that half's first.
std::vector<uint32_t> skewed(uint32_t base, uint32_t step, int count) {
  std::vector<uint32_t> fingerprints;
  for (int i = 0; i < count; ++i) fingerprints.push_back(base + step * static_cast<uint32_t>(i));
  return fingerprints;
}

TEST(RowIndex, EveryRowIsFoundWhereverItsHashFalls) {
  const std::vector<std::vector<uint32_t>> sets = {
      skewed(0x7fffffff, 0, 3000),        // one fingerprint, the last of half 0
      skewed(0xffffffff, 0, 3000),        // one fingerprint, the last of half 1
      skewed(0x7ffff000, 1, 3000),        // the end of half 0
      skewed(0x00000000, 0x10000, 3000),  // spread over half 0 alone
      skewed(0x80000000, 7919, 3000),     // the start of half 1
  };
  for (const auto& fingerprints : sets) {
    row_index index;
    for (size_t row = 0; row < fingerprints.size(); ++row) {
      index.add(hash_with(fingerprints[row]), static_cast<uint32_t>(row));
    }
    // The index itself, a copy the same size, and a copy with room for ten times the rows.
    for (const size_t room : {size_t{0}, fingerprints.size(), 10 * fingerprints.size()}) {
      const row_index copy = room == 0 ? index : row_index(index, room);
      for (size_t row = 0; row < fingerprints.size(); ++row) {
        const auto is_row = [&](uint32_t candidate) { return candidate == row; };
        EXPECT_EQ(copy.find(hash_with(fingerprints[row]), is_row), static_cast<int64_t>(row))
            << "fingerprint " << fingerprints[row] << ", room " << room;
      }
      EXPECT_EQ(copy.find(hash_with(fingerprints[0]), [](uint32_t) { return false; }), -1);
    }
  }
}

TEST(RowIndex, ClaimedSlotsFindTheirPendingRowsThenTheirRows) {
  // Every claim in half 0: room must be made for all of them there.
  const std::vector<uint32_t> fingerprints = skewed(0x7fff0000, 3, 5000);
  row_index index;
  index.add(hash_with(fingerprints[0]), 0);
  const size_t more[2] = {fingerprints.size(), 0};
  index.make_room(more);
  std::vector<size_t> claimed(fingerprints.size());
  for (size_t i = 1; i < fingerprints.size(); ++i) {
    const int64_t found = index.find_or_claim(
        hash_with(fingerprints[i]), static_cast<uint32_t>(i), [](uint32_t) { return false; },
        claimed[i]);
    EXPECT_EQ(found, -1);
  }
  // A claim finds the pending row of an earlier claim with its hash.
  size_t unused = 0;
  const auto is_pending_7 = [](uint32_t row) { return row == (row_index::k_pending | 7); };
  EXPECT_EQ(index.find_or_claim(hash_with(fingerprints[7]), 99, is_pending_7, unused),
            int64_t{row_index::k_pending | 7});
  index.count_claims(0, fingerprints.size() - 1);
  for (size_t i = 1; i < fingerprints.size(); ++i) {
    index.set_row(claimed[i], static_cast<uint32_t>(i));
  }
  for (size_t row = 0; row < fingerprints.size(); ++row) {
    const auto is_row = [&](uint32_t candidate) { return candidate == row; };
    EXPECT_EQ(index.find(hash_with(fingerprints[row]), is_row), static_cast<int64_t>(row));
  }
  big_vector<uint32_t> by_row;
  index.fingerprints(by_row);
  ASSERT_EQ(by_row.size(), fingerprints.size());
  EXPECT_EQ(by_row[7], fingerprints[7]);
}

}  // namespace

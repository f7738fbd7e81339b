// Row hashes, the index of a table's rows and their fingerprints.
#include "row_set.h"

#include "table.h"

// Hashes rows by their value texts and finds rows through an index keyed by the low 32 bits of
// those hashes. Given values, chosen columns and whole rows all go through hash_values, so equal
// texts in the same order hash alike. Lookups compare the rows themselves, since different rows
// can share a fingerprint.
uint64_t hash_of(std::span<const std::string_view> values, size_t count) {
  return hash_values(count, [&](size_t i) { return values[i]; });
}

uint64_t hash_of(const table& t, int row, std::span<const int> columns) {
  int_digits digits;
  return hash_values(columns.size(), [&](size_t i) { return t.getvalue(row, columns[i], digits); });
}

uint64_t hash_of(const table& t, int row) {
  int_digits digits;
  return hash_values(static_cast<size_t>(t.getnumofcols()),
                     [&](size_t i) { return t.getvalue(row, static_cast<int>(i), digits); });
}

bool same_forms(const table& t, int row, const table& other, int other_row,
                std::span<const int> columns) {
  // Two buffers, because both texts must be there at once when they are compared.
  int_digits mine;
  int_digits theirs;
  for (size_t i = 0; i < columns.size(); ++i) {
    // Column i of `t` is held against columns[i] of `other`: with columns {2, 0}, its column 0
    // meets column 2.
    const int column = static_cast<int>(i);
    const bool equal =
        t.isint(column) && other.isint(columns[i])
            ? t.getint(row, column) == other.getint(other_row, columns[i])
            : t.getvalue(row, column, mine) == other.getvalue(other_row, columns[i], theirs);
    if (!equal) return false;
  }
  return true;
}

void row_set::index_all(const table& owner) {
  if (indexed) return;
  // Sized up front, the index need not grow while rows are added: 12 rows fit 16 slots, 13 take
  // 32.
  index.reserve(static_cast<size_t>(owner.getnumofrows()));
  for_each_hashed(
      owner.getnumofrows(), index, [&](int row) { return uint64_t{owner.fingerprint(row)}; },
      [&](int row, uint64_t hash) { index.add(hash, static_cast<uint32_t>(row)); });
  indexed = true;
}

int64_t row_set::find(const table& owner, uint64_t hash,
                      std::span<const std::string_view> values) const {
  return index.find(hash, [&](uint32_t row) {
    int_digits digits;
    for (int column = 0; column < owner.getnumofcols(); ++column) {
      if (owner.getvalue(static_cast<int>(row), column, digits) != values[column]) return false;
    }
    return true;
  });
}

int64_t row_set::find_stored(const table& owner, uint64_t hash, uint32_t stored) const {
  return index.find(hash, [&](uint32_t row) {
    // `stored` numbers a row of the store, not of `owner`, so the candidate is translated before
    // the comparison.
    return owner.store().same_stored(owner.stored_row(static_cast<int>(row)), stored);
  });
}

void row_set::copy_index(const row_set& other) {
  // The index holds row numbers, so `other` must be indexed already and its table must have the
  // same rows in the same order.
  index = other.index;
  indexed = true;
}

uint32_t row_set::fingerprint(const table& owner, int row) {
  // A count that differs from the number of rows means the list is missing or out of date, and it
  // is filled anew for all rows.
  if (fingerprints.size() != static_cast<size_t>(owner.getnumofrows())) take_fingerprints(owner);
  return fingerprints[row];
}

// Fills `fingerprints` for all rows: from the index, which holds them, or by hashing the rows.
void row_set::take_fingerprints(const table& owner) {
  if (indexed) {
    index.fingerprints(fingerprints);
    return;
  }
  fingerprints.clear();
  fingerprints.reserve(static_cast<size_t>(owner.getnumofrows()));
  for (int row = 0; row < owner.getnumofrows(); ++row) {
    // The same low 32 bits that the index stores, so both ways of filling the list agree.
    fingerprints.push_back(static_cast<uint32_t>(hash_of(owner, row)));
  }
}

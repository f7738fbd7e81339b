// Row hashes of value texts, and the index of a table's rows.
#include "relation/row_lookup.h"

namespace relalg {

uint64_t hash_of(std::span<const std::string_view> values, size_t count) {
  return hash_values(count, [&](size_t i) { return values[i]; });
}

void row_lookup::copy_index(const row_lookup& other, size_t count) {
  rows_by_hash = row_index(other.rows_by_hash, count);
  indexed = true;
}

}  // namespace relalg

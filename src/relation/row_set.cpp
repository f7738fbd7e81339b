// Row hashes of value texts, and the index of a table's rows.
#include "row_set.h"

namespace relalg {

uint64_t hash_of(std::span<const std::string_view> values, size_t count) {
  return hash_values(count, [&](size_t i) { return values[i]; });
}

void row_set::copy_index(const row_set& other, size_t count) {
  index = row_index(other.index, count);
  indexed = true;
}

}  // namespace relalg

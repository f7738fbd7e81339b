// Row transfer: typed values when the types agree, value texts when they do not.
#include "algebra/row_transfer.h"

#include "relation/row_inserter.h"

namespace relalg {

namespace {

// True when the attributes of `result` have the types of `source`'s attributes at `columns`.
bool has_types_of(const table& result, const table& source, std::span<const int> columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (result.getattrtypes()[i] != source.getattrtypes()[columns[i]]) return false;
  }
  return true;
}

// Adds the text forms of `source`'s values at `columns` as rows, which `result` converts to its
// own types.
void add_texts_of(table& result, const table& source, std::span<const int> columns) {
  row_inserter inserter(result, insert_threads::of_run());
  row_texts batch;
  std::vector<uint64_t> hashes;
  for (int first = 0; first < source.getnumofrows(); first += k_hash_batch) {
    batch.clear();
    hashes.clear();
    const int end = std::min(first + k_hash_batch, source.getnumofrows());
    for (int row = first; row < end; ++row) {
      for (int column : columns) source.getvalue(row, column, batch);
      hashes.push_back(hash_of(batch.values().last(columns.size()), columns.size()));
    }
    inserter.add_value_rows(batch.values(), hashes);
  }
}

}  // namespace

std::unique_ptr<table> empty_like(const table& model) {
  auto result = std::make_unique<table>();
  result->setattrnames(model.getattrnames());
  result->setattrtypes(model.getattrtypes());
  result->lend_texts(model.store().lent_texts());
  return result;
}

row_ids stored_rows_of(const table& t) {
  row_ids ids;
  ids.reserve(static_cast<size_t>(t.getnumofrows()));
  for (int r = 0; r < t.getnumofrows(); ++r) ids.push_back(t.stored_row(r));
  return ids;
}

void add_rows_of(table& result, const table& source, std::span<const int> columns) {
  if (!has_types_of(result, source, columns)) {
    add_texts_of(result, source, columns);
    return;
  }
  row_inserter(result, insert_threads::of_run()).add_rows_of(source, columns);
}

}  // namespace relalg

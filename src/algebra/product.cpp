// product: every row of the first table joined with every row of the second.
#include <algorithm>
#include <cstdint>

#include "algebra/database.h"

namespace relalg {

namespace {

// The attribute names (or types) of `first` followed by those of `second`.
std::vector<std::string> joined(const std::vector<std::string>& first,
                                const std::vector<std::string>& second) {
  std::vector<std::string> both = first;
  both.insert(both.end(), second.begin(), second.end());
  return both;
}

// Makes room in `result` for every pair of rows, unless there are more pairs than a table holds.
void reserve_for_pairs(table& result, const table& first, const table& second) {
  const auto first_rows = static_cast<size_t>(first.getnumofrows());
  const auto second_rows = static_cast<size_t>(second.getnumofrows());
  // Counted in 64 bits: a 32-bit size_t (WebAssembly) would wrap.
  if (uint64_t{first_rows} * second_rows > static_cast<uint64_t>(table::k_max_rows)) return;
  std::vector<size_t> bytes;
  for (int column = 0; column < first.getnumofcols(); ++column) {
    bytes.push_back(first.text_bytes(column) * second_rows);
  }
  for (int column = 0; column < second.getnumofcols(); ++column) {
    bytes.push_back(second.text_bytes(column) * first_rows);
  }
  for (size_t& column_bytes : bytes) column_bytes = std::min(column_bytes, text_list::k_max_bytes);
  result.reserve_columns(first_rows * second_rows, bytes);
}

}  // namespace

int Database::product(const table* first, const table* second) {
  auto result = std::make_unique<table>();
  result->setattrnames(joined(first->getattrnames(), second->getattrnames()));
  result->setattrtypes(joined(first->getattrtypes(), second->getattrtypes()));
  result->lend_texts(first->store().lent_texts());
  result->createvectors();
  reserve_for_pairs(*result, *first, *second);
  // Rows of two tables without equal rows pair up into rows that all differ.
  const bool all_differ = first->is_duplicate_free() && second->is_duplicate_free();
  const std::vector<int> first_columns = column_range(first->getnumofcols());
  const std::vector<int> second_columns = column_range(second->getnumofcols());
  row_texts row;
  for (int a = 0; a < first->getnumofrows(); ++a) {
    for (int b = 0; b < second->getnumofrows(); ++b) {
      if (all_differ) {
        result->append_values(*first, a, first_columns, 0);
        result->append_values(*second, b, second_columns, first_columns.size());
        result->end_row();
        continue;
      }
      row.clear();
      first->getline(a, row);
      second->getline(b, row);
      result->addline(row.values());
    }
  }
  return addtable(std::move(result));
}

}  // namespace relalg

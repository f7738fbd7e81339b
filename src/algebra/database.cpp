// The registry: tables by index and by name.
#include "algebra/database.h"

#include <cassert>

#include "relation/row_inserter.h"

namespace relalg {

Database::Database() = default;

Database::~Database() = default;

// The observer is not told here: the table has no rows yet and gets them through addlines.
void Database::addtable(const header_reading& header) {
  auto input = std::make_unique<table>();
  input->build(header);
  enroll(std::move(input));
}

int Database::addtable(std::unique_ptr<table> finished) {
  const int index = enroll(std::move(finished));
  // `finished` was moved from, so the table is reached through the registry, where the observer
  // can already find it by index.
  if (observer != nullptr) observer->table_registered(index, *tables.back());
  return index;
}

int Database::enroll(std::unique_ptr<table> registered) {
  const int index = static_cast<int>(tables.size());
  // try_emplace leaves an existing entry alone, so the first table of a name keeps it. The name is
  // read before the move below empties `registered`.
  first_by_name.try_emplace(registered->getname(), index);
  tables.push_back(std::move(registered));
  return index;
}

std::vector<line_fault> Database::addlines(std::span<const std::string_view> lines) {
  assert(!tables.empty());
  return row_inserter(*tables.back(), insert_threads::of_run()).add_data_lines(lines);
}

table* Database::gettable(int index) const {
  if (index < 0 || index >= getnumoftables()) return nullptr;
  return tables[index].get();
}

table* Database::gettable(std::string_view name) const {
  const int index = gettableindex(name);
  return index < 0 ? nullptr : tables[index].get();
}

int Database::gettableindex(std::string_view name) const {
  const auto found = first_by_name.find(name);
  return found == first_by_name.end() ? -1 : found->second;
}

int Database::getnumoftables() const { return static_cast<int>(tables.size()); }

void Database::truncate(int count) {
  while (getnumoftables() > count) {
    const auto first = first_by_name.find(tables.back()->getname());
    // The entry goes only if it points at the table being dropped, and before pop_back destroys
    // the name. With tables R, S, R the entry for R is 0, so dropping index 2 keeps it.
    if (first != first_by_name.end() && first->second == getnumoftables() - 1) {
      first_by_name.erase(first);
    }
    tables.pop_back();
  }
}

}  // namespace relalg

// project and rename: a table's attributes chosen by name, or the table under new names.
#include <unordered_map>

#include "algebra/database.h"
#include "algebra/row_transfer.h"
#include "base/text.h"

namespace relalg {

// Derives a new table from a source and returns what addtable gives for it. project fills column
// stores of its own through add_rows_of, which compares the result's types with the source's, so
// names and types are set first; rename only views the source's stored rows under other names.
int Database::project(const table* source, const std::vector<std::string_view>& names) {
  std::unordered_map<std::string_view, int> first_position;
  const auto& source_names = source->getattrnames();
  // Runs from the last attribute to the first so that the leftmost of equal names wins: for a, b,
  // a the entry for a is 2, then overwritten with 0.
  for (int i = static_cast<int>(source_names.size()) - 1; i >= 0; --i) {
    first_position[source_names[i]] = i;
  }
  std::vector<int> positions;
  std::vector<std::string> types;
  for (std::string_view name : names) {
    const auto found = first_position.find(name);
    positions.push_back(found->second);
    types.push_back(source->getattrtypes()[found->second]);
  }
  auto result = std::make_unique<table>();
  result->setattrnames(std::vector<std::string>(names.begin(), names.end()));
  result->setattrtypes(std::move(types));
  result->lend_texts(source->store().lent_texts());
  result->createvectors();
  // Rows that differ only in dropped columns become equal here, so they are added as addline would
  // add them.
  add_rows_of(*result, *source, positions);
  return addtable(std::move(result));
}

int Database::rename(std::string_view new_name, const table* source,
                     const std::vector<std::string_view>& names) {
  auto result = std::make_unique<table>();
  result->setname(std::string(new_name));
  result->setattrnames(std::vector<std::string>(names.begin(), names.end()));
  result->setattrtypes(source->getattrtypes());
  result->view_rows(*source, stored_rows_of(*source));
  return addtable(std::move(result));
}

int Database::getindex(const std::vector<std::string>& names, std::string_view name) {
  return position_of(names, name);
}

}  // namespace relalg

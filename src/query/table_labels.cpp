// Labels of tables named by index, from the calls that registered them.
#include "query/table_labels.h"

#include <cassert>

#include "base/diagnostic.h"
#include "messages/operand_faults.h"

namespace relalg {

int table_labels::registered(int index, std::string_view call, int column) {
  // Indices skipped by the resize get an empty call name, which of() takes to mean that no call
  // registered the table.
  if (origins.size() <= static_cast<size_t>(index)) origins.resize(index + 1);
  // Stores a view and not a copy, so the query text must outlive the labels.
  origins[index] = {call, column};
  return index;
}

std::string table_labels::of(int index) const {
  const table* found = tables.gettable(index);
  assert(found != nullptr);
  const table& named = *found;
  if (static_cast<size_t>(index) < origins.size() && !origins[index].first.empty()) {
    // The column was stored in bytes and is converted here for the message.
    return index_label(index, named, origins[index].first,
                       character_column(query, origins[index].second));
  }
  return index_label(index, named, {}, 0);
}

}  // namespace relalg

// Texts that a trace writes in full only once, such as the attribute list that thousands of
// derived tables share: a table whose text was written before refers to the table that wrote it.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace relalg {

class written_once {
 public:
  // What is known of the text of one table.
  struct sighting {
    int writer = -1;  // the table that wrote the text before; -1 the first time it is seen
    size_t size = 0;  // the text's length in bytes
  };

  // The sighting of the text of table `index`; the first time the text is seen, `index` becomes
  // its writer. text_of() makes the text, and is called only the first time `index` is asked
  // about.
  template <class TextOf>
  sighting of(int index, TextOf&& text_of) {
    const auto known = tables.find(index);
    if (known != tables.end()) return known->second;
    std::string text = text_of();
    const size_t size = text.size();
    const auto [first, fresh] = writers.try_emplace(std::move(text), index);
    tables[index] = {first->second, size};
    return {fresh ? -1 : first->second, size};
  }

 private:
  std::unordered_map<std::string, int> writers;  // each text seen, and its writer
  std::unordered_map<int, sighting> tables;      // each table asked about, as seen again
};

}  // namespace relalg

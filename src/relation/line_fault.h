// What adding a data line found that deserves a message.
#pragma once

#include <cstddef>
#include <vector>

namespace relalg {

// A fault of a data line, known by the line's position in a batch of lines until the caller,
// which knows where the batch stands in the file, makes a message of it.
struct line_fault {
  enum class what { too_few_values, extra_values, int_value, cut_value, prints_alike };
  size_t position = 0;
  what fault = what::too_few_values;
  int attribute = 0;  // the attribute whose value is at fault (int_value, cut_value)
};

// Records in `faults` the line at `position` when its `count` values are not `width`; false when
// they are too few for a row.
inline bool counts_as_row(size_t position, size_t count, size_t width,
                          std::vector<line_fault>& faults) {
  if (count == width) return true;
  const bool too_few = count < width;
  faults.push_back(
      {position, too_few ? line_fault::what::too_few_values : line_fault::what::extra_values});
  return !too_few;
}

}  // namespace relalg

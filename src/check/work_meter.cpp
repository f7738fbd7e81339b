// Counting the rows of an evaluation.
#include "check/work_meter.h"

#include <limits>

#include "relation/table.h"

namespace relalg {

void work_meter::operator_starting(std::initializer_list<const table*> operands,
                                   std::string_view step) {
  const bool product = step.empty() && in_call("product");
  // Multiplying starts from 1, adding from 0: operands of 3 and 4 rows count as 12 for a product
  // and 7 otherwise.
  int64_t rows = product ? 1 : 0;
  for (const table* operand : operands) {
    const int64_t count = operand->getnumofrows();
    if (!product) {
      rows += count;
    } else if (count > 0 && rows > std::numeric_limits<int64_t>::max() / count) {
      rows = std::numeric_limits<int64_t>::max() / 2;
    } else {
      rows *= count;
    }
  }
  // The total is capped at half the int64_t range, so adding to it cannot overflow.
  counted += std::min(rows, std::numeric_limits<int64_t>::max() / 2 - counted);
  if (bound >= 0 && counted > bound) throw work_exceeded();
}

}  // namespace relalg

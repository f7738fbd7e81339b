// A bound on the work of one evaluation, counted in rows: the rows each operator reads, and for a
// product the rows it makes, known before it runs, so that a database on which a query would
// multiply its tables into millions of rows is stopped before the product is built.
#pragma once

#include <cstdint>
#include <exception>

#include "check/call_watch.h"

namespace relalg {

// Thrown out of an evaluation whose work would pass its bound.
struct work_exceeded : std::exception {
  const char* what() const noexcept override { return "the evaluation would pass its bound"; }
};

class work_meter : public call_watch {
 public:
  // Counts the rows of an evaluation, and throws work_exceeded before an operator that would
  // take the count past `bound` (none when negative).
  explicit work_meter(int64_t bound = -1) : bound(bound) {}

  int64_t rows() const { return counted; }

  void operator_starting(std::initializer_list<const table*> operands,
                         std::string_view step) override;

 private:
  int64_t bound;
  int64_t counted = 0;
};

}  // namespace relalg

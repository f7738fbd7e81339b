// Memory for the frames of nested calls (nested_call.h), which end in the reverse order of their
// start: taken and given back at the top of a stack of blocks, a few instructions each.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "base/not_copyable.h"

namespace relalg {

class frame_stack : not_copyable {
 public:
  // `bytes` of memory aligned for any type, at the top of the stack. Throws std::bad_alloc.
  void* take(size_t bytes);
  // Gives back `memory`, taken by take() from any frame_stack.
  // REQUIRES: `memory` is the top of the stack it was taken from.
  static void give_back(void* memory);

 private:
  struct block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
    size_t used = 0;
  };

  void next_block(size_t bytes);

  std::vector<block> blocks;  // those below `top` are in use, those above it spare
  size_t top = 0;
};

}  // namespace relalg

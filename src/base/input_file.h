// Reading the input file whole, and telling whether two paths name one file.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/big_allocator.h"

namespace relalg {

// The bytes of a file, in a block from big_allocate.
struct file_bytes {
  big_block<char> block;
  size_t size = 0;

  std::string_view text() const { return {block.get(), size}; }
};

// Reads the whole file at `path` (a regular file, a pipe or a device) into `content`. Throws
// std::system_error with the errno of a failure, and std::bad_alloc when the file does not fit in
// memory.
void read_file(const char* path, file_bytes& content);

// True when both paths name one existing file, through links or other spellings.
bool same_file(const char* first, const char* second);

}  // namespace relalg

// A stream buffer that writes to an open file descriptor in large blocks, keeping the error number
// of the first write that fails.
#pragma once

#include <streambuf>
#include <vector>

#include "base/not_copyable.h"

namespace relalg {

class descriptor_buffer : public std::streambuf, not_copyable {
 public:
  // Writes to `descriptor`, which the buffer neither owns nor closes, in blocks of `block_bytes`.
  descriptor_buffer(int descriptor, size_t block_bytes);

  // 0 while every byte given so far has been written or is waiting in the block, else the error
  // number of the first write that failed.
  int error() const { return failure; }

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the bytes waiting in the block; false after a failure.
  bool write_block();
  // Writes `count` bytes at `text` whole, through partial and interrupted writes.
  bool write_all(const char* text, size_t count);

  int descriptor;
  std::vector<char> block;
  int failure = 0;
};

}  // namespace relalg

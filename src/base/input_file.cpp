// The input file read with plain system calls into memory that is not zeroed first.
#include "base/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace relalg {

namespace {

big_block<char> allocate_bytes(size_t count) {
  return big_block<char>(static_cast<char*>(big_allocate(count)), big_release_of<char>{count});
}

// read_file, returning 0 or the errno of the failure.
int read_whole(const char* path, file_bytes& content) {
  const int descriptor = open(path, O_RDONLY);
  if (descriptor < 0) return errno;
  struct stat status;
  const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  // Room beyond the file's size, so that the read that finds its end needs no more.
  size_t capacity = (regular ? static_cast<size_t>(status.st_size) : 0) + (size_t{1} << 16);
  content.block = allocate_bytes(capacity);
  int error = 0;
  for (;;) {
    if (content.size == capacity) {
      big_block<char> larger = allocate_bytes(capacity * 2);
      std::memcpy(larger.get(), content.block.get(), content.size);
      content.block = std::move(larger);
      capacity *= 2;
    }
    const ssize_t count =
        read(descriptor, content.block.get() + content.size, capacity - content.size);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = errno;
      break;
    }
    content.size += static_cast<size_t>(count);
  }
  close(descriptor);
  return error;
}

}  // namespace

void read_file(const char* path, file_bytes& content) {
  if (const int error = read_whole(path, content)) {
    throw std::system_error(error, std::generic_category());
  }
}

bool same_file(const char* first, const char* second) {
  std::error_code unknown;
  return std::filesystem::equivalent(first, second, unknown);
}

}  // namespace relalg

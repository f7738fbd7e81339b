// Block-wise writing with the failure reported as an exception.
#include "output_buffer.h"

#include <cerrno>
#include <ostream>
#include <system_error>

namespace {

// 1 MiB: a shorter tail stays in the buffer until flush() is called directly.
constexpr size_t k_flush_bytes = size_t{1} << 20;

}  // namespace

void output_buffer::put(std::string_view text) {
  buffer += text;
  flush_if_full();
}

void output_buffer::flush_if_full() {
  if (buffer.size() >= k_flush_bytes) flush();
}

void output_buffer::flush() {
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  out.flush();
  // A stream can fail with errno left at 0, which would read as success, so EIO stands in.
  if (!out) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
  // Skipped when the write throws, so the text stays pending.
  buffer.clear();
}

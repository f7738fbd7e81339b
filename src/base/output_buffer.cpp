// Block-wise writing with the failure reported as an exception.
#include "base/output_buffer.h"

#include <cerrno>
#include <ostream>
#include <system_error>

namespace relalg {

namespace {

// Small enough that the buffer's pages are few, large enough that writes are few.
constexpr size_t k_flush_bytes = size_t{256} << 10;

}  // namespace

int flush_error(std::ostream& out) {
  out.flush();
  if (out) return 0;
  return errno != 0 ? errno : EIO;
}

// Room for a block and the line that passes it, so that the buffer is not grown line by line.
output_buffer::output_buffer(std::ostream& out) : out(out) {
  buffer.reserve(k_flush_bytes + k_flush_bytes / 4);
}

void output_buffer::put(std::string_view text) {
  buffer += text;
  flush_if_full();
}

void output_buffer::flush_if_full() {
  if (buffer.size() >= k_flush_bytes) flush();
}

void output_buffer::flush() {
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  if (const int error = flush_error(out)) throw std::system_error(error, std::generic_category());
  buffer.clear();
}

}  // namespace relalg

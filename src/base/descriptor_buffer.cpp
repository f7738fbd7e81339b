// Blocks written with write(2), retried after a signal and after a partial write.
#include "base/descriptor_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace relalg {

// Gathers characters in a block and hands them to write(2) when the block is full, on a sync, or
// when a text exceeds the room left. Every write goes through write_all(), which keeps the first
// error in `failure` and then refuses further output. The destructor writes nothing, so the last
// bytes need a sync first.
descriptor_buffer::descriptor_buffer(int descriptor, size_t block_bytes)
    : descriptor(descriptor), block(block_bytes) {
  setp(block.data(), block.data() + block.size());
}

int descriptor_buffer::overflow(int c) {
  if (!write_block()) return traits_type::eof();
  // With eof there is no character to store, so the call only flushes; not_eof() turns it into a
  // value that signals success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

// A text that fills the block is written from where it stands, without a copy.
std::streamsize descriptor_buffer::xsputn(const char* text, std::streamsize count) {
  const size_t size = static_cast<size_t>(count);
  if (size <= static_cast<size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(size));
    return count;
  }
  // The waiting bytes go first, or the text would overtake them.
  if (!write_block() || !write_all(text, size)) return 0;
  return count;
}

int descriptor_buffer::sync() { return write_block() ? 0 : -1; }

bool descriptor_buffer::write_block() {
  const bool written = write_all(pbase(), static_cast<size_t>(pptr() - pbase()));
  // The block is emptied even after a failure, so unwritten bytes are dropped and not tried again.
  setp(block.data(), block.data() + block.size());
  return written;
}

bool descriptor_buffer::write_all(const char* text, size_t count) {
  if (failure != 0) return false;
  while (count > 0) {
    const ssize_t written = write(descriptor, text, count);
    if (written > 0) {
      text += written;
      count -= static_cast<size_t>(written);
    } else if (written == 0 || errno != EINTR) {
      // A write that returns 0 sets no errno, so EIO stands in and `failure` becomes nonzero.
      failure = written == 0 ? EIO : errno;
      return false;
    }
  }
  return true;
}

}  // namespace relalg

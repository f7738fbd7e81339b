// The output file's bytes, gathered and written in large blocks, and the test of whether what a
// stream was given reached its file.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace relalg {

// Flushes `out`: 0 when every byte it was given has been written, else the error number of the
// failure (EIO when the system gave none). Clear errno before the writes it checks.
int flush_error(std::ostream& out);

class output_buffer {
 public:
  explicit output_buffer(std::ostream& out);

  // Appends `text`; writes the gathered bytes once they pass a block's size.
  void put(std::string_view text);
  // The bytes still to be written, for appending to directly; call flush_if_full() after.
  std::string& pending() { return buffer; }
  // Writes the gathered bytes once they pass a block's size.
  void flush_if_full();
  // Writes every gathered byte. Throws std::system_error when the stream fails.
  void flush();

 private:
  std::ostream& out;
  std::string buffer;
};

}  // namespace relalg

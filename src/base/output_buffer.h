// The output file's bytes, gathered and written in large blocks.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace relalg {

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

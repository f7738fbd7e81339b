// Helpers shared by the fuzz targets: an output stream that keeps only the last bytes written,
// and the limit on the work an input may ask for.
#pragma once

#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace relalg {

// Discards what is written but its last two bytes, which every output must end with: CR LF.
class discarding_stream : public std::ostream {
 public:
  discarding_stream() : std::ostream(&sink) {}
  void check_ends_with_line_end() {
    flush();
    if (sink.last != "\r\n") std::abort();
  }

 private:
  struct tail_buffer : std::streambuf {
    std::string last;
    std::streamsize xsputn(const char* text, std::streamsize count) override {
      last.append(text + (count > 2 ? count - 2 : 0), static_cast<size_t>(count > 2 ? 2 : count));
      if (last.size() > 2) last.erase(0, last.size() - 2);
      return count;
    }
    int overflow(int c) override {
      if (c != traits_type::eof()) xsputn(reinterpret_cast<const char*>(&c), 1);
      return c;
    }
  } sink;
};

// False for inputs whose products could multiply their tables into billions of rows: legitimate
// work that takes long, not a fault, so the fuzzers leave it out. One product is allowed.
inline bool bounded_work(std::string_view input) {
  const size_t first = input.find("product(");
  return first == std::string_view::npos ||
         input.find("product(", first + 1) == std::string_view::npos;
}

}  // namespace relalg

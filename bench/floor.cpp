// The floor under a run of relalg: reads the input file whole, cuts it into lines and the data
// lines into values, and writes every line with CR LF, as the output file's echo holds it; it
// evaluates nothing. Its time is the least any program that reads, splits and writes the same
// bytes needs.
//
//   floor INPUT OUTPUT
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/input_file.h"
#include "base/output_buffer.h"
#include "relation/header_syntax.h"

using namespace relalg;

namespace {

// Keeps the compiler from dropping work whose result is not used otherwise.
void keep(const void* result) { asm volatile("" : : "r"(result) : "memory"); }

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor INPUT OUTPUT\n");
    return 1;
  }
  file_bytes input;
  try {
    read_file(argv[1], input);
  } catch (const std::system_error&) {
    return 2;
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  output_buffer out(file);
  const std::string_view text = input.text();
  std::vector<std::string_view> values;
  size_t count = 0;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (start > 0) out.put("\r\n");
    out.put(line);
    split_values(line, values);
    count += values.size();
    start = end + 1;
  }
  keep(&count);
  out.put("\r\n");
  out.flush();
  return 0;
}

// libFuzzer target: arbitrary bytes as a whole input file, through the complete run in memory.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "discard.h"
#include "run/parser.h"

using namespace relalg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!bounded_work(input)) return -1;
  discarding_stream out;
  const Parser parser(input, out, "fuzz.txt");
  out.check_ends_with_line_end();
  return 0;
}

// relalg-check: grades answers' queries against a reference query and shows, for a wrong one,
// the smallest database it finds on which the two differ; with --sheet, a whole course.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "base/display_text.h"
#include "base/memory_limit.h"
#include "base/output_buffer.h"
#include "check/check_options.h"
#include "check/check_run.h"

using namespace relalg;

namespace {

// `status`, or 2 after saying why standard output did not take everything written to it.
int with_output_written(int status) {
  if (const int error = flush_error(std::cout)) {
    std::cerr << "relalg-check: cannot write standard output: " << std::strerror(error) << '\n';
    return 2;
  }
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  check_options options;
  const std::string problem = read_check_options({argv + 1, argv + argc}, options);
  errno = 0;
  if (options.help) {
    std::cout << k_check_usage;
    return with_output_written(0);
  }
  if (!problem.empty()) {
    std::cerr << "relalg-check: " << terminal_safe(problem) << '\n' << k_check_usage;
    return 2;
  }
  limit_memory();
  try {
    return with_output_written(run_check(options, std::cout, std::cerr));
  } catch (const std::bad_alloc&) {
    std::cerr << "relalg-check: out of memory\n";
    return 2;
  }
}

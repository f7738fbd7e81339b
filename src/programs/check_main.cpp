// relalg-check: grades answers' queries against a reference query and shows, for a wrong one,
// the smallest database it finds on which the two differ.
#include <iostream>
#include <string>
#include <vector>

#include "check_options.h"
#include "check_run.h"
#include "memory_limit.h"

using namespace relalg;

int main(int argc, char* argv[]) {
  check_options options;
  const std::string problem = read_check_options({argv + 1, argv + argc}, options);
  if (options.help) {
    std::cout << k_check_usage;
    return 0;
  }
  if (!problem.empty()) {
    std::cerr << "relalg-check: " << problem << '\n' << k_check_usage;
    return 2;
  }
  limit_memory();
  try {
    return run_check(options, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "relalg-check: out of memory\n";
    return 2;
  }
}

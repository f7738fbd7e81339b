// RLIMIT_AS from the machine's physical memory.
#include "base/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include "base/sanitizer_build.h"

namespace relalg {

void limit_memory() {
#if !defined(RELALG_SANITIZER_BUILD) && !defined(__EMSCRIPTEN__)
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  struct rlimit limit;
  if (pages <= 0 || page_size <= 0 || getrlimit(RLIMIT_AS, &limit) != 0) return;
  // Room beside the memory itself for the program's own mappings and the stacks of its threads.
  const auto bound =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(page_size) + (rlim_t{1} << 29);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= bound) return;
  limit.rlim_cur = bound;
  setrlimit(RLIMIT_AS, &limit);
#endif
}

}  // namespace relalg

// Large blocks mapped on huge-page boundaries; small ones from the ordinary heap.
#include "base/big_allocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace relalg {

namespace {

constexpr size_t k_huge_page = size_t{2} << 20;
#ifdef __EMSCRIPTEN__
// WebAssembly has no huge pages, and its mmap only wraps the heap: every block comes from the heap.
constexpr size_t k_mapped_from = SIZE_MAX;
#else
// A first touch of a 4 KiB page can cost microseconds (far more in a virtual machine): a block of
// 1 MiB takes 256 of them, on a huge page one, for at most 1 MiB of room left unused.
constexpr size_t k_mapped_from = size_t{1} << 20;
#endif

size_t mapped_size(size_t bytes) { return (bytes + k_huge_page - 1) / k_huge_page * k_huge_page; }

}  // namespace

void* big_allocate(size_t bytes) {
  if (bytes < k_mapped_from) return ::operator new(bytes);
  return big_allocate_zeroed(bytes);
}

void* big_allocate_zeroed(size_t bytes) {
  if (bytes < k_mapped_from) return std::memset(::operator new(bytes), 0, bytes);
  const size_t size = mapped_size(bytes);
  // Map one huge page more than needed and cut the block out on a huge-page boundary.
  void* mapped =
      mmap(nullptr, size + k_huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + k_huge_page - 1) / k_huge_page * k_huge_page;
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = start + size + k_huge_page;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void big_release(void* memory, size_t bytes) {
  if (bytes < k_mapped_from) {
    ::operator delete(memory);
    return;
  }
  munmap(memory, mapped_size(bytes));
}

}  // namespace relalg

// An allocator for the large arrays of tables and indexes: blocks of 1 MiB or more are mapped
// from the kernel on 2 MiB boundaries and marked for huge pages, which makes page faults and TLB
// misses far rarer when millions of rows are stored or looked up.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace relalg {

// Memory for `bytes` bytes, from the heap or, for large blocks, from the kernel. Throws
// std::bad_alloc when none is left.
void* big_allocate(size_t bytes);
// Like big_allocate, but the memory holds zeros; large blocks come zeroed from the kernel, so
// that no page is touched before it is used.
void* big_allocate_zeroed(size_t bytes);
// Returns memory that big_allocate or big_allocate_zeroed gave for `bytes` bytes.
void big_release(void* memory, size_t bytes);

// A block of `T` from big_allocate_zeroed, released when it goes.
template <class T>
struct big_release_of {
  size_t count = 0;
  void operator()(T* memory) const { big_release(memory, count * sizeof(T)); }
};
template <class T>
using big_block = std::unique_ptr<T[], big_release_of<T>>;

template <class T>
big_block<T> make_zeroed_block(size_t count) {
  return big_block<T>(static_cast<T*>(big_allocate_zeroed(count * sizeof(T))),
                      big_release_of<T>{count});
}

template <class T>
struct big_allocator {
  using value_type = T;

  big_allocator() = default;
  template <class U>
  big_allocator(const big_allocator<U>&) {}

  T* allocate(size_t count) { return static_cast<T*>(big_allocate(count * sizeof(T))); }
  void deallocate(T* memory, size_t count) { big_release(memory, count * sizeof(T)); }

  template <class U>
  bool operator==(const big_allocator<U>&) const {
    return true;
  }
};

// A growable array whose large blocks may use huge pages.
template <class T>
using big_vector = std::vector<T, big_allocator<T>>;

}  // namespace relalg

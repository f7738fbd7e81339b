// An allocator for the large arrays of tables and indexes: blocks of 4 MiB or more are mapped
// from the kernel on 2 MiB boundaries and marked for huge pages, which makes page faults and TLB
// misses far rarer when millions of rows are stored or looked up.
#pragma once

#include <cstddef>
#include <vector>

// Memory for `bytes` bytes, from the heap or, for large blocks, from the kernel. Throws
// std::bad_alloc when none is left.
void* big_allocate(size_t bytes);
// Returns memory that big_allocate gave for `bytes` bytes.
void big_release(void* memory, size_t bytes);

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

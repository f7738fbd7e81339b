// An allocator for the large arrays of tables and indexes: blocks of 1 MiB or more are mapped
// from the kernel on 2 MiB boundaries and marked for huge pages, which makes page faults and TLB
// misses far rarer when millions of rows are stored or looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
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

// The bytes that `count` values of `T` take. Throws std::bad_alloc when they are more than memory
// can address, as they can be where size_t has 32 bits (WebAssembly).
template <class T>
size_t bytes_of(size_t count) {
  if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
  return count * sizeof(T);
}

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
  return big_block<T>(static_cast<T*>(big_allocate_zeroed(bytes_of<T>(count))),
                      big_release_of<T>{count});
}

template <class T>
struct big_allocator {
  using value_type = T;

  big_allocator() = default;
  template <class U>
  big_allocator(const big_allocator<U>&) {}

  T* allocate(size_t count) { return static_cast<T*>(big_allocate(bytes_of<T>(count))); }
  void deallocate(T* memory, size_t count) { big_release(memory, count * sizeof(T)); }

  // Elements made without a value are default-initialized: resize(n) leaves new ints and chars
  // unset, to be written before they are read, so that the first touch of fresh pages happens
  // where they are written (by two threads, when a batch is shared) and not in a zeroing pass.
  template <class U>
  void construct(U* place) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }

  template <class U>
  bool operator==(const big_allocator<U>&) const {
    return true;
  }
};

// A growable array whose large blocks may use huge pages.
template <class T>
using big_vector = std::vector<T, big_allocator<T>>;

}  // namespace relalg

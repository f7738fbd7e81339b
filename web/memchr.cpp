// memchr with WebAssembly's 128-bit vectors, in place of emscripten's, which reads 4 bytes a step:
// relalg scans every input line for its end, its commas, tabs and quotes.
#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

// Reads whole aligned blocks of 16 bytes, the bytes around the `count` asked for included, and
// ignores what it finds there: a block is never past the end of memory, whose size is a multiple
// of 64 KiB, and a short call takes one or two blocks.
extern "C" void* memchr(const void* source, int wanted, size_t count) {
  if (count == 0) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(source);
  const v128_t pattern = wasm_i8x16_splat(static_cast<char>(wanted));
  const auto matches = [&](uintptr_t block) {
    const v128_t bytes = wasm_v128_load(reinterpret_cast<const void*>(block));
    return static_cast<uint32_t>(wasm_i8x16_bitmask(wasm_i8x16_eq(bytes, pattern)));
  };
  uintptr_t block = start & ~uintptr_t{15};
  const size_t before = start - block;
  size_t left = count > SIZE_MAX - before ? SIZE_MAX : count + before;  // bytes from `block` on
  uint32_t found = matches(block) & (0xFFFFu << before);
  while (found == 0) {
    if (left <= 16) return nullptr;
    left -= 16;
    block += 16;
    found = matches(block);
  }
  const auto offset = static_cast<size_t>(__builtin_ctz(found));
  return offset < left ? reinterpret_cast<void*>(block + offset) : nullptr;
}

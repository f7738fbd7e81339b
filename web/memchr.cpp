// memchr with WebAssembly's 128-bit vectors, in place of emscripten's, which reads 4 bytes a step:
// relalg scans every input line for its end, its commas, tabs and quotes.
#include <wasm_simd128.h>

#include <cstddef>

extern "C" void* memchr(const void* source, int wanted, size_t count) {
  const auto* at = static_cast<const unsigned char*>(source);
  const auto byte = static_cast<unsigned char>(wanted);
  const v128_t pattern = wasm_i8x16_splat(static_cast<char>(byte));
  for (; count >= 16; at += 16, count -= 16) {
    const uint32_t found = wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(at), pattern));
    if (found != 0) return const_cast<unsigned char*>(at + __builtin_ctz(found));
  }
  for (; count > 0; ++at, --count) {
    if (*at == byte) return const_cast<unsigned char*>(at);
  }
  return nullptr;
}

// The frame stack: blocks of 64 KiB, kept once made, and a header before each piece of memory that
// says where it was taken.
#include "base/frame_stack.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace relalg {

namespace {

constexpr size_t k_alignment = alignof(std::max_align_t);
constexpr size_t k_block_bytes = size_t{64} << 10;

// Before each piece: the stack it comes from and the bytes taken, header included.
struct header {
  frame_stack* stack;
  size_t bytes;
};
constexpr size_t k_header_bytes = (sizeof(header) + k_alignment - 1) / k_alignment * k_alignment;

}  // namespace

void* frame_stack::take(size_t bytes) {
  const size_t taken = k_header_bytes + (bytes + k_alignment - 1) / k_alignment * k_alignment;
  if (blocks.empty() || blocks[top].size - blocks[top].used < taken) next_block(taken);
  block& current = blocks[top];
  std::byte* memory = current.bytes.get() + current.used;
  current.used += taken;
  new (memory) header{this, taken};
  return memory + k_header_bytes;
}

void frame_stack::next_block(size_t bytes) {
  const size_t next = blocks.empty() ? 0 : top + 1;
  if (next == blocks.size()) blocks.emplace_back();
  if (blocks[next].size < bytes) {
    const size_t size = std::max(bytes, k_block_bytes);
    blocks[next] = {std::unique_ptr<std::byte[]>(new std::byte[size]), size, 0};
  }
  top = next;
}

void frame_stack::give_back(void* memory) {
  std::byte* start = static_cast<std::byte*>(memory) - k_header_bytes;
  const header taken = *std::launder(reinterpret_cast<const header*>(start));
  frame_stack& stack = *taken.stack;
  while (stack.blocks[stack.top].used == 0) --stack.top;
  block& current = stack.blocks[stack.top];
  current.used -= taken.bytes;
  assert(start == current.bytes.get() + current.used);
}

}  // namespace relalg

// Nested calls: values through any depth on a small stack, the order in which calls start and end,
// a failure ending every caller innermost first, and the frame stack beneath them.
#include "base/nested_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "sized_stack.h"

using namespace relalg;

namespace {

// Records, as a destructor runs, that the call at `depth` ended.
struct end_mark {
  std::vector<int>& ended;
  int depth;
  ~end_mark() { ended.push_back(depth); }
};

// Sums 1..depth through a call per level; the deepest throws when asked to.
class counter {
 public:
  int fail_at = -1;
  std::vector<int> ended;

  nested_call<long> sum(int depth) {
    const end_mark mark{ended, depth};
    if (depth == fail_at) throw std::runtime_error("failed at " + std::to_string(depth));
    if (depth == 0) co_return 0;
    co_return depth + co_await sum(depth - 1);
  }

  // The same with a step after each call that takes no frame.
  nested_call<long> doubled_sum(int depth) {
    if (depth == 0) co_return 0;
    co_return depth +
        co_await nested_then(doubled_sum(depth - 1), [](long below) { return 2 * below; });
  }

 private:
  template <class>
  friend class relalg::nested_call;
  frame_stack& nested_frames() { return frames; }
  frame_stack frames;
};

TEST(NestedCall, ValuesComeBackThroughEveryLevelOnASmallStack) {
  constexpr int k_depth = 1000000;
  counter calls;
  long sum = 0;
  long doubled = 0;
  // A recursion of 64 bytes per level would need 64 MB.
  run_with_stack(size_t{256} << 10, [&] {
    sum = finish(calls.sum(k_depth));
    doubled = finish(calls.doubled_sum(60));
  });
  EXPECT_EQ(sum, long{k_depth} * (k_depth + 1) / 2);
  EXPECT_EQ(doubled, (long{1} << 61) - 62);
  ASSERT_EQ(calls.ended.size(), size_t{k_depth} + 1);
  EXPECT_EQ(calls.ended.front(), 0);
  EXPECT_EQ(calls.ended.back(), k_depth);
}

TEST(NestedCall, AFailureEndsEveryCallerInnermostFirst) {
  for (const int fail_at : {0, 1, 500000, 1000000}) {
    counter calls;
    calls.fail_at = fail_at;
    std::string message;
    run_with_stack(size_t{256} << 10, [&] {
      try {
        (void)finish(calls.sum(1000000));
      } catch (const std::runtime_error& error) {
        message = error.what();
      }
    });
    EXPECT_EQ(message, "failed at " + std::to_string(fail_at));
    const std::vector<int>& ended = calls.ended;
    ASSERT_EQ(ended.size(), size_t{1000000} - fail_at + 1) << fail_at;
    for (size_t i = 0; i < ended.size(); ++i) ASSERT_EQ(ended[i], fail_at + int(i)) << fail_at;
  }
}

TEST(FrameStack, TakesAndGivesBackAtTheTopAcrossBlocks) {
  frame_stack stack;
  // Small pieces, then one larger than a block, then small ones again, twice over.
  const size_t sizes[] = {24, 300, 1000, 40000, 200000, 8, 70000, 16, 33};
  for (int round = 0; round < 2; ++round) {
    std::vector<unsigned char*> taken;
    for (const size_t bytes : sizes) {
      auto* memory = static_cast<unsigned char*>(stack.take(bytes));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % alignof(std::max_align_t), 0u);
      std::memset(memory, static_cast<int>(taken.size()), bytes);
      taken.push_back(memory);
    }
    // No piece overlaps another.
    for (size_t i = 0; i < taken.size(); ++i) {
      for (size_t b = 0; b < sizes[i]; ++b) ASSERT_EQ(taken[i][b], i) << i << " at " << b;
    }
    for (size_t i = taken.size(); i-- > 0;) frame_stack::give_back(taken[i]);
  }
}

}  // namespace

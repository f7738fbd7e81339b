// The evaluation takes the same machine stack at every depth of nesting: each kind of call, nested
// as deep as the evaluator accepts, starts every level at the same place of the stack, and the
// deepest query of each kind evaluates on a small stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "query/evaluator.h"
#include "query_fixtures.h"
#include "sized_stack.h"

using namespace relalg;

namespace {

// The address of a frame one call below the caller's.
[[gnu::noinline]] uintptr_t stack_address() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// Where the stack stood at each start of a call named `name`.
class stack_probe : public run_observer {
 public:
  explicit stack_probe(std::string_view name) : name(name) {}
  std::vector<uintptr_t> addresses;

  void call_started(std::string_view called, std::string_view, int) override {
    if (called == name) addresses.push_back(stack_address());
  }

 private:
  std::string_view name;
};

// A query nesting `depth` levels of one kind, each of `calls` calls: the outermost around the
// next, down to the leaf. `others` calls stand above or below them on the deepest path.
struct nesting_kind {
  std::string_view name;
  std::string prefix, open, leaf, close, suffix;
  int calls, others;

  // The most levels the evaluator accepts.
  int deepest() const { return (evaluator::k_max_depth - others) / calls; }

  std::string query(int depth) const {
    std::string text = prefix;
    for (int i = 0; i < depth; ++i) text += open;
    text += leaf;
    for (int i = 0; i < depth; ++i) text += close;
    return text + suffix;
  }
};

const nesting_kind k_kinds[] = {
    {"union", "", "union(", "R", ", R)", "", 1, 0},
    {"minus", "", "minus(", "R", ", R)", "", 1, 0},
    // A product nested in a product would hold a column per level.
    {"product", "", "project(product(", "R", ", S), a)", "", 2, 0},
    {"project", "", "project(", "R", ", a)", "", 1, 0},
    {"rename", "", "rename(", "R", ", T(a, b))", "", 1, 0},
    {"select", "", "select(", "R", ", EQ(a, 1))", "", 1, 1},
    {"NOT", "select(R, ", "NOT(", "EQ(a, 1)", ")", ")", 1, 2},
    {"AND", "select(R, ", "AND(", "EQ(a, 1)", ", EQ(b, x))", ")", 1, 2},
    {"OR", "select(R, ", "OR(EQ(b, x), ", "EQ(a, 1)", ")", ")", 1, 2},
};

constexpr char k_tables[] = "R(a int, b char(5))\n1, x\n\nS(c int)\n2\n";

TEST(Stack, EveryLevelStartsAtTheSamePlaceOfTheStack) {
  for (const nesting_kind& kind : k_kinds) {
    const int levels = kind.deepest();
    stack_probe probe(kind.name);
    EXPECT_FALSE(evaluation_of(kind.query(levels), k_tables, &probe).failed) << kind.name;
    ASSERT_EQ(probe.addresses.size(), static_cast<size_t>(levels)) << kind.name;
    const auto [lowest, highest] =
        std::minmax_element(probe.addresses.begin(), probe.addresses.end());
    EXPECT_EQ(*highest - *lowest, 0u) << kind.name;
  }
}

// The deepest query of each kind, and one a level deeper, without an observer (the test above
// watches every call), on a stack that a recursion of 50 bytes per level would overflow.
TEST(Stack, TheDeepestQueriesEvaluateOnASmallStack) {
  constexpr size_t k_small_stack = size_t{1} << 20;
  for (const nesting_kind& kind : k_kinds) {
    for (const int levels : {kind.deepest(), kind.deepest() + 1}) {
      evaluation_shown done;
      run_with_stack(k_small_stack, [&] { done = evaluation_of(kind.query(levels), k_tables); });
      EXPECT_EQ(done.failed, levels > kind.deepest()) << kind.name;
      const bool too_deep =
          done.shown.find("the query nests deeper than 20000 calls") != std::string::npos;
      EXPECT_EQ(too_deep, levels > kind.deepest()) << kind.name;
    }
  }
}

}  // namespace

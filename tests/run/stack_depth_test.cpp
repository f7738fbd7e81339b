// The evaluation stack holds the deepest query the evaluator accepts, in the build at hand: the
// stack one level of nesting takes, measured for each kind of call, times k_max_depth, fits in
// k_deep_stack_bytes with room to spare. Sanitizer builds take several times the stack per level.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "large_stack.h"
#include "parser.h"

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
  void input_table(int, const table&, int) override {}
  void operator_starting(std::initializer_list<const table*>, std::string_view) override {}
  void table_registered(int, const table&) override {}
  void reference_resolved(std::string_view, int, int) override {}
  void call_ended(int) override {}
  void call_failed() override {}

 private:
  std::string_view name;
};

// A query nesting `depth` calls of one kind: the outermost around the next, down to the leaf.
struct nesting_kind {
  std::string_view name;
  std::string prefix, open, leaf, close, suffix;

  std::string query(int depth) const {
    std::string text = prefix;
    for (int i = 0; i < depth; ++i) text += open;
    text += leaf;
    for (int i = 0; i < depth; ++i) text += close;
    return text + suffix;
  }
};

const nesting_kind k_kinds[] = {
    {"union", "", "union(", "R", ", R)", ""},
    {"minus", "", "minus(", "R", ", R)", ""},
    {"product", "", "product(", "R", ", S)", ""},
    {"project", "", "project(", "R", ", a)", ""},
    {"rename", "", "rename(", "R", ", T(a, b))", ""},
    {"select", "", "select(", "R", ", EQ(a, 1))", ""},
    {"NOT", "select(R, ", "NOT(", "EQ(a, 1)", ")", ")"},
    {"AND", "select(R, ", "AND(", "EQ(a, 1)", ", EQ(b, x))", ")"},
    {"OR", "select(R, ", "OR(EQ(b, x), ", "EQ(a, 1)", ")", ")"},
};

// The bytes of stack that one level of `kind` takes, from a nesting of `depth` levels.
size_t stack_per_level(const nesting_kind& kind, int depth) {
  stack_probe probe(kind.name);
  std::ostringstream out;
  const Parser parser(kind.query(depth) + "\n\nR(a int, b char(5))\n1, x\n\nS(c int)\n2\n", out,
                      "in.txt", &probe);
  EXPECT_FALSE(parser.getdiagnostics().has_errors()) << kind.name;
  if (probe.addresses.size() < static_cast<size_t>(depth)) return 0;
  return (probe.addresses[0] - probe.addresses[depth - 1]) / static_cast<size_t>(depth - 1);
}

TEST(Stack, TheDeepestQueryFitsTheEvaluationStack) {
  constexpr int k_depth = 400;
  size_t worst = 0;
  for (const nesting_kind& kind : k_kinds) {
    const size_t per_level = stack_per_level(kind, k_depth);
    EXPECT_GT(per_level, 0u) << kind.name;
    std::cout << kind.name << ": " << per_level << " bytes of stack per level\n";
    worst = std::max(worst, per_level);
  }
  // A quarter more than measured, and a mebibyte for the frames above and below the nesting.
  const size_t needed = worst * evaluator::k_max_depth / 4 * 5 + (size_t{1} << 20);
  EXPECT_LE(needed, k_deep_stack_bytes) << worst << " bytes per level";
}

}  // namespace

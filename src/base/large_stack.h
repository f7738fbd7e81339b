// Running deeply recursive work on a stack of its own, large enough for any query nesting that
// the evaluator accepts: relalg-trace draws the tree of a query recursively.
#pragma once

#include <cstddef>
#include <functional>

namespace relalg {

// The stack for drawing the trees of deep queries: room for the deepest nesting the evaluator
// accepts. It stays at 64 MiB in sanitizer builds too: AddressSanitizer cleans up at most 64 MiB
// of stack when an exception is thrown and reports false errors past that. Only the pages a tree
// reaches are used.
inline constexpr size_t k_deep_stack_bytes = size_t{64} << 20;

// Runs `work` on a thread whose stack holds `stack_bytes` and waits for it to finish; an exception
// that `work` throws is thrown again here. Throws std::bad_alloc when no such thread can be made.
// In WebAssembly, without threads, `work` runs directly: the web build's programs are linked with
// a stack of k_deep_stack_bytes.
void run_on_large_stack(size_t stack_bytes, const std::function<void()>& work);

}  // namespace relalg

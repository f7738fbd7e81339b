// Running work on a thread with a stack of a chosen size: the tests run the deepest queries on a
// small one, as nothing in relalg recurses once per level of a query.
#pragma once

#include <cstddef>
#include <functional>

namespace relalg {

// Runs `work` on a thread whose stack holds `stack_bytes` and waits for it to finish; an exception
// that `work` throws is thrown again here. Throws std::bad_alloc when no such thread can be made.
void run_with_stack(size_t stack_bytes, const std::function<void()>& work);

}  // namespace relalg

// Work shared between the calling thread and one helper thread, for the large loops of a run: how
// many threads a run may use (RELALG_THREADS), and running two parts of a job at once.
#pragma once

#include <cstddef>
#include <functional>

namespace relalg {

// The threads a run may use: RELALG_THREADS when it is a whole number from 1 up, else (unset, or
// any other value) the cores available to the process. Read once. 1 in a build without threads.
int allowed_threads();

// True when two threads are allowed and `items`, the size of a job, is at least `least`: work
// smaller than that costs less than handing half of it to the helper thread.
bool worth_two_threads(size_t items, size_t least);

// Runs first() and second() and returns when both are done. With `together`, first() runs on the
// helper thread (started on first use and kept for the rest of the process) while second() runs on
// this one; otherwise, or while the helper serves another caller, first() then second() on this
// thread. An exception from either is thrown again here, first()'s when both throw.
void run_both(bool together, const std::function<void()>& first,
              const std::function<void()>& second);

}  // namespace relalg

// Work shared between the calling thread and one helper thread, for the large loops of a run: how
// many threads a run may use (RELALG_THREADS), work handed to the helper, and running two parts of
// a job at once.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "base/not_copyable.h"

namespace relalg {

// The threads a run may use: RELALG_THREADS when it is a whole number from 1 up, else (unset, or
// any other value) the cores available to the process. Read once. 1 in a build without threads.
int allowed_threads();

// True when two threads are allowed and `items`, the size of a job, is at least `least`: work
// smaller than that costs less than handing half of it to the helper thread.
bool worth_two_threads(size_t items, size_t least);

// Work run on the helper thread (started on first use and kept for the rest of the process) while
// the caller goes on, or, without `on_helper`, at once on this thread. The helper runs the work
// handed to it in the order given; work it has not started when the caller waits for it is run by
// the caller instead, so that a busy helper never leaves the caller idle.
class helper_work : not_copyable {
 public:
  helper_work(bool on_helper, std::function<void()> work);
  // Waits for the work, dropping what it threw: call wait() to see that.
  ~helper_work();

  // Waits for the work to end; throws again what it threw. Throws at once, without `on_helper`,
  // from the constructor.
  void wait();

  struct state;

 private:
  std::unique_ptr<state> shared;  // null once waited for, or when the work ran at once
};

// Runs first() and second() and returns when both are done: with `together`, first() on the
// helper thread while second() runs on this one (or after it, on this one, when the helper is
// still busy); otherwise first() then second() on this thread.
// An exception from either is thrown again here, first()'s when both throw.
void run_both(bool together, const std::function<void()>& first,
              const std::function<void()>& second);

}  // namespace relalg

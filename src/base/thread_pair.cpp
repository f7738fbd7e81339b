// The helper thread, its queue of work, and the thread count setting.
#include "base/thread_pair.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#ifndef RELALG_ONE_THREAD
#include <sched.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

#include "base/not_copyable.h"
#include "base/number.h"

namespace relalg {

// One piece of work on its way through the helper thread.
struct helper_work::state {
  std::function<void()> work;
  bool done = false;
  std::exception_ptr failure;
};

namespace {

#ifndef RELALG_ONE_THREAD

int available_cores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return CPU_COUNT(&cores);
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// One thread that runs the work handed to it, in order, until the process ends.
class helper_thread : not_copyable {
 public:
  helper_thread() : worker([this] { serve(); }) {}
  ~helper_thread() {
    {
      const std::lock_guard<std::mutex> lock(guard);
      stopping = true;
    }
    changed.notify_all();
    worker.join();
  }

  bool is_this_thread() const { return std::this_thread::get_id() == worker.get_id(); }

  void start(helper_work::state& work) {
    {
      const std::lock_guard<std::mutex> lock(guard);
      queue.push_back(&work);
    }
    changed.notify_all();
  }

  // Waits for `work`, or takes it back and runs it on this thread when the helper has not
  // started it yet (it may be busy with earlier work, such as the echo of the input).
  void wait_or_take_back(helper_work::state& work) {
    std::unique_lock<std::mutex> lock(guard);
    const auto queued = std::find(queue.begin(), queue.end(), &work);
    if (queued == queue.end()) {
      changed.wait(lock, [&] { return work.done; });
      return;
    }
    queue.erase(queued);
    lock.unlock();
    run(work);
  }

 private:
  void serve() {
    std::unique_lock<std::mutex> lock(guard);
    for (;;) {
      changed.wait(lock, [&] { return !queue.empty() || stopping; });
      if (queue.empty()) return;
      helper_work::state& work = *queue.front();
      queue.pop_front();
      lock.unlock();
      run(work);
      lock.lock();
      work.done = true;
      changed.notify_all();
    }
  }

  static void run(helper_work::state& work) {
    try {
      work.work();
    } catch (...) {
      work.failure = std::current_exception();
    }
  }

  std::mutex guard;  // guards the queue, stopping, and the state of the work handed over
  std::condition_variable changed;
  std::deque<helper_work::state*> queue;
  bool stopping = false;
  std::thread worker;  // last, so that it starts once the rest is made
};

// The process's helper thread, made on first use.
helper_thread& helper() {
  static helper_thread the_helper;
  return the_helper;
}

// RELALG_THREADS as a thread count, or 0 when it is unset or not a whole number from 1 up.
int thread_setting() {
  const char* text = std::getenv("RELALG_THREADS");
  if (text == nullptr) return 0;
  const std::string_view setting(text);
  if (!is_whole_number(setting) || setting[0] == '+' || setting[0] == '-') return 0;
  return std::max(0, text_to_int(setting));
}

#endif

}  // namespace

int allowed_threads() {
#ifdef RELALG_ONE_THREAD
  return 1;
#else
  static const int threads = [] {
    const int setting = thread_setting();
    return setting > 0 ? setting : available_cores();
  }();
  return threads;
#endif
}

bool worth_two_threads(size_t items, size_t least) {
  return items >= least && allowed_threads() >= 2;
}

helper_work::helper_work(bool on_helper, std::function<void()> work) {
#ifndef RELALG_ONE_THREAD
  // Work handed over by the helper itself would wait for itself.
  if (on_helper && !helper().is_this_thread()) {
    shared = std::make_unique<state>();
    shared->work = std::move(work);
    helper().start(*shared);
    return;
  }
#endif
  (void)on_helper;
  work();
}

helper_work::~helper_work() {
  try {
    wait();
  } catch (...) {
    // Dropped: the caller is leaving by an exception of its own.
  }
}

void helper_work::wait() {
#ifndef RELALG_ONE_THREAD
  if (shared == nullptr) return;
  helper().wait_or_take_back(*shared);
  const std::exception_ptr failure = std::exchange(shared, nullptr)->failure;
  if (failure) std::rethrow_exception(failure);
#endif
}

void run_both(bool together, const std::function<void()>& first,
              const std::function<void()>& second) {
  helper_work first_part(together, first);
  try {
    second();
  } catch (...) {
    first_part.wait();
    throw;
  }
  first_part.wait();
}

}  // namespace relalg

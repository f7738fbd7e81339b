// The helper thread and the thread count setting.
#include "thread_pair.h"

#include <cstdlib>
#include <exception>
#include <string_view>

#ifndef RELALG_ONE_THREAD
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "number.h"

namespace relalg {

namespace {

#ifndef RELALG_ONE_THREAD

int available_cores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return CPU_COUNT(&cores);
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// One thread that runs the tasks handed to it, one at a time, until the process ends.
class helper_thread {
 public:
  helper_thread() : worker([this] { serve(); }) {}
  ~helper_thread() {
    {
      const std::lock_guard<std::mutex> lock(state);
      stopping = true;
    }
    changed.notify_all();
    worker.join();
  }
  helper_thread(const helper_thread&) = delete;
  helper_thread& operator=(const helper_thread&) = delete;

  // Taken by the caller that uses the helper, so that two callers never hand it tasks at once.
  std::mutex& use() { return in_use; }

  void start(const std::function<void()>& work) {
    {
      const std::lock_guard<std::mutex> lock(state);
      task = &work;
      failure = nullptr;
    }
    changed.notify_all();
  }

  // Waits for the task given to start() to end; returns its exception, if it threw.
  std::exception_ptr finish() {
    std::unique_lock<std::mutex> lock(state);
    changed.wait(lock, [&] { return task == nullptr; });
    return failure;
  }

 private:
  void serve() {
    std::unique_lock<std::mutex> lock(state);
    for (;;) {
      changed.wait(lock, [&] { return task != nullptr || stopping; });
      if (task == nullptr) return;
      lock.unlock();
      std::exception_ptr thrown;
      try {
        (*task)();
      } catch (...) {
        thrown = std::current_exception();
      }
      lock.lock();
      failure = thrown;
      task = nullptr;
      changed.notify_all();
    }
  }

  std::mutex in_use;
  std::mutex state;  // guards task, failure and stopping
  std::condition_variable changed;
  const std::function<void()>* task = nullptr;
  std::exception_ptr failure;
  bool stopping = false;
  std::thread worker;  // last, so that it starts once the rest is made
};

// The process's helper thread, made on first use.
helper_thread& helper() {
  static helper_thread the_helper;
  return the_helper;
}

#endif

// RELALG_THREADS as a thread count, or 0 when it is unset or not a whole number from 1 up.
int thread_setting() {
  const char* text = std::getenv("RELALG_THREADS");
  if (text == nullptr) return 0;
  const std::string_view setting(text);
  if (!is_whole_number(setting) || setting[0] == '+' || setting[0] == '-') return 0;
  return std::max(0, text_to_int(setting));
}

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

void run_both(bool together, const std::function<void()>& first,
              const std::function<void()>& second) {
#ifndef RELALG_ONE_THREAD
  if (together) {
    helper_thread& other = helper();
    std::unique_lock<std::mutex> using_helper(other.use(), std::try_to_lock);
    if (using_helper.owns_lock()) {
      other.start(first);
      std::exception_ptr thrown;
      try {
        second();
      } catch (...) {
        thrown = std::current_exception();
      }
      if (const std::exception_ptr failed = other.finish()) std::rethrow_exception(failed);
      if (thrown) std::rethrow_exception(thrown);
      return;
    }
  }
#endif
  (void)together;
  first();
  second();
}

}  // namespace relalg

// Recursion as deep as memory allows on a stack of constant size: each call is a coroutine whose
// frame lives on the heap, and one loop resumes them in turn.
#pragma once

#include <cstddef>
#include <exception>
#include <utility>

#include "base/frame_stack.h"

#if __has_include(<coroutine>)
#include <coroutine>
namespace relalg::coroutines {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace relalg::coroutines
#else
// emscripten's libc++ has the coroutine types under their earlier name.
#include <experimental/coroutine>
namespace relalg::coroutines {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace relalg::coroutines
#endif

// GCC without optimisation takes the release of a frame for a mismatch with its allocation, which
// the promise's placement operator new makes: in every file that defines nested calls, so not
// popped.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace relalg {

struct nested_frame;

// The loop of finish(): the frame it resumes next, and the call that failed.
struct nested_loop {
  coroutines::coroutine_handle<> next;
  nested_frame* failed = nullptr;
};

// What every frame of a nested call knows of its place.
struct nested_frame {
  coroutines::coroutine_handle<> caller;  // resumed when this call ends; null for the outermost
  nested_frame* caller_frame = nullptr;
  coroutines::coroutine_handle<>* owner = nullptr;  // where the caller holds this frame
  nested_loop* loop = nullptr;
  std::exception_ptr failure;
};

// A call that gives a T, written as a coroutine: `co_await` on a nested call in its body is the
// call, and `co_return` gives the value. It starts when awaited, or when finish() runs it. Its
// frame is on the heap, and it resumes from the loop in finish(): however deep the calls nest,
// the machine stack holds one of them at a time.
//
// What a nested call throws cannot be caught by its callers: it ends every one of them, innermost
// first, as an exception without a handler would (their frames are destroyed, so the destructors
// of their locals run), and finish() throws it. A try block around a `co_await` never catches.
//
// A nested call is a member function of a class whose member `frame_stack& nested_frames()` gives
// the memory for its frames (nested_call a friend when that member is private).
template <class T>
class [[nodiscard]] nested_call {
 public:
  struct promise_type : nested_frame {
    T value{};

    template <class Owner, class... Parameters>
    static void* operator new(size_t bytes, Owner& owner, const Parameters&...) {
      return owner.nested_frames().take(bytes);
    }
    static void operator delete(void* frame) { frame_stack::give_back(frame); }
    template <class Owner, class... Parameters>
    static void operator delete(void* frame, Owner&, const Parameters&...) {
      frame_stack::give_back(frame);
    }

    nested_call get_return_object() {
      return nested_call(coroutines::coroutine_handle<promise_type>::from_promise(*this));
    }
    coroutines::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept { return return_to_caller{}; }
    void return_value(T given) { value = std::move(given); }
    void unhandled_exception() { failure = std::current_exception(); }
  };

  nested_call(nested_call&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}
  nested_call& operator=(nested_call&&) = delete;
  ~nested_call() {
    if (frame) frame.destroy();
  }

  // Awaiting: the loop resumes this call next, and its caller when it ends.
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(coroutines::coroutine_handle<Promise> caller) noexcept {
    nested_frame& called = promise();
    called.caller = caller;
    called.caller_frame = &caller.promise();
    called.owner = &frame;
    called.loop = caller.promise().loop;
    called.loop->next = frame;
  }
  T await_resume() { return std::move(promise().value); }

  template <class U>
  friend U finish(nested_call<U> outermost);

 private:
  // At its end a call hands the loop its caller, or its failure.
  struct return_to_caller {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coroutines::coroutine_handle<promise_type> ending) const noexcept {
      nested_frame& ended = ending.promise();
      if (ended.failure) {
        ended.loop->failed = &ended;
      } else {
        ended.loop->next = ended.caller;
      }
    }
    void await_resume() const noexcept {}
  };

  explicit nested_call(coroutines::coroutine_handle<promise_type> frame) : frame(frame) {}

  promise_type& promise() const {
    return coroutines::coroutine_handle<promise_type>::from_address(frame.address()).promise();
  }

  coroutines::coroutine_handle<> frame;
};

// A nested call whose value goes through `step` in the caller's frame when it is awaited: a step
// after the call that takes no frame of its own.
template <class T, class Step>
class [[nodiscard]] nested_then {
 public:
  nested_then(nested_call<T> called, Step step)
      : called(std::move(called)), step(std::move(step)) {}

  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(coroutines::coroutine_handle<Promise> caller) noexcept {
    called.await_suspend(caller);
  }
  auto await_resume() { return step(called.await_resume()); }

 private:
  nested_call<T> called;
  Step step;
};

// Ends the call `failed` and every call around it, innermost first, and gives what it threw.
std::exception_ptr end_failed_calls(nested_frame& failed);

// Runs `outermost` and every call it awaits, however deep, to the end: its value, or what it threw.
template <class T>
T finish(nested_call<T> outermost) {
  nested_loop loop{outermost.frame, nullptr};
  nested_frame& top = outermost.promise();
  top.owner = &outermost.frame;
  top.loop = &loop;
  while (loop.next) std::exchange(loop.next, nullptr).resume();
  if (loop.failed) std::rethrow_exception(end_failed_calls(*loop.failed));
  return outermost.await_resume();
}

}  // namespace relalg

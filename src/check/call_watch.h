// An observer of an evaluation that knows the calls under way, for the watchers of relalg-check
// that need to know which call an operator runs for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "algebra/run_observer.h"

namespace relalg {

class call_watch : public run_observer {
 public:
  void call_started(std::string_view name, std::string_view, int) override {
    calls.emplace_back(name);
  }
  void call_ended(int) override { end_call(); }
  void call_failed() override { end_call(); }

 protected:
  // True when the innermost call under way is `name`.
  bool in_call(std::string_view name) const { return innermost_call() == name; }
  // The name of the innermost call under way; "" when none is.
  std::string_view innermost_call() const {
    if (calls.empty()) return {};
    return calls.back();
  }

 private:
  void end_call() {
    if (!calls.empty()) calls.pop_back();
  }

  std::vector<std::string> calls;  // the calls under way, innermost last
};

}  // namespace relalg

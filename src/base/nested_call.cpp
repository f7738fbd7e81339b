// The end of nested calls that failed: their frames destroyed from the innermost out, in a loop.
#include "base/nested_call.h"

namespace relalg {

std::exception_ptr end_failed_calls(nested_frame& failed) {
  std::exception_ptr failure = failed.failure;
  for (nested_frame* ending = &failed; ending != nullptr;) {
    nested_frame* around = ending->caller_frame;
    std::exchange(*ending->owner, nullptr).destroy();
    ending = around;
  }
  return failure;
}

}  // namespace relalg

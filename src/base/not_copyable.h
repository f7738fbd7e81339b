// A base for classes whose objects hold what must not be shared by two copies (a file, a thread,
// a stack of frames, a reference to a run): deriving from it deletes the copy constructor and
// the copy assignment of the class.
#pragma once

namespace relalg {

class not_copyable {
 protected:
  not_copyable() = default;
  ~not_copyable() = default;

 public:
  not_copyable(const not_copyable&) = delete;
  not_copyable& operator=(const not_copyable&) = delete;
};

}  // namespace relalg

// A fresh file beside a path, to be renamed over it once complete: created under a name no file
// had (O_EXCL, so that no link is followed), removed when it is not renamed, and removed as well
// when SIGHUP, SIGINT, SIGTERM or SIGXFSZ ends the program while it exists.
#pragma once

#include <sys/types.h>

#include <string>

#include "base/not_copyable.h"

namespace relalg {

class temporary_file : not_copyable {
 public:
  // Closes and removes the file unless it was renamed.
  ~temporary_file();

  // Creates the file in the folder of `target`, with `mode` as open(2) takes it; 0, or the error
  // number. A program holds one temporary file at a time.
  int create(const std::string& target, mode_t mode);
  // The open file, for writing.
  int descriptor() const { return open_descriptor; }
  // Closes the file and renames it over its target; 0, or the error number, after which the file
  // is gone.
  int rename_over();
  // Closes and removes the file.
  void remove();

 private:
  std::string target;
  std::string name;
  int open_descriptor = -1;
};

}  // namespace relalg

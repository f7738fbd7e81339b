// The output file, replaced whole: a regular file, or a path where no file is yet, is written to a
// temporary file beside it, which is renamed over it once every byte is written, so that a run that
// fails or is stopped leaves the file as it was. Anything else (a device, a pipe, /dev/stdout, a
// link) is written in place, as is a file whose folder takes no new file.
#pragma once

#include <optional>
#include <ostream>

#include "base/descriptor_buffer.h"
#include "base/not_copyable.h"
#include "base/temporary_file.h"

namespace relalg {

class output_file : not_copyable {
 public:
  // Closes the file; a temporary file not yet renamed is removed, leaving the path as it was.
  ~output_file();

  // Opens `path` for writing. Throws std::system_error with the errno of a failure.
  void open(const char* path);
  // Where the output goes, once open.
  std::ostream& stream() { return out; }
  // Writes what is buffered, closes the file and puts it in place. Throws std::system_error with
  // the errno of the first write, close or rename that failed, after which a temporary file is
  // gone.
  void put_in_place();

 private:
  // open and put_in_place, returning 0 or the errno of the failure.
  int open_as_fits(const char* path);
  int close_and_rename();
  // Opens `path` itself, truncated, as a program writing a file usually does.
  int open_in_place(const char* path);
  // Opens a temporary file to be renamed over `path`, a file with `mode` or none (mode 0).
  int open_replacement(const char* path, mode_t mode);
  // Sends the stream to `descriptor`.
  void start(int descriptor);

  temporary_file replacement;
  int in_place = -1;  // the descriptor of a file written in place
  std::optional<descriptor_buffer> buffer;
  std::ostream out{nullptr};
};

}  // namespace relalg

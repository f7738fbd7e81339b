// Which way a path is written, chosen from what lstat(2) finds there, and the writes through one
// descriptor either way.
#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace relalg {

namespace {

// The output goes out in blocks this large, a system call each.
constexpr size_t k_block_bytes = size_t{1} << 20;

enum class way { replace_file, create_file, in_place };

// A regular file with one name is replaced, and a path where nothing is is created beside and
// renamed; a link, a file with other names (hard links, which must keep seeing it), a device, a
// pipe, a folder, a path ending in "/" or one that cannot be looked at is written in place, where
// open(2) gives the reason for any refusal.
way way_to_write(const char* path, struct stat& found) {
  const std::string_view named(path);
  if (named.empty() || named.back() == '/') return way::in_place;
  if (lstat(path, &found) != 0) return errno == ENOENT ? way::create_file : way::in_place;
  if (S_ISREG(found.st_mode) && found.st_nlink == 1) return way::replace_file;
  return way::in_place;
}

// 0 when the file at `path` could be opened for writing as it is, else the error number: a file
// that refuses to be written is not replaced either.
int writable(const char* path) {
  const int descriptor = ::open(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return errno;
  close(descriptor);
  return 0;
}

}  // namespace

output_file::~output_file() {
  if (in_place >= 0) close(in_place);
}

namespace {

void throw_if_failed(int error) {
  if (error != 0) throw std::system_error(error, std::generic_category());
}

}  // namespace

void output_file::open(const char* path) { throw_if_failed(open_as_fits(path)); }

int output_file::open_as_fits(const char* path) {
  struct stat found;
  switch (way_to_write(path, found)) {
    case way::create_file:
      return open_replacement(path, 0);
    case way::replace_file:
      if (const int error = writable(path)) return error;
      // A folder that takes no new file still lets its files be written in place.
      if (const int error = open_replacement(path, found.st_mode & 07777)) {
        return error == EACCES || error == EPERM ? open_in_place(path) : error;
      }
      return 0;
    case way::in_place:
      break;
  }
  return open_in_place(path);
}

int output_file::open_replacement(const char* path, mode_t mode) {
  if (const int error = replacement.create(path, 0666)) return error;
  if (mode != 0 && fchmod(replacement.descriptor(), mode) != 0) {
    const int error = errno;
    replacement.remove();
    return error;
  }
  start(replacement.descriptor());
  return 0;
}

int output_file::open_in_place(const char* path) {
  in_place = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (in_place < 0) return errno;
  start(in_place);
  return 0;
}

void output_file::start(int descriptor) {
  buffer.emplace(descriptor, k_block_bytes);
  out.rdbuf(&*buffer);
}

void output_file::put_in_place() { throw_if_failed(close_and_rename()); }

int output_file::close_and_rename() {
  out.flush();
  int error = buffer->error();
  if (in_place >= 0) {
    if (close(in_place) != 0 && error == 0) error = errno;
    in_place = -1;
    return error;
  }
  if (error != 0) {
    replacement.remove();
    return error;
  }
  return replacement.rename_over();
}

}  // namespace relalg

// Safe writes into the output folder.
#include "check/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace relalg {

namespace {

// Reduces names to single path components, checks a planned set of files for clashes, and writes
// each file through a temporary one beside it. Failures come back as text, with "" for success,
// and the file system is the only state the functions share. output_conflict only looks, while
// write_into replaces an existing target without asking, so a caller that wants to protect earlier
// files must check before its first write.
std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Makes the folder `path` when it is not there; "" when it is a folder now, else why not.
std::string make_folder(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return "";
  // Saved at once, because the lstat below can overwrite errno and the last message needs mkdir's
  // reason.
  const int error = errno;
  struct stat status {};
  if (error == EEXIST && lstat(path.c_str(), &status) == 0) {
    return S_ISDIR(status.st_mode) ? "" : path + ": is not a folder (a link or a file is there)";
  }
  return path + ": cannot make the folder: " + std::strerror(error);
}

// Writes all of `text` to the open file `fd`; 0, or the error.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than it was offered; dropping just those lets the loop go on with
    // the rest.
    text.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace

std::string file_name_of(std::string_view name) {
  std::string safe;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  // The added "_" also keeps "." and ".." from coming out as names: ".." becomes "_..", and an
  // empty name becomes "_".
  if (safe.empty() || safe.front() == '.') safe.insert(safe.begin(), '_');
  return safe;
}

std::string output_conflict(const std::string& folder, const std::vector<std::string>& relatives,
                            bool overwrite) {
  std::map<std::string, std::string> seen;
  for (const std::string& relative : relatives) {
    // emplace leaves the first entry in place when the lowered key is taken, so after "A.txt" the
    // name "a.txt" is not added and the message can show both spellings.
    const auto [at, added] = seen.emplace(lower_case(relative), relative);
    if (!added) {
      return folder + "/" + at->second + " and " + folder + "/" + relative +
             " would be one file: rename one of the two";
    }
  }
  if (overwrite) return "";
  for (const std::string& relative : relatives) {
    struct stat status {};
    const std::string path = folder + "/" + relative;
    if (lstat(path.c_str(), &status) == 0) {
      return path +
             ": is there already, from an earlier run: give --overwrite to replace the "
             "files, or another --out folder";
    }
  }
  return "";
}

std::string write_into(const std::string& folder, const std::string& relative,
                       std::string_view text) {
  if (std::string problem = make_folder(folder); !problem.empty()) return problem;
  std::string path = folder;
  // Each turn makes one folder: "a/b/c.txt" makes "a", then "a/b". The last piece has no slash
  // after it and is left for the file.
  for (size_t start = 0, slash; (slash = relative.find('/', start)) != std::string::npos;
       start = slash + 1) {
    path += '/';
    path += relative.substr(start, slash - start);
    if (std::string problem = make_folder(path); !problem.empty()) return problem;
  }
  const std::string target = folder + "/" + relative;
  const std::string fresh = target + ".writing-" + std::to_string(getpid());
  // O_EXCL makes open fail when anything, even a link, already has this name.
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return fresh + ": cannot write it: " + std::strerror(errno);
  int error = write_all(fd, text);
  // close can report a write error that came late, so it is checked before the rename; an earlier
  // error is kept as the first cause.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(fresh.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(fresh.c_str());
    return target + ": cannot write it: " + std::strerror(error);
  }
  return "";
}

}  // namespace relalg

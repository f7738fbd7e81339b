// The temporary file's name is ".relalg-" and random letters, in the target's folder; its removal
// on a signal goes through a name kept where the signal handler can read it.
#include "base/temporary_file.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

namespace relalg {

namespace {

constexpr int k_attempts = 100;
constexpr int k_cleaned_signals[] = {SIGHUP, SIGINT, SIGTERM, SIGXFSZ};

// The file for the signal handler to remove, when `pending` is set.
char pending_name[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

// Removes the pending file, then lets the signal end the program as it would have (the handler
// was reset to the default on entry, and the signal is held until the handler returns).
void remove_pending(int signal_number) {
  if (pending != 0) unlink(pending_name);
  raise(signal_number);
}

// The handler for each cleaned signal that is not ignored (as under nohup), set once.
void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal_number : k_cleaned_signals) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction removal {};
    removal.sa_handler = remove_pending;
    removal.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &removal, nullptr);
  }
}

// Holds the cleaned signals while it lives, so that a file is never created unrecorded.
class held_signals {
 public:
  held_signals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : k_cleaned_signals) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &before);
  }
  ~held_signals() { sigprocmask(SIG_SETMASK, &before, nullptr); }

 private:
  sigset_t before;
};

std::string random_name(std::string_view folder) {
  static constexpr char k_letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device source;
  std::string made = std::string(folder) + ".relalg-";
  for (int i = 0; i < 12; ++i) made += k_letters[source() % (sizeof k_letters - 1)];
  return made;
}

}  // namespace

temporary_file::~temporary_file() { remove(); }

int temporary_file::create(const std::string& path, mode_t mode) {
  install_handlers();
  target = path;
  const std::string_view folder(path.data(), path.rfind('/') + 1);
  for (int attempt = 0; attempt < k_attempts; ++attempt) {
    const std::string candidate = random_name(folder);
    if (candidate.size() >= sizeof pending_name) return ENAMETOOLONG;
    const held_signals held;
    std::memcpy(pending_name, candidate.c_str(), candidate.size() + 1);
    open_descriptor =
        open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (open_descriptor >= 0) {
      name = candidate;
      pending = 1;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int temporary_file::rename_over() {
  const held_signals held;
  int error = close(open_descriptor) == 0 ? 0 : errno;
  open_descriptor = -1;
  if (error == 0 && std::rename(name.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    remove();
    return error;
  }
  pending = 0;
  name.clear();
  return 0;
}

void temporary_file::remove() {
  if (open_descriptor >= 0) close(open_descriptor);
  open_descriptor = -1;
  if (name.empty()) return;
  unlink(name.c_str());
  pending = 0;
  name.clear();
}

}  // namespace relalg

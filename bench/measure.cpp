// Runs a command and prints its wall time in seconds, its peak resident memory in KiB, its exit
// status, the kernel's CPU time for it in seconds and its page faults. A small process of its own,
// so that the peak memory it reports is the command's alone: a child inherits its parent's peak at
// exec.
//
//   measure [--stdin FILE] COMMAND [ARGUMENT...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  int first = 1;
  const char* input = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--stdin") == 0) {
    input = argv[2];
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: measure [--stdin FILE] COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (input != nullptr) {
      const int descriptor = open(input, O_RDONLY);
      if (descriptor < 0 || dup2(descriptor, 0) < 0) _exit(127);
    }
    execv(argv[first], argv + first);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 2;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double system = static_cast<double>(usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
  std::printf("%.6f %ld %d %.6f %ld\n", elapsed.count(), usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), system,
              usage.ru_minflt + usage.ru_majflt);
  return 0;
}

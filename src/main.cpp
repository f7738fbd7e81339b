// The entry point: argument check, reading the input file, guarding the output file, and
// reporting the run's diagnostics on standard error.
#include "main.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "big_allocator.h"
#include "parser.h"

namespace {

// "Két paramétert kérek!" with é as the byte 0xE9, and the platform's text line end.
constexpr char k_usage[] = "K\xE9t param\xE9tert k\xE9rek!\r\n";

void report(std::string_view path, std::string_view problem, int error) {
  std::cerr << "relalg: " << path << ": " << problem << ": " << std::strerror(error) << '\n';
}

// The bytes of a file, in a block from big_allocate.
struct file_bytes {
  big_block<char> block;
  size_t size = 0;

  std::string_view text() const { return {block.get(), size}; }
};

big_block<char> allocate_bytes(size_t count) {
  return big_block<char>(static_cast<char*>(big_allocate(count)), big_release_of<char>{count});
}

// Reads the whole file at `path` into `content`; returns 0, or the errno of the failure.
int read_file(const char* path, file_bytes& content) {
  const int descriptor = open(path, O_RDONLY);
  if (descriptor < 0) return errno;
  struct stat status;
  const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  // Room beyond the file's size, so that the read that finds its end needs no more.
  size_t capacity = (regular ? static_cast<size_t>(status.st_size) : 0) + (size_t{1} << 16);
  content.block = allocate_bytes(capacity);
  int error = 0;
  for (;;) {
    if (content.size == capacity) {
      big_block<char> larger = allocate_bytes(capacity * 2);
      std::memcpy(larger.get(), content.block.get(), content.size);
      content.block = std::move(larger);
      capacity *= 2;
    }
    const ssize_t count =
        read(descriptor, content.block.get() + content.size, capacity - content.size);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = errno;
      break;
    }
    content.size += static_cast<size_t>(count);
  }
  close(descriptor);
  return error;
}

// Bounds the address space by the machine's memory, unless a lower bound is set already, so that
// a query too large for the machine fails with std::bad_alloc and a message instead of being
// killed by the system. Sanitizer builds, which reserve vast address ranges, are left alone.
void limit_memory() {
#ifndef RELALG_SANITIZE
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  struct rlimit limit;
  if (pages <= 0 || page_size <= 0 || getrlimit(RLIMIT_AS, &limit) != 0) return;
  // The evaluator's stack is reserved whole; leave room for it beside the memory itself.
  const auto bound =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(page_size) + (rlim_t{1} << 29);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= bound) return;
  limit.rlim_cur = bound;
  setrlimit(RLIMIT_AS, &limit);
#endif
}

// True when both paths name one file, through links or other spellings.
bool same_file(const char* first, const char* second) {
  struct stat first_status;
  struct stat second_status;
  return stat(first, &first_status) == 0 && stat(second, &second_status) == 0 &&
         first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
}

// The query line, or the part of a long one around `column`, and a "^" under that column.
void show_column(std::string_view query, int column) {
  constexpr size_t k_context = 70;
  const size_t at = static_cast<size_t>(column - 1);
  const size_t from = at > k_context ? at - k_context : 0;
  const size_t to = std::min(query.size(), at + k_context);
  const std::string_view cut = from > 0 ? "..." : "";
  std::string marker(cut.size(), ' ');
  for (size_t i = from; i < at && i < query.size(); ++i) marker += query[i] == '\t' ? '\t' : ' ';
  std::cerr << cut << query.substr(from, to - from) << (to < query.size() ? "..." : "") << '\n'
            << marker << "^\n";
}

int evaluate(std::string_view input, const char* input_path, const char* output_path) {
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  if (!out) {
    report(output_path, "cannot write output", errno);
    return 2;
  }
  try {
    const Parser parser(input, out, input_path);
    out.close();
    if (!out) throw std::system_error(errno, std::generic_category());
    for (const diagnostic& fault : parser.getdiagnostics()) {
      std::cerr << format_diagnostic(fault, input_path) << '\n';
      if (fault.line == 1 && fault.column > 0) show_column(parser.getexpression(), fault.column);
    }
    return parser.getdiagnostics().empty() ? 0 : 2;
  } catch (const std::system_error& failure) {
    report(output_path, "cannot write output", failure.code().value());
    return 2;
  }
}

}  // namespace

int run(int argc, const char* const argv[]) {
  if (argc != 3) {
    std::cout << k_usage;
    return 1;
  }
  limit_memory();
  try {
    file_bytes input;
    if (const int error = read_file(argv[1], input)) {
      report(argv[1], "cannot read input", error);
      return 2;
    }
    if (same_file(argv[1], argv[2])) {
      std::cerr << "relalg: " << argv[2] << ": output file is the input file " << argv[1]
                << ": refusing to overwrite it\n";
      return 2;
    }
    return evaluate(input.text(), argv[1], argv[2]);
  } catch (const std::bad_alloc&) {
    std::cerr << "relalg: " << argv[1] << ": out of memory\n";
    return 2;
  }
}

int main(int argc, char* argv[]) { return run(argc, argv); }

// The entry point: argument check, reading the input file, guarding the output file (replaced whole
// once written, see output_file.h), and reporting the run's diagnostics on standard error, with
// file names shown terminal-safe.
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#include "api/relalg.h"
#include "base/display_text.h"
#include "base/input_file.h"
#include "base/memory_limit.h"
#include "base/output_buffer.h"
#include "base/output_file.h"

using namespace relalg;

namespace {

// "Két paramétert kérek!" with é as the byte 0xE9, and the platform's text line end.
constexpr char k_usage[] = "K\xE9t param\xE9tert k\xE9rek!\r\n";

void report(std::string_view path, std::string_view problem, int error) {
  std::cerr << "relalg: " << terminal_safe(path) << ": " << problem << ": " << std::strerror(error)
            << '\n';
}

int evaluate(std::string_view input, const char* input_path, const char* output_path) {
  output_file output;
  try {
    output.open(output_path);
    const relalg::file_run run(input, output.stream(), input_path);
    output.put_in_place();
    run.print_diagnostics(std::cerr);
    // Diagnostics that could not be shown leave nowhere to say so but the status.
    return flush_error(std::cerr) == 0 ? run.status() : 2;
  } catch (const std::system_error& failure) {
    report(output_path, "cannot write output", failure.code().value());
    return 2;
  }
}

// Runs the program on its arguments and returns its exit status: 0 after a clean run, 1 with the
// usage message for any argument count other than two, 2 after any fault, which is reported on
// standard error.
int run(int argc, const char* const argv[]) {
  if (argc != 3) {
    std::cout << k_usage;
    return 1;
  }
  limit_memory();
  try {
    file_bytes input;
    try {
      read_file(argv[1], input);
    } catch (const std::system_error& failure) {
      report(argv[1], "cannot read input", failure.code().value());
      return 2;
    }
    if (same_file(argv[1], argv[2])) {
      std::cerr << "relalg: " << terminal_safe(argv[2]) << ": output file is the input file "
                << terminal_safe(argv[1]) << ": refusing to overwrite it\n";
      return 2;
    }
    return evaluate(input.text(), argv[1], argv[2]);
  } catch (const std::bad_alloc&) {
    std::cerr << "relalg: " << terminal_safe(argv[1]) << ": out of memory\n";
    return 2;
  }
}

}  // namespace

int main(int argc, char* argv[]) { return run(argc, argv); }

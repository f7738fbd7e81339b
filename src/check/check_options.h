// The command line of relalg-check.
#pragma once

#include <string>
#include <vector>

namespace relalg {

extern const char k_check_usage[];

struct check_options {
  bool help = false;
  bool json = false;
  bool warnings_fail = false;
  bool names_wrong = false;  // --names: other attribute names make an answer wrong
  double search_seconds = 2;
  std::vector<std::string> databases;  // --db files
  std::string out_folder;              // --out; "" for none
  std::string reference;
  std::vector<std::string> answers;
};

// Reads the arguments after the program name; "" when they are understood, else what is wrong.
std::string read_check_options(const std::vector<std::string>& args, check_options& options);

}  // namespace relalg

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
  bool names_wrong = false;  // --names: other attribute names or order make an answer wrong
  long search_databases = 2000;
  double time_limit = 60;                 // seconds of search for one answer
  std::vector<std::string> databases;     // --db files
  std::vector<std::string> keys;          // --key, as written: "Member(mid)"
  std::vector<std::string> foreign_keys;  // --foreign-key: "Loan(mid) references Member(mid)"
  std::string out_folder;                 // --out; "" for none
  bool overwrite = false;                 // --overwrite: an earlier run's files may be replaced
  std::string sheet;                      // --sheet; "" for one reference
  std::string reference;                  // without --sheet
  std::vector<std::string> answers;       // with --sheet, the one folder of answers
};

// Reads the arguments after the program name; "" when they are understood, else what is wrong.
std::string read_check_options(const std::vector<std::string>& args, check_options& options);

}  // namespace relalg

// Reading relalg-check's arguments.
#include "check_options.h"

#include <charconv>
#include <cmath>

namespace relalg {

const char k_check_usage[] =
    "usage: relalg-check [--json] [--db FILE]... [--search SECONDS] [--warnings-fail] [--names]\n"
    "                    [--out DIR] REFERENCE ANSWER...\n"
    "  Grades the query on line 1 of each ANSWER against the query on line 1 of REFERENCE, over\n"
    "  REFERENCE's tables, and shows a smallest database on which they differ.\n"
    "  --json            write one JSON document instead of text\n"
    "  --db FILE         also compare over the tables of FILE (same tables as REFERENCE)\n"
    "  --search SECONDS  search generated databases this long when none tells them apart\n"
    "                    (default 2)\n"
    "  --warnings-fail   an answer whose query draws a warning is wrong\n"
    "  --names           an answer with other attribute names is wrong\n"
    "  --out DIR         write DIR/NAME.counterexample.txt for each wrong answer NAME\n";

namespace {

// The seconds of --search: a number from 0 on.
bool read_seconds(const std::string& text, double& seconds) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) &&
         seconds >= 0;
}

}  // namespace

std::string read_check_options(const std::vector<std::string>& args, check_options& options) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool has_value = i + 1 < args.size();
    if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--warnings-fail") {
      options.warnings_fail = true;
    } else if (word == "--names") {
      options.names_wrong = true;
    } else if (word == "--db" || word == "--out" || word == "--search") {
      if (!has_value) return word + " needs a value";
      const std::string& value = args[++i];
      if (word == "--db") {
        options.databases.push_back(value);
      } else if (word == "--out") {
        options.out_folder = value;
      } else if (!read_seconds(value, options.search_seconds)) {
        return "--search needs a number of seconds, not \"" + value + "\"";
      }
    } else if (word.starts_with("-") && word != "-") {
      return "unknown option " + word;
    } else {
      files.push_back(word);
    }
  }
  if (options.help) return "";
  if (files.size() < 2) return "a reference file and at least one answer file are needed";
  options.reference = files.front();
  options.answers.assign(files.begin() + 1, files.end());
  return "";
}

}  // namespace relalg

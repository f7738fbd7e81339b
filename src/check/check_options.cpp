// Reading relalg-check's arguments.
#include "check/check_options.h"

#include <charconv>

#include "check/decimal_number.h"

namespace relalg {

// Turns the command line into check_options, or into a message that says what is wrong with it; an
// empty message means success. read_check_options goes through the words once: a flag sets a
// field, an option with a value takes the next word through read_value, and other words are
// gathered as files. read_files judges those only after the loop, since --sheet may come after
// them and changes what they mean. The usage text repeats limits and defaults by hand, so a change
// to an option has to be made here too.
const char k_check_usage[] =
    "usage: relalg-check [OPTION]... REFERENCE ANSWER...\n"
    "       relalg-check [OPTION]... --sheet SHEET --out DIR ANSWERS\n"
    "  Grades the query on line 1 of each ANSWER against the query on line 1 of REFERENCE, over\n"
    "  REFERENCE's tables, and shows a smallest database on which they differ. With --sheet,\n"
    "  grades every student of the folder ANSWERS (ANSWERS/STUDENT/EXERCISE.txt) on every\n"
    "  exercise of SHEET, and writes a gradebook and a feedback file per answer into DIR.\n"
    "  --json              write one JSON document instead of text\n"
    "  --db FILE           also compare over the tables of FILE (same tables as REFERENCE)\n"
    "  --key 'T(a)'        no two rows of table T have the same a (a key; may be repeated)\n"
    "  --foreign-key 'T(a) references U(b)'\n"
    "                      each a of T is the b of a row of U (may be repeated)\n"
    "  --search COUNT      generated databases to try when none given tells the queries apart\n"
    "                      (default 2000; the same files give the same verdicts on any machine)\n"
    "  --time-limit SECONDS  stop searching for one answer after this long (default 60): the\n"
    "                      answer is then undecided\n"
    "  --warnings-fail     an answer whose query draws a warning is wrong\n"
    "  --names             an answer with other attribute names, or another order, is not right\n"
    "  --out DIR           write DIR/NAME.counterexample.txt for each wrong answer NAME\n"
    "  --overwrite         replace the files an earlier run wrote into DIR\n";

namespace {

// The count of --search: a whole number from 0 to a billion.
bool read_count(const std::string& text, long& count) {
  // from_chars stops at the first character that does not fit, so `end` must reach the end of the
  // text: "20x" is refused. It takes no leading space or "+", and reports an error for an empty
  // text or a number too large for long. `count` may have been overwritten even when the answer is
  // false.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 0 &&
         count <= 1000000000;
}

// The seconds of --time-limit: a number above 0.
bool read_seconds(const std::string& text, double& seconds) {
  return read_decimal(text, seconds) && seconds > 0;
}

// Stores the value of option `word`; "" or what is wrong with it.
std::string read_value(const std::string& word, const std::string& value, check_options& options) {
  // --db, --key and --foreign-key add to a list, so each use counts; for the options that hold a
  // single value the last use wins.
  if (word == "--db") {
    options.databases.push_back(value);
  } else if (word == "--key") {
    options.keys.push_back(value);
  } else if (word == "--foreign-key") {
    options.foreign_keys.push_back(value);
  } else if (word == "--out") {
    options.out_folder = value;
  } else if (word == "--sheet") {
    options.sheet = value;
  } else if (word == "--search") {
    if (!read_count(value, options.search_databases)) {
      return "--search needs a count of databases from 0 to 1000000000, not \"" + value + "\"";
    }
  } else if (!read_seconds(value, options.time_limit)) {
    // This last branch does not test `word`: --time-limit is the only word that takes_value
    // accepts and no branch above handles.
    return "--time-limit needs a number of seconds above 0, not \"" + value + "\"";
  }
  return "";
}

// Must agree with read_value: a word added here without a branch of its own there would have its
// value read as the seconds of --time-limit.
bool takes_value(const std::string& word) {
  return word == "--db" || word == "--key" || word == "--foreign-key" || word == "--out" ||
         word == "--sheet" || word == "--search" || word == "--time-limit";
}

// Checks the files named for the form of the command line.
std::string read_files(std::vector<std::string> files, check_options& options) {
  // An empty sheet name means that --sheet was not given, and the command line is then read as a
  // reference followed by answers.
  if (!options.sheet.empty()) {
    if (files.size() != 1) return "--sheet grades one folder of answers: name it once";
    if (options.out_folder.empty()) return "--sheet needs --out DIR for the gradebook";
    // Refused rather than ignored, so that nobody takes a key or database given here to have had a
    // part in the grading.
    if (!options.databases.empty() || !options.keys.empty() || !options.foreign_keys.empty()) {
      return "with --sheet, the sheet holds the databases and keys: --db, --key and "
             "--foreign-key are not used";
    }
    options.answers = std::move(files);
    return "";
  }
  if (files.size() < 2) return "a reference file and at least one answer file are needed";
  // The order matters: of "a.txt b.txt c.txt", a.txt is the reference, and b.txt and c.txt are the
  // answers, in that order.
  options.reference = files.front();
  options.answers.assign(files.begin() + 1, files.end());
  return "";
}

}  // namespace

std::string read_check_options(const std::vector<std::string>& args, check_options& options) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--warnings-fail") {
      options.warnings_fail = true;
    } else if (word == "--names") {
      options.names_wrong = true;
    } else if (word == "--overwrite") {
      options.overwrite = true;
    } else if (takes_value(word)) {
      // Keeps args[++i] below within the arguments when the option is the last word.
      if (i + 1 >= args.size()) return word + " needs a value";
      // ++i steps over the value, so the loop does not look at it again. A value may therefore
      // begin with "-": "--out -x" names the folder "-x", and no unknown option is reported.
      if (std::string problem = read_value(word, args[++i], options); !problem.empty()) {
        return problem;
      }
    } else if (word.starts_with("-") && word != "-") {
      // A "-" on its own does not come here; it is gathered as a file name like any other word.
      return "unknown option " + word;
    } else {
      files.push_back(word);
    }
  }
  // Help needs no files, so their check is skipped. A wrong option anywhere on the line is still
  // reported first, because the loop above returns as soon as it meets one.
  if (options.help) return "";
  return read_files(std::move(files), options);
}

}  // namespace relalg

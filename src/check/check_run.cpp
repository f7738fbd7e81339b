// Reading the reference and the databases, grading the answers, reporting.
#include "check/check_run.h"

#include <filesystem>
#include <optional>

#include "base/display_text.h"
#include "check/answer_files.h"
#include "check/check_report.h"
#include "check/course_run.h"
#include "check/given_databases.h"
#include "check/grading.h"
#include "check/grading_choices.h"
#include "check/output_folder.h"

namespace relalg {

namespace {

constexpr char k_program[] = "relalg-check: ";

// The reference's query and the databases to compare over.
struct reference_setup {
  std::string file;
  std::string query;
  std::vector<given_database> databases;
  key_constraints constraints;
};

// Loads the reference and the --db files, reads the keys and checks every database against
// them; false after printing why one cannot be used.
bool set_up(const check_options& options, reference_setup& setup, std::ostream& err) {
  std::vector<loaded_database> loaded;
  std::vector<std::string> files{options.reference};
  files.insert(files.end(), options.databases.begin(), options.databases.end());
  for (const std::string& file : files) {
    std::string problem;
    std::optional<std::string> text = read_text(file, problem);
    if (!text) {
      err << k_program << terminal_safe(file) << ": " << problem << '\n';
      return false;
    }
    std::optional<loaded_database> db = load_database(std::move(*text), file, err);
    if (!db) return false;
    loaded.push_back(std::move(*db));
  }
  setup.query = std::string(loaded.front().tables->query_line());
  if (setup.query.empty()) {
    err << k_program << terminal_safe(setup.file)
        << ":1: line 1 is empty: it must hold the reference query\n";
    return false;
  }
  const check_database& model = loaded.front().rows;
  if (!read_key_options(options.keys, options.foreign_keys, model, setup.constraints, err)) {
    return false;
  }
  for (const loaded_database& db : loaded) {
    if (!usable_database(db, model, setup.constraints, err)) return false;
  }
  auto given = with_reference(loaded, setup.query, setup.file, err);
  if (!given) return false;
  setup.databases = std::move(*given);
  return true;
}

// The file of `answer`'s counterexample under the --out folder: its file name and
// ".counterexample.txt".
std::string counterexample_name(const graded_answer& answer) {
  return std::filesystem::path(answer.file).filename().string() + ".counterexample.txt";
}

// True when `path` is the file of one of the inputs of `options`.
bool is_an_input(const std::filesystem::path& path, const check_options& options) {
  std::vector<std::string> inputs{options.reference};
  inputs.insert(inputs.end(), options.databases.begin(), options.databases.end());
  inputs.insert(inputs.end(), options.answers.begin(), options.answers.end());
  std::error_code failure;
  for (const std::string& input : inputs) {
    if (std::filesystem::equivalent(path, input, failure)) return true;
  }
  return false;
}

// Why the counterexample files cannot be written: two answers of one file name, or an input
// where one would go; "" when they can.
std::string counterexample_conflict(const check_options& options,
                                    const std::vector<graded_answer>& graded) {
  std::vector<std::string> names;
  for (const graded_answer& answer : graded) {
    if (!answer.difference) continue;
    names.push_back(counterexample_name(answer));
    const std::filesystem::path path = std::filesystem::path(options.out_folder) / names.back();
    if (is_an_input(path, options)) {
      return path.string() + " is an input file: choose another --out folder";
    }
  }
  return output_conflict(options.out_folder, names, true);
}

// Writes the counterexample of each wrong answer into the --out folder, and removes the one an
// earlier run left for an answer that has none now, saying so; false after printing why a file
// could not be written.
bool write_counterexamples(const check_options& options, const std::vector<graded_answer>& graded,
                           std::ostream& err) {
  const std::string& folder = options.out_folder;
  if (const std::string conflict = counterexample_conflict(options, graded); !conflict.empty()) {
    err << k_program << terminal_safe(conflict) << '\n';
    return false;
  }
  for (const graded_answer& answer : graded) {
    const std::filesystem::path path = std::filesystem::path(folder) / counterexample_name(answer);
    std::error_code failure;
    if (!answer.difference) {
      if (!is_an_input(path, options) && std::filesystem::remove(path, failure)) {
        err << k_program << terminal_safe(path.string())
            << ": removed, from an earlier run: " << terminal_safe(answer.file)
            << " has no counterexample now\n";
      }
      continue;
    }
    const std::string problem =
        write_into(folder, counterexample_name(answer), counterexample_file(answer));
    if (!problem.empty()) {
      err << k_program << terminal_safe(problem) << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace

int run_check(const check_options& options, std::ostream& out, std::ostream& err) {
  if (!options.sheet.empty()) return run_course(options, out, err);
  reference_setup setup{options.reference, "", {}, {}};
  if (!set_up(options, setup, err)) return 2;
  const grading_options grading = grading_of(options, setup.constraints);
  std::vector<graded_answer> graded;
  bool all_right = true;
  for (const std::string& file : options.answers) {
    graded_answer& answer =
        graded.emplace_back(grade_file(file, setup.databases, setup.query, grading));
    print_answer_diagnostics(answer, err);
    all_right = all_right && counts_as_right(answer, options);
  }
  if (options.json) {
    write_json_report(out, setup.file, setup.query, graded);
  } else {
    write_text_report(out, graded);
  }
  if (!options.out_folder.empty() && !write_counterexamples(options, graded, err)) {
    return 2;
  }
  return all_right ? 0 : 1;
}

}  // namespace relalg

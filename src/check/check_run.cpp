// Reading the reference and the databases, grading the answers, reporting.
#include "check_run.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "check_report.h"
#include "grading.h"
#include "input_file.h"

namespace relalg {

namespace {

constexpr char k_program[] = "relalg-check: ";

// The text of the file at `path`; nothing, with the reason in `problem`, when it cannot be read.
std::optional<std::string> read_text(const std::string& path, std::string& problem) {
  file_bytes bytes;
  if (const int error = read_file(path.c_str(), bytes)) {
    problem = std::string("cannot read it: ") + std::strerror(error);
    return std::nullopt;
  }
  return std::string(bytes.text());
}

// The first line of `text`, without its line end.
std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The reference's query and the databases to compare over.
struct reference_setup {
  std::string file;
  std::string query;
  std::vector<given_database> databases;
};

// Adds the database of `file`, with the reference's result over it; the first is the
// reference's own file, which gives the query. False after printing why it cannot be used.
bool add_database(const std::string& file, reference_setup& setup, std::ostream& err) {
  std::string problem;
  const std::optional<std::string> text = read_text(file, problem);
  if (!text) {
    err << k_program << file << ": " << problem << '\n';
    return false;
  }
  auto tables = std::make_unique<loaded_tables>(*text, file);
  if (tables->load_diagnostics().has_errors()) {
    loaded_tables::print_diagnostics(err, tables->load_diagnostics(), file, tables->query_line());
    return false;
  }
  if (setup.databases.empty()) setup.query = std::string(tables->query_line());
  if (setup.query.empty()) {
    err << k_program << file << ": line 1 is empty: it must hold the reference query\n";
    return false;
  }
  check_database rows = read_database(*tables, file);
  const std::string mismatch =
      setup.databases.empty() ? "" : schema_mismatch(setup.databases.front().rows, rows);
  if (!mismatch.empty()) {
    err << k_program << file << ": its tables do not match the reference's: " << mismatch << '\n';
    return false;
  }
  query_result result = tables->evaluate(setup.query);
  if (!result.ok) {
    loaded_tables::print_diagnostics(err, result.diagnostics, setup.file, setup.query);
    err << k_program << setup.file << ": the reference query fails on " << file << '\n';
    return false;
  }
  setup.databases.push_back({std::move(rows), std::move(tables), std::move(result)});
  return true;
}

graded_answer grade_file(const std::string& file, reference_setup& setup,
                         const grading_options& grading) {
  std::string problem;
  const std::optional<std::string> text = read_text(file, problem);
  if (!text) return ungraded(file, problem);
  std::string query = first_line(*text);
  if (query.empty()) return ungraded(file, "line 1 is empty: it must hold the answer's query");
  return grade(setup.databases, setup.query, file, std::move(query), grading);
}

// Writes the counterexample of each wrong answer into the --out folder; false after printing
// why one could not be written.
bool write_counterexamples(const std::string& folder, const std::vector<graded_answer>& graded,
                           std::ostream& err) {
  namespace fs = std::filesystem;
  std::error_code failure;
  fs::create_directories(folder, failure);
  for (const graded_answer& answer : graded) {
    if (!answer.difference) continue;
    const fs::path path =
        fs::path(folder) / (fs::path(answer.file).filename().string() + ".counterexample.txt");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << counterexample_file(answer);
    file.close();
    if (!file) {
      err << k_program << path.string() << ": cannot write the counterexample\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int run_check(const check_options& options, std::ostream& out, std::ostream& err) {
  reference_setup setup{options.reference, "", {}};
  if (!add_database(options.reference, setup, err)) return 2;
  for (const std::string& file : options.databases) {
    if (!add_database(file, setup, err)) return 2;
  }
  grading_options grading;
  grading.search.seconds = options.search_seconds;
  grading.warnings_fail = options.warnings_fail;
  std::vector<graded_answer> graded;
  bool all_right = true;
  for (const std::string& file : options.answers) {
    graded_answer& answer = graded.emplace_back(grade_file(file, setup, grading));
    if (answer.kind == verdict::error && answer.query.empty()) {
      err << k_program << answer.file << ": " << answer.reason << '\n';
    } else {
      loaded_tables::print_diagnostics(err, answer.diagnostics, answer.file, answer.query);
    }
    all_right = all_right && (answer.kind == verdict::right ||
                              (answer.kind == verdict::names && !options.names_wrong));
  }
  if (options.json) {
    write_json_report(out, setup.file, setup.query, graded);
  } else {
    write_text_report(out, graded);
  }
  if (!options.out_folder.empty() && !write_counterexamples(options.out_folder, graded, err)) {
    return 2;
  }
  return all_right ? 0 : 1;
}

}  // namespace relalg

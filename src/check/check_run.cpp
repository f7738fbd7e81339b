// Reading the reference and the databases, grading the answers, reporting.
#include "check_run.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "check_report.h"
#include "grading.h"
#include "input_file.h"

namespace relalg {

namespace {

constexpr char k_program[] = "relalg-check: ";

// The text of the file at `path`; "" with the reason in `problem` when it cannot be read.
std::string read_text(const std::string& path, std::string& problem) {
  file_bytes bytes;
  if (const int error = read_file(path.c_str(), bytes)) {
    problem = std::string("cannot read it: ") + std::strerror(error);
    return "";
  }
  return std::string(bytes.text());
}

// The first line of `text`, without its line end.
std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The reference's query and the databases to compare over: the reference's tables, then those
// of each --db file. False after printing why they cannot be used.
bool read_databases(const check_options& options, std::string& reference,
                    std::vector<check_database>& databases, std::ostream& err) {
  std::vector<std::string> files = {options.reference};
  files.insert(files.end(), options.databases.begin(), options.databases.end());
  for (const std::string& file : files) {
    std::string problem;
    const std::string text = read_text(file, problem);
    if (!problem.empty()) {
      err << k_program << file << ": " << problem << '\n';
      return false;
    }
    const loaded_tables tables(text, file);
    if (tables.load_diagnostics().has_errors()) {
      loaded_tables::print_diagnostics(err, tables.load_diagnostics(), file, tables.query_line());
      return false;
    }
    if (databases.empty()) reference = std::string(tables.query_line());
    databases.push_back(read_database(tables, file));
    const std::string mismatch = schema_mismatch(databases.front(), databases.back());
    if (!mismatch.empty()) {
      err << k_program << file << ": its tables do not match the reference's: " << mismatch << '\n';
      return false;
    }
  }
  if (!reference.empty()) return true;
  err << k_program << options.reference << ": line 1 is empty: it must hold the reference query\n";
  return false;
}

// True when the reference's query evaluates without error over every database; else prints its
// diagnostics.
bool reference_runs(const std::string& reference, const std::vector<check_database>& databases,
                    const std::string& file, std::ostream& err) {
  for (const check_database& db : databases) {
    loaded_tables tables(input_text(db, ""), db.source);
    const query_result result = tables.evaluate(reference);
    if (!result.ok) {
      loaded_tables::print_diagnostics(err, result.diagnostics, file, reference);
      err << k_program << file << ": the reference query fails on " << db.source << '\n';
      return false;
    }
  }
  return true;
}

graded_answer grade_file(const std::string& file, const std::string& reference,
                         const std::vector<check_database>& databases,
                         const grading_options& grading) {
  std::string problem;
  const std::string text = read_text(file, problem);
  if (!problem.empty()) return ungraded(file, problem);
  std::string query = first_line(text);
  if (query.empty()) return ungraded(file, "line 1 is empty: it must hold the answer's query");
  return grade(databases, reference, file, std::move(query), grading);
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
  std::string reference;
  std::vector<check_database> databases;
  if (!read_databases(options, reference, databases, err) ||
      !reference_runs(reference, databases, options.reference, err)) {
    return 2;
  }
  grading_options grading;
  grading.search.seconds = options.search_seconds;
  grading.warnings_fail = options.warnings_fail;
  std::vector<graded_answer> graded;
  bool all_right = true;
  for (const std::string& file : options.answers) {
    graded_answer& answer = graded.emplace_back(grade_file(file, reference, databases, grading));
    if (answer.kind == verdict::error && answer.query.empty()) {
      err << k_program << answer.file << ": " << answer.reason << '\n';
    } else {
      loaded_tables::print_diagnostics(err, answer.diagnostics, answer.file, answer.query);
    }
    all_right = all_right && (answer.kind == verdict::right ||
                              (answer.kind == verdict::names && !options.names_wrong));
  }
  if (options.json) {
    write_json_report(out, options.reference, reference, graded);
  } else {
    write_text_report(out, graded);
  }
  if (!options.out_folder.empty() && !write_counterexamples(options.out_folder, graded, err)) {
    return 2;
  }
  return all_right ? 0 : 1;
}

}  // namespace relalg

// Loading and checking the databases given to relalg-check.
#include "check/given_databases.h"

#include "base/display_text.h"
#include "base/text.h"
#include "check/work_meter.h"

namespace relalg {

namespace {

// Prepares the databases for a comparison and prints on `err` what makes one unusable.
// load_database parses the text and keeps it beside the rows and tables, because usable_database
// later needs it to find the line of a bad row. read_key_options fills the constraints that
// usable_database checks, and with_reference then runs the reference query over each database.
// Text that has lines put before those of its file carries a line_offset, which is subtracted
// wherever a line is printed.
constexpr char k_program[] = "relalg-check: ";
constexpr char k_program_name[] = "relalg-check";

// Prints the diagnostics of `log` about the lines of `file`, read from line `line_offset` + 1 on.
void print_line_diagnostics(const diagnostic_log& log, const std::string& file,
                            std::string_view query, int line_offset, std::ostream& err) {
  if (line_offset == 0) {
    return loaded_tables::print_diagnostics(err, log, file, query, k_program_name);
  }
  for (diagnostic fault : log.all()) {
    fault.line -= line_offset;
    err << terminal_safe(terminal_diagnostic(fault, file, query, k_program_name)) << '\n';
  }
  // Summaries are printed as they are, without shifting a line.
  for (const diagnostic& summary : log.summaries()) {
    err << terminal_safe(format_diagnostic(summary, file, query, k_program_name)) << '\n';
  }
}

}  // namespace

std::optional<loaded_database> load_database(std::string text, const std::string& file,
                                             std::ostream& err, int line_offset) {
  // The text is passed without a move because it is still needed for the result, where it is moved
  // at the end.
  auto tables = std::make_shared<loaded_tables>(text, file);
  // Comes before the error test, so warnings are printed for a database that loads too.
  print_line_diagnostics(tables->load_diagnostics(), file, tables->query_line(), line_offset, err);
  if (tables->load_diagnostics().has_errors()) return std::nullopt;
  check_database rows = read_database(*tables, file);
  return loaded_database{std::move(rows), std::move(tables), std::move(text), file, line_offset};
}

// An empty string from add_key or add_foreign_key means success. Reading stops at the first
// problem, and `constraints` then still holds the keys added before it, so the caller should not
// use it after false.
bool read_key_options(const std::vector<std::string>& keys,
                      const std::vector<std::string>& foreign_keys, const check_database& db,
                      key_constraints& constraints, std::ostream& err) {
  for (const std::string& key : keys) {
    if (const std::string problem = add_key(key, db, constraints); !problem.empty()) {
      err << k_program << "--key " << terminal_safe(quoted(key)) << ": " << terminal_safe(problem)
          << '\n';
      return false;
    }
  }
  for (const std::string& key : foreign_keys) {
    if (const std::string problem = add_foreign_key(key, db, constraints); !problem.empty()) {
      err << k_program << "--foreign-key " << terminal_safe(quoted(key)) << ": "
          << terminal_safe(problem) << '\n';
      return false;
    }
  }
  return true;
}

bool usable_database(const loaded_database& db, const check_database& model,
                     const key_constraints& constraints, std::ostream& err) {
  const std::string& file = db.file;
  // The tables are matched first; the keys are checked only on a database whose tables agree with
  // the model's.
  if (const std::string mismatch = schema_mismatch(model, db.rows); !mismatch.empty()) {
    err << k_program << terminal_safe(file)
        << ": its tables do not match the reference's: " << terminal_safe(mismatch) << '\n';
    return false;
  }
  const std::optional<key_violation> broken = first_violation(db.rows, constraints);
  if (!broken) return true;
  err << k_program << terminal_safe(file);
  if (const int line = line_of_row(db.text, db.rows, broken->row); line > 0) {
    err << ':' << line - db.line_offset;
  }
  err << ": " << terminal_safe(broken->reason)
      << ": the database breaks a declared key; change the row or the key\n";
  return false;
}

given_database reference_over(const loaded_database& db, const std::string& reference) {
  // A new meter for each call, so the work is that of this one database. It is read after evaluate
  // has run.
  work_meter meter;
  query_result result = db.tables->evaluate(reference, &meter);
  // The rows are copied, while the tables are shared with `db`. A failed result is returned as
  // well, so callers must test `ok`.
  return {db.rows, db.tables, std::move(result), meter.rows()};
}

// Keeps the order of `databases` and gives an empty list, not nothing, when there are none. The
// first failure drops the results gathered so far.
std::optional<std::vector<given_database>> with_reference(
    const std::vector<loaded_database>& databases, const std::string& reference,
    const std::string& reference_file, std::ostream& err) {
  std::vector<given_database> given;
  for (const loaded_database& db : databases) {
    given.push_back(reference_over(db, reference));
    // Refers into `given`, so it holds only until the next push_back.
    const query_result& result = given.back().reference_result;
    if (!result.ok) {
      loaded_tables::print_diagnostics(err, result.diagnostics, reference_file, reference,
                                       k_program_name);
      err << k_program << terminal_safe(reference_file) << ": the reference query fails on "
          << terminal_safe(db.rows.source) << '\n';
      return std::nullopt;
    }
  }
  return given;
}

}  // namespace relalg

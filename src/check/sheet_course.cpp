// Reading a sheet, loading its databases and keys, and evaluating its reference queries.
#include "check/sheet_course.h"

#include "base/display_text.h"

namespace relalg {

namespace {

// Turns a sheet's text into a course in stages, stopping at the first stage that fails after
// printing why. prepare_course reads the sheet, loads its databases, reads the keys over the first
// one's tables, checks the databases against both, and last evaluates each exercise's query over
// them. Later stages use what earlier ones put in `ready`, which stays partly filled after a
// failure.
constexpr char k_program[] = "relalg-check: ";

// Prints `message` about line `line` of `file`.
void complain(std::ostream& err, const std::string& file, int line, const std::string& message) {
  err << k_program << terminal_safe(file) << ':' << line << ": " << terminal_safe(message) << '\n';
}

// Reads the keys of the sheet over the tables of `model`; false after printing a fault.
bool read_keys(const std::string& file, const exercise_sheet& sheet, const check_database& model,
               key_constraints& constraints, std::ostream& err) {
  for (const sheet_key& key : sheet.keys) {
    const std::string problem = key.foreign ? add_foreign_key(key.text, model, constraints)
                                            : add_key(key.text, model, constraints);
    if (!problem.empty()) {
      complain(err, file, key.line,
               (key.foreign ? "foreign key " : "key ") + key.text + ": " + problem);
      return false;
    }
  }
  return true;
}

// The reference's result of `exercise` over each database; false after printing why its query
// fails on one.
bool add_references(const std::string& file, const sheet_exercise& exercise,
                    const std::vector<loaded_database>& loaded, course& ready, std::ostream& err) {
  // Each exercise gets its own list, so given[e][d] is exercise e over database d, both in the
  // sheet's order.
  std::vector<given_database>& given = ready.given.emplace_back();
  for (const loaded_database& db : loaded) {
    given.push_back(reference_over(db, exercise.query));
    // This refers into `given`, so it holds only until the next push_back, which may move the
    // elements.
    const query_result& result = given.back().reference_result;
    if (!result.ok) {
      complain(err, file, exercise.query_line,
               "the query of exercise " + exercise.name + " fails on " + db.rows.source +
                   "; its messages follow, with columns counted in the query");
      for (const diagnostic& fault : result.diagnostics.all()) {
        if (fault.is_warning) continue;
        err << "  " << terminal_safe(fault.message) << '\n';
        // A fault without a positive column has no place in the query to show.
        if (fault.column > 0) err << query_context(exercise.query, fault.column);
      }
      return false;
    }
  }
  return true;
}

}  // namespace

bool prepare_course(std::string_view text, const std::string& file, course& ready,
                    std::ostream& err) {
  const std::vector<diagnostic> faults = read_sheet(text, ready.sheet);
  for (const diagnostic& fault : faults) complain(err, file, fault.line, fault.message);
  if (!faults.empty()) return false;
  std::vector<loaded_database> loaded;
  for (const sheet_database& db : ready.sheet.databases) {
    std::optional<loaded_database> tables = load_database(db.input, file, err, k_sheet_line_offset);
    if (!tables) return false;
    // Only the first database can take the file's name as its source: named "1" with none loaded
    // yet, it does, while a second one named "2" becomes "database 2".
    const bool unnamed = db.name == std::to_string(loaded.size() + 1);
    tables->rows.source = unnamed && loaded.empty() ? file : "database " + db.name;
    // The rows are copied here, before the next line moves `tables` away.
    ready.databases.push_back(tables->rows);
    loaded.push_back(std::move(*tables));
  }
  // The first database sets the tables that keys are read over and the others are held to;
  // `loaded` must not be empty here.
  const check_database& model = loaded.front().rows;
  if (!read_keys(file, ready.sheet, model, ready.constraints, err)) return false;
  // The loop includes the model itself, since its rows too must keep the keys.
  for (const loaded_database& db : loaded) {
    if (!usable_database(db, model, ready.constraints, err)) return false;
  }
  for (const sheet_exercise& exercise : ready.sheet.exercises) {
    if (!add_references(file, exercise, loaded, ready, err)) return false;
  }
  return true;
}

}  // namespace relalg

// The library's interface over the run driver, the input reader and the evaluator.
#include "relalg.h"

#include "input_reader.h"
#include "parser.h"
#include "query_run.h"
#include "run_report.h"

namespace relalg {

file_run::file_run(std::string_view input, std::ostream& out, std::string input_name,
                   run_observer* observer)
    : name(std::move(input_name)), run(std::make_unique<Parser>(input, out, name, observer)) {}

file_run::~file_run() = default;

int file_run::status() const { return run->getdiagnostics().has_errors() ? 2 : 0; }

const diagnostic_log& file_run::diagnostics() const { return run->getdiagnostics(); }

std::string_view file_run::query() const { return run->getexpression(); }

const table* file_run::result() const { return run->getresulttable(); }

void file_run::print_diagnostics(std::ostream& err) const {
  relalg::print_diagnostics(err, run->getdiagnostics(), name, run->getexpression());
}

loaded_tables::loaded_tables(std::string_view input, std::string input_name)
    : text(input),
      name(std::move(input_name)),
      tables(std::make_unique<Database>()),
      reader(std::make_unique<input_reader>(*tables, load_log)) {
  reader->read(text);
}

loaded_tables::~loaded_tables() = default;

std::string_view loaded_tables::query_line() const { return reader->query(); }

int loaded_tables::table_count() const { return tables->getnumoftables(); }

const table& loaded_tables::input_table(int index) const { return *tables->gettable(index); }

query_result loaded_tables::evaluate(std::string_view query, run_observer* observer) {
  const int inputs = tables->getnumoftables();
  query_result outcome;
  tables->set_observer(observer);
  {
    evaluator query_evaluator(*tables, query, outcome.diagnostics, reader->notes());
    if (const table* result = evaluate_logged(query_evaluator, outcome.diagnostics)) {
      outcome.ok = true;
      outcome.attribute_names = result->getattrnames();
      outcome.attribute_types = result->getattrtypes();
      row_texts row;
      for (int r = 0; r < result->getnumofrows(); ++r) {
        row.clear();
        result->getline(r, row);
        outcome.rows.emplace_back(row.values().begin(), row.values().end());
      }
      outcome.printed = result->gettabledata();
    }
  }
  tables->set_observer(nullptr);
  tables->truncate(inputs);
  return outcome;
}

void loaded_tables::print_diagnostics(std::ostream& err, const diagnostic_log& diagnostics,
                                      std::string_view file, std::string_view query) {
  relalg::print_diagnostics(err, diagnostics, file, query);
}

}  // namespace relalg

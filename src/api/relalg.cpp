// The library's interface over the run driver, the input reader and the evaluator.
#include "api/relalg.h"

#include "relation/table_printer.h"
#include "run/input_reader.h"
#include "run/parser.h"
#include "run/query_run.h"
#include "run/run_report.h"

namespace relalg {

// Runs queries in two ways and holds their results as text. file_run hands the whole input to one
// Parser at construction, and its other methods only read what that run left behind. loaded_tables
// instead keeps a Database and its reader alive, so that each evaluate call adds derived tables
// after the input tables and removes them again. Before that removal, the result's rows are copied
// into a query_result, one string with row offsets, from which row and values cut their pieces.
file_run::file_run(std::string_view input, std::ostream& out, std::string input_name,
                   run_observer* observer)
    : name(std::move(input_name)), run(std::make_unique<Parser>(input, out, name, observer)) {}

// Defined here because the header only forward-declares Parser, and unique_ptr needs the complete
// type to delete it.
file_run::~file_run() = default;

// Warnings alone leave the status at 0.
int file_run::status() const { return run->getdiagnostics().has_errors() ? 2 : 0; }

const diagnostic_log& file_run::diagnostics() const { return run->getdiagnostics(); }

std::string_view file_run::query() const { return run->getexpression(); }

const table* file_run::result() const { return run->getresulttable(); }

void file_run::print_diagnostics(std::ostream& err) const {
  relalg::print_diagnostics(err, run->getdiagnostics(), name, run->getexpression());
}

// The row ends one byte before the next row's start, or before the end of the text for the last
// row, which drops the line end. With "a,b\nc,d\n" the starts are 0 and 4, and row 1 has length 8
// - 1 - 4 = 3.
std::string_view query_result::row(size_t row) const {
  const size_t end = row + 1 < row_starts.size() ? row_starts[row + 1] : row_text.size();
  return std::string_view(row_text).substr(row_starts[row], end - 1 - row_starts[row]);
}

std::vector<std::string> query_result::values(size_t row) const {
  const std::string_view line = this->row(row);
  std::vector<std::string> texts;
  const auto ends = comma_value_ends.find(row);
  size_t start = 0;
  // Counting columns rather than commas keeps an empty last value: "a," with two attributes gives
  // "a" and "".
  for (size_t column = 0; column < attribute_types.size(); ++column) {
    // Recorded ends are offsets into row_text, so the row's start is subtracted to index into
    // `line`.
    const size_t end = ends != comma_value_ends.end()
                           ? ends->second[column] - row_starts[row]
                           : std::min(line.find(',', start), line.size());
    texts.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  return texts;
}

void query_result::add_row(const std::vector<std::string_view>& values) {
  row_starts.push_back(row_text.size());
  std::vector<size_t> ends;
  bool comma_first = false;
  for (size_t column = 0; column < values.size(); ++column) {
    if (column > 0) row_text += ',';
    row_text += values[column];
    // Taken before the next comma is added: ",x" and "y" in a first row are stored as ",x,y" with
    // ends 2 and 4.
    ends.push_back(row_text.size());
    comma_first = comma_first || values[column].starts_with(',');
  }
  if (comma_first) comma_value_ends.emplace(row_starts.size() - 1, std::move(ends));
  row_text += '\n';
}

namespace {

// Calls each(values) with the value texts of each row of `t`, in row order.
template <class Each>
void for_each_row(const table& t, Each&& each) {
  row_texts row;
  std::vector<std::string_view> values;
  for (int r = 0; r < t.getnumofrows(); ++r) {
    row.clear();
    t.getline(r, row);
    // Both buffers are reused for the next row, so `each` must not keep the views.
    values.assign(row.values().begin(), row.values().end());
    each(values);
  }
}

// Adds the rows of `t` to `result`, its text sized once so that a large result is held once.
void take_rows(const table& t, query_result& result) {
  size_t bytes = 0;
  for_each_row(t, [&](const std::vector<std::string_view>& values) {
    // The extra byte is the comma or line end after each value: "ab" and "c" take 3 + 2 = 5 bytes,
    // as in "ab,c\n".
    for (std::string_view value : values) bytes += value.size() + 1;
  });
  result.row_text.reserve(bytes);
  result.row_starts.reserve(static_cast<size_t>(t.getnumofrows()));
  for_each_row(t, [&](const std::vector<std::string_view>& values) { result.add_row(values); });
}

}  // namespace

loaded_tables::loaded_tables(std::string_view input, std::string input_name)
    : text(input),
      name(std::move(input_name)),
      tables(std::make_unique<Database>()),
      reader(std::make_unique<input_reader>(*tables, load_log)) {
  // Reads the member copy, not `input`, because the tables go on referring to the text after the
  // constructor returns.
  reader->read(text);
}

loaded_tables::~loaded_tables() = default;

std::string_view loaded_tables::query_line() const { return reader->query(); }

int loaded_tables::table_count() const { return tables->getnumoftables(); }

const table& loaded_tables::input_table(int index) const { return *tables->gettable(index); }

query_result loaded_tables::evaluate(std::string_view query, run_observer* observer) {
  // The tables the query derives go, and the observer with them, however the evaluation ends:
  // an observer may end it by throwing.
  struct derived_tables_go {
    Database& tables;
    // Counted before the evaluation, so truncating to it drops only derived tables.
    const int inputs;
    ~derived_tables_go() {
      tables.set_observer(nullptr);
      tables.truncate(inputs);
    }
  } cleanup{*tables, tables->getnumoftables()};
  query_result outcome;
  tables->set_observer(observer);
  {
    // The inner scope ends the evaluator before `cleanup` removes the tables it worked on.
    evaluator query_evaluator(*tables, query, outcome.diagnostics, reader->notes());
    // A null result leaves `ok` false and the header and rows empty; the diagnostics are still
    // returned.
    if (const table* result = evaluate_logged(query_evaluator, outcome.diagnostics)) {
      outcome.ok = true;
      outcome.attribute_names = result->getattrnames();
      outcome.attribute_types = result->getattrtypes();
      print_header(*result, outcome.header);
      take_rows(*result, outcome);
    }
  }
  return outcome;
}

void loaded_tables::print_diagnostics(std::ostream& err, const diagnostic_log& diagnostics,
                                      std::string_view file, std::string_view query,
                                      std::string_view program) {
  // Qualified because the member of the same name hides the free function.
  relalg::print_diagnostics(err, diagnostics, file, query, program);
}

}  // namespace relalg

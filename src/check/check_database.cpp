// Databases as value texts, and back to input files.
#include "check/check_database.h"

#include <algorithm>
#include <set>

#include "base/number.h"
#include "relation/header_syntax.h"
#include "relation/table_printer.h"

namespace relalg {

// Holds a database as value texts and numbers its rows in one run over all tables, so that a plain
// list of numbers can stand for a smaller database. read_database fills it from loaded tables, and
// input_text writes it, or a choice of its rows, as an input file again. locate turns a row number
// into a table and a place within it; only, input_text and line_of_row depend on it. What
// input_text writes must read back as the same values, which is why header_line and
// append_data_line keep to the reader's syntax.
int check_database::row_count() const {
  int count = 0;
  for (const check_table& t : tables) count += static_cast<int>(t.rows.size());
  return count;
}

std::pair<int, int> check_database::locate(int row) const {
  int table = 0;
  // Each table passed takes its size off `row`: with tables of 3 and 2 rows, row 4 becomes row 1
  // of table 1. Empty tables are stepped over. `row` must be from 0 to row_count() - 1, since the
  // loop ends only inside a table.
  while (row >= static_cast<int>(tables[table].rows.size())) {
    row -= static_cast<int>(tables[table].rows.size());
    ++table;
  }
  return {table, row};
}

row_choice check_database::all_rows() const {
  row_choice all(static_cast<size_t>(row_count()));
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  return all;
}

check_database check_database::only(const row_choice& choice) const {
  check_database part{source, {}};
  // Every table is copied with its header, even when none of its rows is chosen, so that the table
  // numbers locate gives for this database also fit `part`.
  for (const check_table& t : tables) {
    part.tables.push_back({t.name, t.attribute_names, t.attribute_types, {}});
  }
  for (int row : choice) {
    const auto [table, within] = locate(row);
    part.tables[table].rows.push_back(tables[table].rows[within]);
  }
  return part;
}

check_database read_database(const loaded_tables& tables, std::string source) {
  check_database db{std::move(source), {}};
  int_digits digits;
  for (int i = 0; i < tables.table_count(); ++i) {
    const table& input = tables.input_table(i);
    check_table& t = db.tables.emplace_back(
        check_table{input.getname(), input.getattrnames(), input.getattrtypes(), {}});
    std::set<std::vector<std::string>> seen;
    for (int row = 0; row < input.getnumofrows(); ++row) {
      std::vector<std::string> values;
      for (int column = 0; column < input.getnumofcols(); ++column) {
        values.emplace_back(input.getvalue(row, column, digits));
      }
      // insert copies `values` into the set before they are moved into the table, and `second` is
      // false for a row seen before. Rows 1, 2, 1 are kept as 1, 2, in order of first appearance.
      if (seen.insert(values).second) t.rows.push_back(std::move(values));
    }
  }
  return db;
}

std::string header_line(const check_table& t) {
  std::string line = t.name + "(";
  for (size_t i = 0; i < t.attribute_names.size(); ++i) {
    if (i > 0) line += ", ";
    print_attribute(t.attribute_names[i], t.attribute_types[i], line);
  }
  return line + ")";
}

namespace {

// A row as a data line that reads back as the same values. A row of one empty value is written as
// a space: an empty line would end the table. An empty first value gets a space before its comma,
// which would otherwise belong to the value after it; a last value that ends in a carriage return
// gets a CR LF line end, of which the reader drops only the CR it adds.
void append_data_line(const std::vector<std::string>& row, std::string& out) {
  // `out` already holds the lines before this one, so a row that wrote nothing is known by the
  // size not having grown.
  const size_t start = out.size();
  if (row.size() > 1 && row.front().empty()) out += ' ';
  for (size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += ", ";
    out += row[i];
  }
  if (out.size() == start) out += ' ';
  // back() needs a text that is not empty, which the line above ensures. A last value "a\r" is
  // written as "a\r\r\n".
  if (out.back() == '\r') out += '\r';
  out += '\n';
}

}  // namespace

std::string input_text(const check_database& db, std::string_view query, const row_choice* choice) {
  std::vector<std::vector<int>> chosen(db.tables.size());
  // The choice may mix tables in any order, while the file lists rows under their header, so they
  // are sorted into tables first. Within a table they keep the order of the choice.
  for (int row : choice != nullptr ? *choice : db.all_rows()) {
    const auto [table, within] = db.locate(row);
    chosen[table].push_back(within);
  }
  std::string text(query);
  text += '\n';
  for (size_t t = 0; t < db.tables.size(); ++t) {
    // The leading '\n' makes the blank line that marks the next line as a header. A table with no
    // chosen rows still gets its header, which keeps the schema whole.
    text += '\n' + header_line(db.tables[t]) + '\n';
    for (int row : chosen[t]) append_data_line(db.tables[t].rows[row], text);
  }
  return text;
}

std::string stored_as(std::string_view text, const std::string& type) {
  if (type == k_int_type) return std::to_string(text_to_int(text));
  const int32_t width = text_to_int(type);
  // Width 3 cuts "abcd" to "abc" and leaves "ab" alone. The sign is tested before the cast, as a
  // negative width would turn into a huge size_t.
  return std::string(width >= 0 && static_cast<size_t>(width) < text.size() ? text.substr(0, width)
                                                                            : text);
}

int line_of_row(std::string_view input, const check_database& db, int row) {
  const auto [table, within] = db.locate(row);
  const check_table& wanted = db.tables[table];
  // Starts at -1 so that the first header found makes it 0, the number of the first table.
  int header = -1;
  bool after_blank = false;
  std::vector<std::string_view> pieces;
  int number = 0;
  for (size_t start = 0; start < input.size(); ++number) {
    // A last line without '\n' ends at the end of the input; `start` then passes input.size() and
    // the loop stops.
    const size_t end = std::min(input.find('\n', start), input.size());
    std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 0) continue;
    if (line.empty()) {
      after_blank = true;
      continue;
    }
    // The first line with text after a blank one is a header, and several blank lines in a row
    // still announce only one table.
    if (after_blank) {
      ++header;
      after_blank = false;
      continue;
    }
    if (header != table) continue;
    split_values(line, pieces);
    if (pieces.size() != wanted.attribute_types.size()) continue;
    bool equal = true;
    for (size_t i = 0; i < pieces.size() && equal; ++i) {
      // Compared in stored form, because the file may write an int as "007" where the row holds
      // "7". Of several lines that give the same row, the first is returned.
      equal = stored_as(pieces[i], wanted.attribute_types[i]) == wanted.rows[within][i];
    }
    if (equal) return number + 1;
  }
  return 0;
}

std::string schema_mismatch(const check_database& model, const check_database& db) {
  if (db.tables.size() != model.tables.size()) {
    return "it has " + std::to_string(db.tables.size()) + " tables, the reference " +
           std::to_string(model.tables.size());
  }
  for (size_t i = 0; i < db.tables.size(); ++i) {
    const check_table& ours = db.tables[i];
    const check_table& theirs = model.tables[i];
    if (ours.name != theirs.name || ours.attribute_names != theirs.attribute_names ||
        ours.attribute_types != theirs.attribute_types) {
      return "table " + std::to_string(i + 1) + " is " + header_line(ours) + ", the reference's " +
             header_line(theirs);
    }
  }
  return "";
}

}  // namespace relalg

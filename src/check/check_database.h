// A database as relalg-check handles it: the input tables of a file as value texts, which any
// choice of their rows turns back into an input file that relalg reads into the same tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "api/relalg.h"

namespace relalg {

// One input table: its header and its distinct rows, each as value texts.
struct check_table {
  std::string name;
  std::vector<std::string> attribute_names;
  std::vector<std::string> attribute_types;  // "int", or the width text of a char attribute
  std::vector<std::vector<std::string>> rows;
};

// A choice of rows of a database, by row number over all its tables (table 0's rows first).
using row_choice = std::vector<int>;

struct check_database {
  std::string source;  // the file it came from, or what generated it
  std::vector<check_table> tables;

  // The number of rows over all tables.
  int row_count() const;
  // The table and the row within it of row number `row`.
  std::pair<int, int> locate(int row) const;
  // Every row number, in order.
  row_choice all_rows() const;
  // The same tables holding only the rows of `choice`.
  check_database only(const row_choice& choice) const;
};

// The input tables of `tables` as a database from `source`. Rows that print alike are kept once:
// results are compared as printed, so they cannot tell such rows apart.
check_database read_database(const loaded_tables& tables, std::string source);

// An input file for relalg: `query` on line 1, then each table's header line and its rows (those
// of `choice` only, when given).
std::string input_text(const check_database& db, std::string_view query,
                       const row_choice* choice = nullptr);

// `text` as an attribute of type `type` stores it: atoi for int, cut to the width for char.
std::string stored_as(std::string_view text, const std::string& type);

// The line of the input file `input` (counted from 1) that gives row `row` of `db`, read from
// it; 0 when none does.
int line_of_row(std::string_view input, const check_database& db, int row);

// The header line of a table, as relalg reads it: "R(a int, b char(5))".
std::string header_line(const check_table& t);

// Why `db` cannot stand in for `model`, whose tables it must match in names, attribute names and
// types, in order; "" when it can.
std::string schema_mismatch(const check_database& model, const check_database& db);

}  // namespace relalg

// The messages about the input file's lines: the faults of data lines, and the warnings about
// header lines and about data lines that are legal but almost always a mistake.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/diagnostic.h"
#include "relation/header_syntax.h"
#include "relation/line_fault.h"
#include "relation/table.h"

namespace relalg {

// The message of a fault that row_inserter::add_data_lines found in `line`, a data line of `t`.
std::string message_of(const line_fault& fault, const table& t, std::string_view line);

// The kind of warning that a line fault is; too_few_values is an error and has none.
warning_kind kind_of(line_fault::what fault);

// The warnings about a header line read without fault as `reading`: type texts that are not
// "int" or "char(N)", a last character other than ")", attribute names given twice.
std::vector<std::pair<warning_kind, std::string>> header_warnings(std::string_view header,
                                                                  const header_reading& reading);

// The warning that `value`, given for attribute `column` of `t`, draws: a char value with a tab
// at either end (tab_kept) or in quotes (quoted_value) keeps them; none for other values.
std::optional<warning_kind> value_mark(const table& t, int column, std::string_view value);

// The message of the warning that value_mark() finds for `value`.
std::string value_mark_message(const table& t, int column, std::string_view value);

// The error about a header line whose reading has a fault; a line of spaces is told it is not
// blank.
std::string header_fault_message(std::string_view header, const header_reading& reading);

// The error about a data line before any header line.
std::string row_without_table_message();

// The warning about a query line that starts with a UTF-8 byte order mark.
std::string byte_order_mark_message();

// The warning about a header line that gives table name `name` again, first given on line
// `first_line`.
std::string table_name_again_message(std::string_view name, int first_line);

// The warning about a data line of spaces only.
std::string spaces_line_message();

// The warning about a data line that looks like a header line (looks_like_header).
std::string header_like_row_message();

// True when `line`, read as a header line, is rather a row of `t`: it holds no "(" and as many
// values as `t` has attributes.
bool reads_as_row_of(std::string_view line, const table& t);

// The error about a blank line inside table `t`, placed at the blank line: line `row` after it
// is a row of `t`, not a header line.
std::string blank_line_in_table_message(const table& t, int row);

// The first char attribute of `t` whose value in the row `values` is empty, or -1: stored as an
// empty text, it prints as nothing.
int empty_value_column(const table& t, const std::vector<std::string_view>& values);

// The warning about the empty value of attribute `column` of `t` in a row.
std::string empty_value_message(const table& t, int column);

// The error about a table that is full.
std::string table_full_message(const table_full& full);

// The warning about an attribute name that a table has twice.
std::string repeated_name_message(std::string_view name);

// True when a data line looks like a header line: a name, "(", declarations ending in "int" or
// "char(...)", and ")".
bool looks_like_header(std::string_view line);

// True when `line` holds spaces only (and at least one).
bool is_spaces(std::string_view line);

}  // namespace relalg

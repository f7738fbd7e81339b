// The messages about the input file's lines: the faults of data lines, and the warnings about
// header lines and about data lines that are legal but almost always a mistake.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostic.h"

class table;

// The message of a fault that table::addlines found in `line`, a data line of `t`.
std::string message_of(const line_fault& fault, const table& t, std::string_view line);

// The kind of warning that a line fault is; too_few_values is an error and has none.
warning_kind kind_of(line_fault::what fault);

// The warnings about a header line that builds without error: type texts that are not "int" or
// "char(N)", a last character other than ")", attribute names given twice.
std::vector<std::pair<warning_kind, std::string>> header_warnings(std::string_view header);

// The warning about an attribute name that a table has twice.
std::string repeated_name_message(std::string_view name);

// True when `width` is a width written as a plain positive number, as in char(10).
bool is_plain_width(std::string_view width);

// True when a data line looks like a header line: a name, "(", declarations ending in "int" or
// "char(...)", and ")".
bool looks_like_header(std::string_view line);

// True when `line` holds spaces only (and at least one).
bool is_spaces(std::string_view line);

// The one error type of the program: a fault in the input or the query, with its place.
#pragma once

#include <string>
#include <string_view>

// A fault found while reading the input file or evaluating its query. Thrown where it is found
// and completed with its line (and column) by the code that knows them.
struct diagnostic {
  std::string message;
  int line = 0;    // 1-based line of the input file; 0 when the fault has no line
  int column = 0;  // 1-based byte column in that line; 0 when the whole line is at fault
};

// A fault in one of a list of lines, known by its position in the list until the caller, which
// knows where the list stands in the file, makes a diagnostic of it.
struct line_fault {
  size_t position = 0;
  std::string message;
};

// The diagnostic as one line without line end: "relalg: FILE:LINE:COLUMN: message".
std::string format_diagnostic(const diagnostic& fault, std::string_view file);

// The query line, or the part of a long one around `column`, then a line with a "^" under that
// column; each line ended by "\n".
std::string query_context(std::string_view query, int column);

// "1 value", "2 values": a count with its noun, for messages.
std::string count_of(size_t count, std::string_view noun);

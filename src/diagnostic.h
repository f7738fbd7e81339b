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

// The diagnostic as one line without line end: "relalg: FILE:LINE:COLUMN: message".
std::string format_diagnostic(const diagnostic& fault, std::string_view file);

// "1 value", "2 values": a count with its noun, for messages.
std::string count_of(size_t count, std::string_view noun);

// Formatting of diagnostics for standard error and the output file.
#include "diagnostic.h"

std::string format_diagnostic(const diagnostic& fault, std::string_view file) {
  std::string text = "relalg: ";
  text += file;
  if (fault.line > 0) {
    text += ':';
    text += std::to_string(fault.line);
  }
  if (fault.line > 0 && fault.column > 0) {
    text += ':';
    text += std::to_string(fault.column);
  }
  text += ": ";
  text += fault.message;
  return text;
}

std::string count_of(size_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text += ' ';
  text += noun;
  if (count != 1) text += 's';
  return text;
}

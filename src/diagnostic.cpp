// Formatting of diagnostics for standard error and the output file.
#include "diagnostic.h"

#include <algorithm>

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

std::string query_context(std::string_view query, int column) {
  constexpr size_t k_context = 70;
  const size_t at = static_cast<size_t>(column - 1);
  const size_t from = at > k_context ? at - k_context : 0;
  const size_t to = std::min(query.size(), at + k_context);
  const std::string_view cut = from > 0 ? "..." : "";
  std::string text(cut);
  text += query.substr(std::min(from, query.size()), to > from ? to - from : 0);
  if (to < query.size()) text += "...";
  text += '\n';
  text += std::string(cut.size(), ' ');
  for (size_t i = from; i < at && i < query.size(); ++i) text += query[i] == '\t' ? '\t' : ' ';
  text += "^\n";
  return text;
}

std::string count_of(size_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text += ' ';
  text += noun;
  if (count != 1) text += 's';
  return text;
}

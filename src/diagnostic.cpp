// Formatting of diagnostics for standard error and the output file.
#include "diagnostic.h"

#include <algorithm>

namespace {

// What each kind of warning is about, for the count of those not shown.
constexpr std::array<std::string_view, static_cast<size_t>(warning_kind::count)> k_kind_nouns = {
    "attribute types read otherwise than written",
    "header lines without a final \")\"",
    "attribute names given twice",
    "table names given twice",
    "byte order marks",
    "rows with too many values",
    "int values that are not whole numbers in the 32-bit range",
    "values cut to their attribute's width",
    "rows that print like an earlier row",
    "lines of spaces",
    "rows that look like header lines",
    "ignored parameters",
    "missing parameters",
    "texts after a call's \")\"",
    "conditions that name no attribute",
    "texts compared as numbers",
    "quoted or qualified operands",
    "operands whose attributes do not match",
    "products with shared attribute names",
};

// 99990 as "99,990".
std::string with_thousands(size_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace

void diagnostic_log::error(diagnostic fault) {
  fault.is_warning = false;
  entries.push_back(std::move(fault));
  ++errors;
}

std::vector<diagnostic> diagnostic_log::summaries() const {
  std::vector<diagnostic> lines;
  for (size_t kind = 0; kind < counts.size(); ++kind) {
    if (counts[kind] <= k_shown_per_kind) continue;
    lines.push_back({"and " + with_thousands(counts[kind] - k_shown_per_kind) + " more " +
                         std::string(k_kind_nouns[kind]),
                     0, 0, true});
  }
  return lines;
}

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
  text += fault.is_warning ? ": warning: " : ": ";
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

std::string quoted(std::string_view text) {
  std::string result = "\"";
  result += text;
  result += '"';
  return result;
}

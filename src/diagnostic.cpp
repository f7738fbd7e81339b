// Formatting of diagnostics for standard error and the output file.
#include "diagnostic.h"

#include <algorithm>

#include "display_text.h"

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
    // A comma goes before a digit when the digits from it to the end number a multiple of three:
    // 99990 gets one at i = 2, where three remain. The test for i > 0 keeps 100000 from starting
    // with a comma.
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
    // A kind within the limit needs no summary; above it only the excess is counted. The kind also
    // indexes k_kind_nouns, so that list must keep the order of warning_kind.
    if (counts[kind] <= k_shown_per_kind) continue;
    lines.push_back({"and " + with_thousands(counts[kind] - k_shown_per_kind) + " more " +
                         std::string(k_kind_nouns[kind]),
                     0, 0, true});
  }
  return lines;
}

// Both columns count from 1. In the query "é=x" byte column 3 has two bytes before it, which are
// one character, so the result is 2. A column past the end gives the one after the last character.
int character_column(std::string_view query, int byte_column) {
  const auto before = std::min(static_cast<size_t>(byte_column - 1), query.size());
  return static_cast<int>(character_count(query.substr(0, before))) + 1;
}

std::string format_diagnostic(const diagnostic& fault, std::string_view file,
                              std::string_view query) {
  std::string text = "relalg: ";
  text += file;
  if (fault.line > 0) {
    text += ':';
    text += std::to_string(fault.line);
  }
  if (fault.line == 1 && fault.column > 0) {
    text += ':';
    text += std::to_string(character_column(query, fault.column));
  }
  text += fault.is_warning ? ": warning: " : ": ";
  text += fault.message;
  return text;
}

std::string query_context(std::string_view query, int byte_column) {
  constexpr size_t k_context = 70;
  std::vector<size_t> starts;  // where each character of the query starts
  for (size_t at = 0; at < query.size(); at += character_length(query, at)) starts.push_back(at);
  // The extra entry keeps starts[to] valid when the cut reaches the end of the query.
  starts.push_back(query.size());
  const size_t count = starts.size() - 1;
  const auto at = static_cast<size_t>(character_column(query, byte_column) - 1);
  // Positions here count characters, not bytes. For 300 ASCII characters and byte column 101, at
  // is 100, the cut runs from 30 to 170, and 3 + 70 spaces precede the caret.
  const size_t from = at > k_context ? at - k_context : 0;
  const size_t to = std::min(count, at + k_context);
  const std::string_view cut = from > 0 ? "..." : "";
  std::string text(cut);
  for (const char c : query.substr(starts[from], starts[to] - starts[from])) {
    // A tab would take a varying width and move the text away from the caret below it.
    text += c == '\t' ? ' ' : c;
  }
  if (to < count) text += "...";
  text += '\n';
  text += std::string(cut.size() + at - from, ' ');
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

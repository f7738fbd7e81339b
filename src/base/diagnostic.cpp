// Formatting of diagnostics for standard error and the output file.
#include "base/diagnostic.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

#include "base/display_text.h"

namespace relalg {

namespace {

// What each kind of warning is about, for the count of those not shown: one entry per kind, in
// the order of warning_kind.
struct kind_noun {
  warning_kind kind;
  std::string_view noun;
};
constexpr kind_noun k_kind_nouns[] = {
    {warning_kind::type_text, "attribute types read otherwise than written"},
    {warning_kind::header_end, "header lines without a final \")\""},
    {warning_kind::attribute_name_again, "attribute names given twice"},
    {warning_kind::table_name_again, "table names given twice"},
    {warning_kind::byte_order_mark, "byte order marks"},
    {warning_kind::extra_values, "rows with too many values"},
    {warning_kind::int_value, "int values that are not whole numbers in the 32-bit range"},
    {warning_kind::cut_value, "values cut to their attribute's width"},
    {warning_kind::prints_alike, "rows that print like an earlier row"},
    {warning_kind::spaces_line, "lines of spaces"},
    {warning_kind::header_like_row, "rows that look like header lines"},
    {warning_kind::extra_parameter, "ignored parameters"},
    {warning_kind::missing_parameter, "missing parameters"},
    {warning_kind::text_after_call, "texts after a call's \")\""},
    {warning_kind::constant_condition, "conditions that name no attribute"},
    {warning_kind::text_as_number, "texts compared as numbers"},
    {warning_kind::quoted_operand, "quoted or qualified operands"},
    {warning_kind::operand_mismatch, "operands whose attributes do not match"},
    {warning_kind::shared_attribute, "names that stand for two attributes"},
    {warning_kind::tab_kept, "tabs kept in names or values"},
    {warning_kind::quoted_value, "quoted values in rows"},
    {warning_kind::number_first, "comparisons with the number first"},
    {warning_kind::leading_zeros, "numbers with leading zeros compared as texts"},
    {warning_kind::near_attribute, "operands a letter away from an attribute"},
    {warning_kind::letter_case_value, "constants that match a value only in letter case"},
    {warning_kind::rename_types, "types written inside rename"},
    {warning_kind::rename_without_name, "renames without a table name"},
    {warning_kind::same_operands, "unions and differences of a table with itself"},
    {warning_kind::forgotten_join, "products whose condition relates nothing of the two tables"},
    {warning_kind::reordered_names, "unions and differences of names in another order"},
    {warning_kind::empty_minus, "differences that are empty with their operands swapped"},
    {warning_kind::number_form, "numbers written otherwise than the values they meet"},
    {warning_kind::empty_value, "empty values in rows"},
};

// Runs at compile time. summaries() uses a kind's number as the index into k_kind_nouns, so an
// entry out of place would put the wrong noun beside a count.
constexpr bool nouns_follow_kinds() {
  // `count` is the last enumerator, so its value is the number of kinds. The sizes are compared
  // first because an entry left out at the end would pass the loop below.
  if (std::size(k_kind_nouns) != static_cast<size_t>(warning_kind::count)) return false;
  for (size_t i = 0; i < std::size(k_kind_nouns); ++i) {
    if (static_cast<size_t>(k_kind_nouns[i].kind) != i) return false;
  }
  return true;
}
static_assert(nouns_follow_kinds(), "every warning_kind needs its noun, in order");

// 99990 as "99,990".
std::string with_thousands(size_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come form whole groups of three: in "99990" at
    // i = 2, with 3 of 5 left. The test i > 0 keeps "123" from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace

void diagnostic_log::error(diagnostic fault) {
  // Counted before the test for a cause, so has_errors() is true even when the error itself is not
  // kept.
  ++errors;
  if (is_caused(fault.line)) {
    // The exchange empties `cause` while it is being logged, so the next error on a caused line
    // finds nothing to log and is only counted.
    if (cause) keep(*std::exchange(cause, std::nullopt));
    return;
  }
  fault.is_warning = false;
  keep(std::move(fault));
}

// Nothing is logged here: the cause waits until error() meets a fault on one of `lines`, and stays
// out of the log if none comes. A second call replaces both the cause and its lines.
void diagnostic_log::set_cause(diagnostic found, std::vector<line_range> lines) {
  found.is_warning = false;
  cause = std::move(found);
  caused = std::move(lines);
}

// Faults arrive mostly in file order, so the place of a new one is mostly the end. At one place,
// errors come before warnings.
void diagnostic_log::keep(diagnostic fault) {
  const auto place = [](const diagnostic& d) {
    return std::tuple(d.line > 0 ? d.line : std::numeric_limits<int>::max(), d.column,
                      d.is_warning);
  };
  // upper_bound gives the position after all entries of equal place, so faults at one place stay
  // in the order they were found; lower_bound would reverse them.
  const auto after = std::upper_bound(
      entries.begin(), entries.end(), fault,
      [&](const diagnostic& a, const diagnostic& b) { return place(a) < place(b); });
  entries.insert(after, std::move(fault));
}

bool diagnostic_log::is_caused(int line) const {
  return std::any_of(caused.begin(), caused.end(),
                     [&](line_range range) { return range.first <= line && line <= range.last; });
}

std::vector<diagnostic> diagnostic_log::summaries() const {
  std::vector<diagnostic> lines;
  for (size_t kind = 0; kind < counts.size(); ++kind) {
    // `counts` also includes the warnings that were kept, so with 22 of a kind and 10 shown the
    // line says "and 12 more". Exactly 10 gives no line.
    if (counts[kind] <= k_shown_per_kind) continue;
    lines.push_back({"and " + with_thousands(counts[kind] - k_shown_per_kind) + " more " +
                         std::string(k_kind_nouns[kind].noun),
                     0, 0, true});
  }
  return lines;
}

// Needs a `byte_column` of at least 1. A column beyond the query is cut to its end and gives the
// column just after the last character.
int character_column(std::string_view query, int byte_column) {
  const auto before = std::min(static_cast<size_t>(byte_column - 1), query.size());
  // Counts the characters that end before the column: in "é=1" the "=" is at byte column 3, after
  // one character of two bytes, so the result is 2.
  return static_cast<int>(character_count(query.substr(0, before))) + 1;
}

std::string format_diagnostic(const diagnostic& fault, std::string_view file,
                              std::string_view query, std::string_view program) {
  std::string text(program);
  text += ": ";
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

std::string terminal_diagnostic(const diagnostic& fault, std::string_view file,
                                std::string_view query, std::string_view program) {
  if (!std::string_view(fault.message).starts_with(k_syntax_error_lead)) {
    return format_diagnostic(fault, file, query, program);
  }
  // The lead is removed from a copy, because the logged message must keep it for
  // format_diagnostic().
  diagnostic shown = fault;
  shown.message.erase(0, k_syntax_error_lead.size());
  return format_diagnostic(shown, file, query, program);
}

std::string query_context(std::string_view query, int byte_column) {
  // Counted in characters on each side of the caret, not in bytes, so a cut never falls inside a
  // UTF-8 sequence.
  constexpr size_t k_context = 70;
  std::vector<size_t> starts;  // where each character of the query starts
  for (size_t at = 0; at < query.size(); at += character_length(query, at)) starts.push_back(at);
  // The end of the query is added as a last start, so that starts[i + 1] is valid for the last
  // character too; `count` leaves it out.
  starts.push_back(query.size());
  const size_t count = starts.size() - 1;
  // The 0-based index of the marked character. It equals `count` when the fault is just past the
  // end, and the caret then stands after the last character.
  const auto at = static_cast<size_t>(character_column(query, byte_column) - 1);
  // With `at` 100 in a query of 300 characters, the part shown runs from 30 up to but not
  // including 170. The test keeps the unsigned subtraction from wrapping near the start.
  const size_t from = at > k_context ? at - k_context : 0;
  const size_t to = std::min(count, at + k_context);
  const std::string_view cut = from > 0 ? "..." : "";
  std::string text(cut);
  // Starts at 3 when the front is cut, to make up for the "..." printed there.
  size_t caret = cut.size();  // the width of what stands before the caret
  for (size_t i = from; i < to; ++i) {
    const std::string_view character = query.substr(starts[i], starts[i + 1] - starts[i]);
    // An escape is wider than the character it shows.
    const std::string shown = character == "\t" ? " " : terminal_safe(character);
    text += shown;
    // Adds the width as shown, not one per character: an escape byte before the fault prints as
    // "\x1B" and moves the caret by 4.
    if (i < at) caret += character_count(shown);
  }
  if (to < count) text += "...";
  text += '\n';
  text += std::string(caret, ' ');
  text += "^\n";
  return text;
}

}  // namespace relalg

// The one fault type of the program: an error or a warning about the input or the query, with
// its place, and the log that keeps them in the order of their places in the file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace relalg {

// Legal input that is almost always a mistake, by kind; each kind is shown at most
// diagnostic_log::k_shown_per_kind times.
enum class warning_kind {
  type_text,
  header_end,
  attribute_name_again,
  table_name_again,
  byte_order_mark,
  extra_values,
  int_value,
  cut_value,
  prints_alike,
  spaces_line,
  header_like_row,
  extra_parameter,
  missing_parameter,
  text_after_call,
  constant_condition,
  text_as_number,
  quoted_operand,
  operand_mismatch,
  shared_attribute,
  tab_kept,
  quoted_value,
  number_first,
  leading_zeros,
  near_attribute,
  letter_case_value,
  rename_types,
  rename_without_name,
  same_operands,
  forgotten_join,
  reordered_names,
  empty_minus,
  number_form,
  empty_value,
  count
};

// A fault found while reading the input file or evaluating its query, with its place.
struct diagnostic {
  std::string message;
  int line = 0;    // 1-based line of the input file; 0 when the fault has no line
  int column = 0;  // 1-based byte column in that line; 0 when the whole line is at fault
  bool is_warning = false;
  // 1-based byte column where something missing belongs (the ")" a call lacks), for a page to
  // mark; 0 when nothing is missing. The message keeps `column`.
  int missing_column = 0;
};

// The errors and warnings of a run in the order of their places: by line, then by column, those
// without a line last; at one place errors first, then in the order found. Warnings beyond
// k_shown_per_kind of one kind are only counted. A fault that throws others off (a query written
// below the tables, say) is logged as a cause: the errors it brings about are reported as the
// cause, once.
class diagnostic_log {
 public:
  static constexpr size_t k_shown_per_kind = 10;

  // The lines from `first` to `last`, both included.
  struct line_range {
    int first;
    int last;
  };

  void error(diagnostic fault);
  // Counts a warning of `kind` at `line` and `column`; keeps it, with the message that
  // message_of() builds, while fewer than k_shown_per_kind of its kind are kept.
  template <class MessageOf>
  void warn(warning_kind kind, int line, int column, MessageOf&& message_of) {
    if (is_caused(line)) return;
    if (counts[static_cast<size_t>(kind)]++ < k_shown_per_kind) {
      keep({std::string(message_of()), line, column, true});
    }
  }
  // From now on, an error at one of the lines `caused` stands for `cause`: the first is logged as
  // `cause`, the others are only counted; warnings there are dropped.
  void set_cause(diagnostic cause, std::vector<line_range> caused);

  bool has_errors() const { return errors > 0; }
  // Every error, and the warnings kept, in the order of their places.
  const std::vector<diagnostic>& all() const { return entries; }
  // One warning for each kind with more than k_shown_per_kind: "and 12 more rows with too many
  // values".
  std::vector<diagnostic> summaries() const;

 private:
  void keep(diagnostic fault);
  bool is_caused(int line) const;

  std::vector<diagnostic> entries;
  std::array<size_t, static_cast<size_t>(warning_kind::count)> counts{};
  size_t errors = 0;
  std::optional<diagnostic> cause;  // set until its first error is logged
  std::vector<line_range> caused;
};

// The words that an output file holds before the explanation of a call the query leaves open, as
// the program's description fixes them; standard error leads with the explanation instead.
inline constexpr std::string_view k_syntax_error_lead = "Syntax error :D: ";

// The diagnostic as one line without line end: "relalg: FILE:LINE:COLUMN: message" (or another
// `program`'s name first), with "warning: " before the message of a warning. Diagnostics keep
// the byte column of a fault in the query line `query`; the line shows the column in
// characters, as editors count them.
std::string format_diagnostic(const diagnostic& fault, std::string_view file,
                              std::string_view query, std::string_view program = "relalg");

// The diagnostic as a person reads it, on a terminal or a page: format_diagnostic() without the
// words of k_syntax_error_lead, so that the explanation comes first.
std::string terminal_diagnostic(const diagnostic& fault, std::string_view file,
                                std::string_view query, std::string_view program = "relalg");

// The 1-based character column of the 1-based byte column `byte_column` of `query`.
int character_column(std::string_view query, int byte_column);

// The query line, or the part of a long one around the byte column `byte_column`, with tabs
// shown as spaces and other unsafe characters escaped as terminal_safe does, then a line with a
// "^" under that character; each line ended by "\n".
std::string query_context(std::string_view query, int byte_column);

}  // namespace relalg

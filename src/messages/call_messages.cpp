// The wording of the messages about calls, their names and their parameters.
#include "messages/call_messages.h"

#include "base/diagnostic.h"
#include "base/display_text.h"
#include "base/suggestion.h"
#include "base/text.h"
#include "messages/sql_shape.h"

namespace relalg {

// The checks run from the most certain cause to the least, and the first that applies gives the
// hint. A hint starts with "; " so that it can be appended to a message, and is empty when nothing
// fits.
std::string name_hint(std::string_view name, std::span<const std::string_view> known,
                      std::span<const std::string_view> others, std::string_view others_are) {
  const std::string invisible = invisible_characters(name);
  if (!invisible.empty()) {
    const std::string_view bare = without_invisible_ends(name);
    // A corrected spelling is offered only when the name without its invisible ends is a known
    // one; otherwise the hint just shows what the name holds.
    const std::string fix =
        is_one_of(bare, known) ? ": write " + quoted(std::string(bare) + "(") : "";
    return "; " + quoted(visible(name)) + " holds " + invisible + fix;
  }
  // others_are follows the name directly, so it has to bring its own leading space or punctuation.
  if (is_one_of(name, others)) return "; " + std::string(name) + std::string(others_are);
  const std::string_view close = closest_name(name, known);
  if (!close.empty()) return "; did you mean " + quoted(close) + "?";
  const size_t space = name.rfind(' ');
  if (space == std::string_view::npos) return "";
  const std::string_view last_word = name.substr(space + 1);
  // Unless the last word is itself a name from one of the lists, nothing suggests that a second
  // call begins there.
  if (!is_one_of(last_word, known) && !is_one_of(last_word, others)) return "";
  return "; a comma seems to be missing between " + quoted(name.substr(0, space)) + " and " +
         quoted(std::string(last_word) + "(");
}

std::string comparison_hint(std::string_view text) {
  const std::string call = comparison_as_call(text);
  return call.empty() ? "" : "; a condition is written as a call: " + call;
}

// k counts from 0 and matters only in the last line, for a function not listed here: k = 1 gives
// "needs parameter 2". The listed functions get the same text for any k.
std::string parameter_needs(std::string_view function, int k) {
  const std::string name(function);
  if (function == "union" || function == "minus" || function == "product") {
    return name + " needs two tables";
  }
  if (function == "select") return "select needs a table and a condition";
  if (function == "project") return "project needs a table and attribute names";
  if (function == "rename") return "rename needs a table and a new name";
  if (function == "NOT") return "NOT needs a condition";
  if (function == "AND" || function == "OR") return name + " needs two conditions";
  return name + " needs parameter " + std::to_string(k + 1);
}

// The same k goes to parameter_needs and ordinal, while unnamed_index is printed unchanged after
// the "#".
std::string missing_parameter_message(std::string_view function, int k, int unnamed_index) {
  return parameter_needs(function, k) + ": its " + ordinal(k) +
         " parameter is empty or missing, so it names the first table without a name, #" +
         std::to_string(unnamed_index);
}

// Unlike a missing table parameter, which names a table without a name, a missing operand counts
// as an empty text.
std::string missing_operand_message(std::string_view function, int k) {
  return std::string(function) + " compares two operands: its " + ordinal(k) +
         " is empty or missing, so it stands for the empty text";
}

std::string unclosed_call_message(std::string_view name, int end_column, int open_count,
                                  std::string_view innermost, int innermost_column) {
  std::string message = std::string(k_syntax_error_lead) + "the call \"" + std::string(name) +
                        "(\" has no closing \")\"; the query ends at column " +
                        std::to_string(end_column) + " with " + count_of(open_count, "call") +
                        " still open";
  // With an empty innermost name the message ends here and innermost_column is not used.
  if (innermost.empty()) return message;
  return message + ", the innermost " + quoted(std::string(innermost) + "(") + " at column " +
         std::to_string(innermost_column);
}

std::string rename_without_list_message(std::string_view target) {
  return std::string(k_syntax_error_lead) +
         "rename needs a new name with attribute names, as in T(x, y), not \"" +
         std::string(target) + "\"";
}

// The hint is appended without a separator, so it must start with its own, as the "; " of
// name_hint and comparison_hint does. An empty hint adds nothing.
std::string text_after_call_message(std::string_view name, std::string_view rest,
                                    std::string_view hint) {
  return quoted(rest) + " after the \")\" that closes " + quoted(std::string(name) + "(") +
         " is ignored" + std::string(hint);
}

// The reason comes first and is followed by a colon, so it should have no end punctuation. Only
// the first ignored parameter is quoted.
std::string unread_parameter_message(std::string_view why, std::string_view extra) {
  return std::string(why) + ": " + quoted(extra) + " and what follows it are ignored";
}

}  // namespace relalg

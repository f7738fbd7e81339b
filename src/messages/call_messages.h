// The wording of the evaluator's messages about a call: a name that is no function or condition,
// an empty or missing parameter, a call left open, text and parameters never read.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace relalg {

// What an unknown function or condition name most likely should have been, as "; ..." or "":
// `name` with invisible characters, one of `others` (which are `others_are`), a name close to one
// of `known`, or two names without the comma between them.
std::string name_hint(std::string_view name, std::span<const std::string_view> known,
                      std::span<const std::string_view> others, std::string_view others_are);

// "; a condition is written as a call: EQ(dno, 5)" for a text such as "dno = 5", or "".
std::string comparison_hint(std::string_view text);

// What call `function` needs, for the message about its empty parameter k (from 0).
std::string parameter_needs(std::string_view function, int k);

// The warning about parameter k of `function`, empty or missing, which names the first table
// without a name, #`unnamed_index`.
std::string missing_parameter_message(std::string_view function, int k, int unnamed_index);

// The warning about operand k of comparison `function`, empty or missing.
std::string missing_operand_message(std::string_view function, int k);

// The error about call `name`, whose parameter list runs to the end of the query at column
// `end_column` with `open_count` calls open; `innermost` (at `innermost_column`) is the innermost
// of them when it is another call, else "".
std::string unclosed_call_message(std::string_view name, int end_column, int open_count,
                                  std::string_view innermost, int innermost_column);

// The error about rename's new name `target`, written without attribute names.
std::string rename_without_list_message(std::string_view target);

// The warning about `rest`, the text after the ")" that closes call `name`; `hint` is added.
std::string text_after_call_message(std::string_view name, std::string_view rest,
                                    std::string_view hint);

// The warning about parameter `extra` and those after it, never read because `why`.
std::string unread_parameter_message(std::string_view why, std::string_view extra);

}  // namespace relalg

// Calls written the wrong way round, with the call that was meant: NOT before a condition
// without parentheses, two conditions or tables joined by a word between them, and an operand
// whose comma is a space.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "messages/lecture_notation.h"
#include "messages/query_checks.h"

namespace relalg {

// For a call named "NOT EQ", whose text is `call_text`: "; NOT takes its condition in
// parentheses: write NOT(EQ(...))"; "" for other names.
std::string nested_keyword_hint(std::string_view name, std::string_view call_text);

// For `rest`, the text after the ")" that closes `call_text` (a call named `name`), such as
// "OR EQ(a, 2)" or "minus S": the call that joins both, as "; ..."; "" when `rest` starts with
// no connective or operator.
std::string joined_after_hint(std::string_view name, std::string_view call_text,
                              std::string_view rest, const table_lookup& find);

// The comparison `keyword`(left, right) whose `left` is "year 2" and whose `right` is empty: a
// space stands where the comma belongs. None for other operands.
std::optional<query_warning> comma_as_space_warning(std::string_view keyword, const table& source,
                                                    std::string_view left, std::string_view right);

}  // namespace relalg

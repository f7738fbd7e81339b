// Attribute declarations written otherwise than "name int" or "name char(N)": the declaration a
// learner most likely meant, and what the one written declares.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "relation/header_syntax.h"

namespace relalg {

// The warning about a declaration read without fault but not written as "name int" or
// "name char(N)"; none for one that is.
std::optional<std::string> declaration_advice(const attribute_declaration& attribute);

// What an attribute as read holds: "an int attribute", "a char attribute of width 8", "a char
// attribute of width 0 that stores every value as \"\"", "a char attribute that keeps every value
// whole".
std::string attribute_meaning(const attribute_declaration& attribute);

// The header line that `name` and `attributes` were meant to be, each declaration written as its
// warning says; "" when no declaration draws a warning with a fix.
std::string fixed_header(std::string_view name,
                         const std::vector<attribute_declaration>& attributes);

// True when `word` names a type in SQL or here, in any letter case: "int", "INTEGER", "varchar(8)".
bool is_type_word(std::string_view word);

// What to write instead of `declaration`, which has no space between a name and a type, as
// "; write ..."; "" when that cannot be told.
std::string declaration_without_space_hint(std::string_view declaration);

}  // namespace relalg

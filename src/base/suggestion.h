// "Did you mean": the known name closest to a name that is not known.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relalg {

// The first of `known` that equals `name` ignoring letter case, or else the first within two
// edits of it (insertions, deletions, substitutions of a byte); "" when none is that close. A
// name is never suggested for itself.
std::string_view closest_name(std::string_view name, std::span<const std::string> known);
std::string_view closest_name(std::string_view name, std::span<const std::string_view> known);

// True when `name` differs from `known` only in letter case or, when it has 4 bytes or more, by
// one edit: a slip rather than another word.
bool is_near_name(std::string_view name, std::string_view known);

}  // namespace relalg

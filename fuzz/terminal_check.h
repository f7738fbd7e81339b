// What the fuzz targets check of text shown on a terminal: nothing in it may act on one.
#pragma once

#include <cstdlib>
#include <string_view>

#include "base/display_text.h"

namespace relalg {

// The UTF-8 forms of the characters that must never come out, listed byte by byte rather than
// by the rule that terminal_safe follows, so that a fault in that rule shows.
inline bool holds_forbidden_sequence(std::string_view text) {
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    const auto first = static_cast<unsigned char>(text[at]);
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (first == 0xC2 && second >= 0x80 && second <= 0x9F) return true;
    if (first == 0xD8 && second == 0x9C) return true;
    if (first != 0xE2 || at + 2 >= text.size()) continue;
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (second == 0x80 && ((third >= 0xAA && third <= 0xAE) || third == 0x8E || third == 0x8F)) {
      return true;
    }
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return true;
  }
  return false;
}

inline void check_shown(std::string_view shown, bool line_ends_allowed) {
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !(line_ends_allowed && byte == '\n')) || byte == 0x7F) std::abort();
  }
  if (!is_valid_utf8(shown) || holds_forbidden_sequence(shown)) std::abort();
}

}  // namespace relalg

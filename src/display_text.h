// Text as a person sees it: characters of UTF-8 (an invalid byte counts as one), and names with
// their invisible characters made visible.
#pragma once

#include <string>
#include <string_view>

// The length in bytes of the character at byte `at` of `text`: 1 to 4 for a well-formed UTF-8
// sequence, 1 for a byte that starts none.
size_t character_length(std::string_view text, size_t at);

// The number of characters in `text`.
size_t character_count(std::string_view text);

// `text` with its invisible characters shown: a space as "·", a tab as "\t", a carriage return
// as "\r", a byte order mark as "\uFEFF", other control characters and invalid bytes as "\xNN".
std::string visible(std::string_view text);

// What invisible characters `text` holds, as "a space", "a tab and a space"; "" for none.
std::string invisible_characters(std::string_view text);

// `text` without the spaces, tabs, carriage returns and byte order marks at its ends.
std::string_view without_invisible_ends(std::string_view text);

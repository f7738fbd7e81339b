// Text on the trace's HTML pages: markup escaped, and text from the input made visible and isolated
// for direction, so that nothing in the input can hide itself or reorder the page's own words.
#pragma once

#include <string>
#include <string_view>

namespace relalg {

// `text` for HTML: markup characters escaped, and the characters that would act on a terminal,
// hide or reorder text, or are no UTF-8, escaped as relalg's messages escape them ("\x00",
// "\u202E", "\xE9"), in a span that marks them unless the text goes where no markup may (an
// attribute, the title).
std::string html_escaped(std::string_view text, bool spans = true);

// Text from the input, escaped, in a <bdi>: its own direction (the first strong character's)
// holds inside it, and cannot move the text around it.
std::string input_html(std::string_view text);

}  // namespace relalg

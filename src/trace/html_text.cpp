// Escaping and isolating text for the trace's pages.
#include "trace/html_text.h"

#include <utility>

#include "base/display_text.h"

namespace relalg {

std::string html_escaped(std::string_view text, bool spans) {
  static constexpr std::pair<std::string_view, std::string_view> k_entities[] = {
      {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}};
  std::string html;
  // Each character of the input is looked at once and the result goes to a separate string, so the
  // "&" of an entity just written is not escaped again.
  for_each_character(text, [&](std::string_view character) {
    for (const auto& [markup, entity] : k_entities) {
      if (character == markup) {
        html += entity;
        // Leaves only the lambda: this character is done, and the walk goes on with the next.
        return;
      }
    }
    if (is_unsafe_character(character)) {
      if (spans) html += "<span class=\"shown\">";
      append_escape(character, html);
      if (spans) html += "</span>";
    } else {
      html += character;
    }
  });
  return html;
}

std::string input_html(std::string_view text) { return "<bdi>" + html_escaped(text) + "</bdi>"; }

}  // namespace relalg

// Declarations as learners write them (SQL types, a ":" after the name, the type first, a comma
// left out) turned into "name int" or "name char(N)", with what the written one declares.
#include "messages/declaration_advice.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/number.h"
#include "base/text.h"
#include "relation/table_printer.h"

namespace relalg {

namespace {

// The width a fix gives a text type written without one.
constexpr std::string_view k_default_width = "20";
constexpr std::array<std::string_view, 9> k_int_words = {
    "int", "integer", "smallint", "bigint", "tinyint", "number", "numeric", "decimal", "serial"};
constexpr std::array<std::string_view, 8> k_text_words = {
    "char", "varchar", "varchar2", "nvarchar", "nchar", "character", "text", "string"};

// The words of a declaration, split at runs of spaces.
std::vector<std::string_view> words_of(std::string_view declaration) {
  std::vector<std::string_view> words;
  for (size_t start = 0; start < declaration.size();) {
    const size_t end = std::min(declaration.find(' ', start), declaration.size());
    if (end > start) words.push_back(declaration.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The words of a declaration joined by single spaces.
std::string spaced(std::string_view declaration) {
  std::string text;
  for (std::string_view word : words_of(declaration)) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// The type a learner most likely meant by `word`: "int", or "char(N)" with the width written in
// parentheses or else k_default_width; "" when `word` names no type.
std::string meant_type(std::string_view word) {
  const std::string lowered = lower_case(word);
  const size_t open = lowered.find('(');
  const std::string_view base = std::string_view(lowered).substr(0, open);
  if (is_one_of(base, k_int_words)) return std::string(k_int_type);
  if (!is_one_of(base, k_text_words)) return "";
  const std::string_view width = open == std::string::npos ? "" : width_text_of(word);
  return "char(" + std::string(is_plain_width(width) ? width : k_default_width) + ")";
}

// True when a type is written as "int" or "char(N)".
bool is_plain_type(std::string_view type) {
  if (type == k_int_type) return true;
  return type.size() > 6 && type.substr(0, 5) == "char(" && type.back() == ')' &&
         is_plain_width(type.substr(5, type.size() - 6));
}

// `name` with the type `word` most likely means, or with both types when it names none.
std::string fixed(std::string_view name, std::string_view word) {
  const std::string type = meant_type(word);
  if (!type.empty()) return std::string(name) + " " + type;
  return std::string(name) + " int\" or \"" + std::string(name) + " char(" +
         std::string(k_default_width) + ")";
}

// What is wrong with a declaration and how it is fixed, or nothing when no rule knows it.
struct advice {
  std::string problem;
  std::string fix;
};

std::optional<advice> advice_for(const std::vector<std::string_view>& words,
                                 std::string_view type_text);

// Declarations separated by ";" instead of commas, each fixed on its own.
std::optional<advice> semicolon_advice(std::string_view written) {
  if (written.find(';') == std::string_view::npos) return {};
  std::string fix;
  for (size_t start = 0; start <= written.size();) {
    const size_t end = std::min(written.find(';', start), written.size());
    const std::string_view part = trim_spaces(written.substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    const std::vector<std::string_view> words = words_of(part);
    const std::optional<advice> inner = advice_for(words, words.back());
    const bool plain = words.size() == 2 && is_plain_type(words[1]);
    fix += (fix.empty() ? "" : ", ") + (inner   ? inner->fix
                                        : plain ? spaced(part)
                                                : fixed(words[0], words.back()));
  }
  return advice{"separates attributes with \";\" where a comma belongs", fix};
}

std::optional<advice> advice_for(const std::vector<std::string_view>& words,
                                 std::string_view type_text) {
  if (words.size() == 2 && words[0].size() > 1 && words[0].back() == ':') {
    const std::string_view name = words[0].substr(0, words[0].size() - 1);
    return advice{"has a \":\" after its name, which becomes part of the name",
                  is_type_word(words[1]) ? fixed(name, words[1])
                                         : spaced(name) + " " + std::string(words[1])};
  }
  bool pairs = words.size() >= 4 && words.size() % 2 == 0;
  for (size_t i = 1; pairs && i < words.size(); i += 2) pairs = is_type_word(words[i]);
  if (pairs) {
    std::string fix;
    for (size_t i = 0; i < words.size(); i += 2) {
      fix += (i == 0 ? "" : ", ") + fixed(words[i], words[i + 1]);
    }
    return advice{"seems to lack a comma between two attributes", fix};
  }
  if (words.size() == 2 && is_type_word(words[0]) && !is_type_word(words[1])) {
    return advice{"puts the type before the name", fixed(words[1], words[0])};
  }
  // reading_of() tells what an int or char type with an odd width or odd spacing makes.
  if (type_text == k_int_type || type_text.starts_with("char(")) return {};
  if (type_text.find('(') != std::string_view::npos &&
      (words.size() != 2 || !is_type_word(type_text))) {
    return {};
  }
  const std::string_view name = words.front();
  if (lower_case(type_text) == "char") return advice{"gives char no width", fixed(name, "char")};
  if (is_type_word(type_text) && lower_case(type_text) == meant_type(type_text)) {
    return advice{"names no type (types are written in lower case)", fixed(name, type_text)};
  }
  return advice{"names no type (the types are int and char(N))", fixed(name, words.back())};
}

// `text` without its spaces.
std::string unspaced(std::string_view text) {
  std::string bare(text);
  std::erase(bare, ' ');
  return bare;
}

// What a declaration that no rule knows is read as, and what that means; nothing when it is read
// as written, up to spaces, as an int or a char attribute that stores values: the learner's own
// meaning needs no word.
std::optional<std::string> reading_of(const attribute_declaration& attribute) {
  const std::string reading = attribute_text(attribute.name, attribute.type);
  const bool stores = attribute.type == k_int_type || text_to_int(attribute.type) > 0;
  if (stores && unspaced(reading) == unspaced(attribute.written)) return {};
  std::string text = reading == spaced(attribute.written)
                         ? "attribute " + quoted(reading) + " has"
                         : "attribute declaration " + quoted(attribute.written) + " is read as " +
                               quoted(reading) + ", which has";
  if (attribute.type == k_int_type) return text.substr(0, text.rfind(',')) + " (an int attribute)";
  const int32_t width = text_to_int(attribute.type);
  if (width == 0) return text + " width 0: every value is stored as \"\"";
  if (width < 0) return text + " a negative width: every value is kept whole";
  return text + " width " + std::to_string(width) + ": longer values are cut to it";
}

}  // namespace

std::string attribute_meaning(const attribute_declaration& attribute) {
  if (attribute.type == k_int_type) return "an int attribute";
  const int32_t width = text_to_int(attribute.type);
  if (width == 0) return "a char attribute of width 0 that stores every value as \"\"";
  if (width < 0) return "a char attribute that keeps every value whole";
  return "a char attribute of width " + std::to_string(width);
}

bool is_type_word(std::string_view word) { return !meant_type(word).empty(); }

std::optional<std::string> declaration_advice(const attribute_declaration& attribute) {
  const std::vector<std::string_view> words = words_of(attribute.written);
  std::optional<advice> found = semicolon_advice(attribute.written);
  if (!found) found = advice_for(words, attribute.type_text);
  if (found) {
    return "attribute declaration " + quoted(attribute.written) + " " + found->problem +
           ": write " + quoted(found->fix) + "; as written, it declares " + quoted(attribute.name) +
           ", " + attribute_meaning(attribute);
  }
  if (words.size() == 2 && is_plain_type(words[1])) return {};
  return reading_of(attribute);
}

std::string fixed_header(std::string_view name,
                         const std::vector<attribute_declaration>& attributes) {
  std::string list;
  bool changed = false;
  for (const attribute_declaration& attribute : attributes) {
    std::optional<advice> found = semicolon_advice(attribute.written);
    if (!found) found = advice_for(words_of(attribute.written), attribute.type_text);
    changed = changed || found.has_value();
    list += (list.empty() ? "" : ", ") + (found ? found->fix : spaced(attribute.written));
  }
  return changed ? std::string(name) + "(" + list + ")" : "";
}

std::string declaration_without_space_hint(std::string_view declaration) {
  const size_t colon = declaration.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    return "; write " + quoted(fixed(trim_spaces(declaration.substr(0, colon)),
                                     trim_spaces(declaration.substr(colon + 1))));
  }
  const size_t tab = declaration.find('\t');
  if (tab != std::string_view::npos && tab > 0) {
    return "; it holds a tab where a space belongs: write " +
           quoted(fixed(declaration.substr(0, tab), trim_spaces(declaration.substr(tab + 1))));
  }
  if (is_type_word(declaration)) return "; the attribute's name is missing before its type";
  return "";
}

}  // namespace relalg

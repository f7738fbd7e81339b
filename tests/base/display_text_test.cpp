// Characters of UTF-8 as a person counts them, and invisible characters made visible.
#include "display_text.h"

#include <gtest/gtest.h>

using namespace relalg;

TEST(DisplayText, CharacterLengthAcceptsOnlyWellFormedUtf8) {
  const struct {
    const char* text;
    size_t length;
  } cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},          // é
      {"\xE2\x82\xAC", 3},      // €
      {"\xF0\x9F\x98\x80", 4},  // an emoji
      {"\xC0\x80", 1},          // an over-long NUL
      {"\xC1\xBF", 1},          // an over-long "?"
      {"\xE0\x80\x80", 1},      // over-long, three bytes
      {"\xE0\x9F\xBF", 1},      // over-long, the largest three-byte one
      {"\xF0\x80\x80\x80", 1},  // over-long, four bytes
      {"\xF0\x8F\xBF\xBF", 1},  // over-long, the largest four-byte one
      {"\xED\xA0\x80", 1},      // a surrogate
      {"\xF4\x90\x80\x80", 1},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", 1},  // a lead byte that starts nothing
      {"\xC3", 1},              // cut short by the end of the text
      {"\xE2\x82", 1},          // cut short
      {"\xC3\x41", 1},          // a lead byte without its continuation
      {"\x80", 1},              // a lone continuation byte
      {"\xE0\xA0\x80", 3},      // U+0800, the smallest three-byte one
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(character_length(c.text, 0), c.length) << visible(c.text);
  }
  EXPECT_EQ(character_count("a\xC3\xA9\xFF\xE2\x82\xAC"), 4u);
}

TEST(DisplayText, VisibleShowsWhatCannotBeSeen) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"R", "R"},
      {" R ", "\xC2\xB7R\xC2\xB7"},
      {"a\tb\rc", "a\\tb\\rc"},
      {"\xEF\xBB\xBFR", "\\uFEFFR"},
      {"a\x01\x7F", "a\\x01\\x7F"},
      {"\xFF\xC3", "\\xFF\\xC3"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(visible(c.text), c.shown) << c.text;
}

TEST(DisplayText, InvisibleCharactersAreNamedAndTrimmed) {
  const struct {
    const char* text;
    const char* named;
    const char* bare;
  } cases[] = {
      {"R", "", "R"},
      {"a b", "", "a b"},
      {"R ", "a space (shown as \xC2\xB7)", "R"},
      {"\tR\r", "a tab and a carriage return", "R"},
      {" R\t", "a space (shown as \xC2\xB7) and a tab", "R"},
      {"\xEF\xBB\xBFR", "a byte order mark", "R"},
      {"R\x01", "a control character or an invalid byte", "R\x01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(invisible_characters(c.text), c.named) << c.text;
    EXPECT_EQ(without_invisible_ends(c.text), c.bare) << c.text;
  }
}

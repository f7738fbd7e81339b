// Characters of UTF-8 as a person counts them, input text made safe for a terminal, and invisible
// characters made visible.
#include "base/display_text.h"

#include <gtest/gtest.h>

#include <string>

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
      {"R\x1B\xC2\x9B\xE2\x80\xAE", "R\\x1B\\u009B\\u202E"},  // never a control raw
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(visible(c.text), c.shown) << c.text;
}

TEST(DisplayText, TerminalSafeEscapesWhatActsOnATerminalAndKeepsTheRest) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"\x1b]2;title\x07", "\\x1B]2;title\\x07"},
      {"\x1b[2K\x1b[1A", "\\x1B[2K\\x1B[1A"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\x7f", "\\x09\\x0D\\x7F"},
      {"\x9b"
       "31m",
       "\\x9B31m"},                                           // C1 CSI as a raw byte: invalid UTF-8
      {"\xc2\x80\xc2\x9b\xc2\x9f", "\\u0080\\u009B\\u009F"},  // C1 controls as UTF-8
      {"abc\xe2\x80\xae"
       "fed",
       "abc\\u202Efed"},  // right-to-left override
      {"\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c",
       "\\u202A\\u2066\\u2069\\u200E\\u200F\\u061C"},
      {"\xff\xe2\x80", "\\xFF\\xE2\\x80"},  // invalid and cut-off sequences, byte by byte
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      // Neighbours of the escaped ranges, and ordinary text, pass unchanged.
      {"caf\xc3\xa9 \xc2\xb7 \xc2\xa0 \xe2\x80\xaf \xe2\x81\xa5 \xe2\x81\xaa \xe2\x86\x92 \\x1B",
       "caf\xc3\xa9 \xc2\xb7 \xc2\xa0 \xe2\x80\xaf \xe2\x81\xa5 \xe2\x81\xaa \xe2\x86\x92 \\x1B"},
      {"\xf0\x9f\x98\x80 ~", "\xf0\x9f\x98\x80 ~"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(terminal_safe(text), shown) << shown;
  }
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
      {"R\xE2\x80\xAE", "a control character or an invalid byte", "R\xE2\x80\xAE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(invisible_characters(c.text), c.named) << c.text;
    EXPECT_EQ(without_invisible_ends(c.text), c.bare) << c.text;
  }
}

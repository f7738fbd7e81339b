// Integer conversions against the C library they imitate.
#include "base/number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace relalg;

namespace {

// Runs text_to_int over fixed edge cases, views with no terminator, generated texts and canonical
// forms, then int_to_text up to both ends of the int32_t range. Where std::atoi is asked as well,
// the table values for too many digits hold only on a C library that reads into a 64-bit long,
// clamps there and keeps the low 32 bits: 4294967297 gives 1, and twenty-three nines give -1. The
// tests share no state.
TEST(TextToInt, ConvertsAsAtoiDoes) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},
      {"7", 7},
      {"-5", -5},
      {"+7", 7},
      {"007", 7},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-5", 0},
      {"- 5", 0},
      {" \t\v\f\r42", 42},
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", 2147483647},
      {"4294967297", 1},
      {"99999999999", 1215752191},
      {"9223372036854775807", -1},
      {"9223372036854775808", -1},
      {"99999999999999999999999", -1},
      {"-9223372036854775808", 0},
      {"-99999999999999999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_to_int(c.text), c.value) << c.text;
    EXPECT_EQ(text_to_int(c.text), std::atoi(c.text)) << c.text;
  }
}

TEST(TextToInt, StopsAtTheEndOfTheViewNotAtANul) {
  const std::string text = "12345";
  EXPECT_EQ(text_to_int(std::string_view(text).substr(0, 2)), 12);
  // The literal is split because \02 would be read as one octal escape; the length 3 keeps the NUL
  // and the 2 inside the view.
  EXPECT_EQ(text_to_int(std::string_view("4\0"
                                         "2",
                                         3)),
            4);
}

TEST(TextToInt, AgreesWithAtoiOnRandomTexts) {
  // A fixed seed and plain remainders give the same texts on every run, so a failure can be
  // repeated.
  std::mt19937 random(20261215);
  // No NUL is in here, since atoi would stop at one inside c_str().
  const std::string alphabet = "0123456789+- \t\r\vx";
  for (int round = 0; round < 200000; ++round) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(text_to_int(text), std::atoi(text.c_str())) << '"' << text << '"';
  }
}

TEST(TextToInt, TellsCanonicalTexts) {
  const struct {
    const char* text;
    bool canonical;
  } cases[] = {
      {"0", true},
      {"7", true},
      {"-12", true},
      {"2147483647", true},
      {"-2147483648", true},
      {"2147483648", false},
      {"-2147483649", false},
      {"4294967297", false},
      {"007", false},
      {"+7", false},
      {"-0", false},
      {" 7", false},
      {"7 ", false},
      {"", false},
      {"-", false},
      {"12abc", false},
      {"99999999999", false},
  };
  for (const auto& c : cases) {
    // Starts as the wrong answer, so a call that leaves the flag unset fails.
    bool canonical = !c.canonical;
    EXPECT_EQ(text_to_int(c.text, canonical), std::atoi(c.text)) << c.text;
    EXPECT_EQ(canonical, c.canonical) << c.text;
  }
}

TEST(IntToText, WritesAsAStreamDoes) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {7, "7"}, {-5, "-5"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
  for (const auto& c : cases) {
    int_digits digits;
    EXPECT_EQ(int_to_text(c.value, digits), c.text);
    EXPECT_EQ(std::string(int_to_text(c.value, digits)), std::to_string(c.value));
  }
}

}  // namespace

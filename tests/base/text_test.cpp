// Quoting, counts, ordinals, lists and "did you mean".
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/suggestion.h"

using namespace relalg;

// Checks the helpers that word messages, the search for a name in a list and the choice of a near
// name to suggest, each against literal results. Positions count from zero in ordinal but not in
// ordinal_number: ordinal(20) and ordinal_number(21) both give "21st", so swapping the two shifts
// a message by one.
TEST(Text, WordsForMessages) {
  EXPECT_EQ(quoted("R"), "\"R\"");
  EXPECT_EQ(count_of(0, "row"), "0 rows");
  EXPECT_EQ(count_of(1, "row"), "1 row");
  EXPECT_EQ(count_of(2, "value"), "2 values");
  EXPECT_EQ(ordinal(0), "first");
  EXPECT_EQ(ordinal(4), "fifth");
  EXPECT_EQ(ordinal(5), "6th");
  EXPECT_EQ(ordinal(20), "21st");
  // 11, 12, 13, 111 and 112 take "th" in spite of their last digit, while 21 and 101 follow it.
  const struct {
    size_t number;
    const char* written;
  } numbers[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {11, "11th"},
                 {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"}, {23, "23rd"},
                 {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"}};
  for (const auto& n : numbers) EXPECT_EQ(ordinal_number(n.number), n.written) << n.number;
  const std::vector<std::string> none, one{"a"}, two{"a", "b"}, three{"a", "b", "c"};
  EXPECT_EQ(spoken_list(none), "");
  EXPECT_EQ(spoken_list(one), "a");
  EXPECT_EQ(spoken_list(two), "a and b");
  EXPECT_EQ(spoken_list(three), "a, b and c");
  std::string escaped;
  // The escape is appended, not assigned, so both calls end up in one string.
  append_hex_escape(0x1B, escaped);
  append_hex_escape(0xFF, escaped);
  EXPECT_EQ(escaped, "\\x1B\\xFF");
}

TEST(Text, NamesAreLookedUpByteForByte) {
  const std::vector<std::string> names{"a", "b", "a"};
  // With a duplicate name the first position wins, 0 and not 2.
  EXPECT_EQ(position_of(names, "a"), 0);
  EXPECT_EQ(position_of(names, "b"), 1);
  EXPECT_EQ(position_of(names, "A"), -1);
  EXPECT_EQ(position_of(names, ""), -1);
  EXPECT_TRUE(is_one_of("b", names));
  const std::vector<std::string_view> listed{"a", "b", "a", "c", "b", "a"};
  // A name that occurs three times is still reported once, and c, which occurs once, is left out.
  EXPECT_EQ(repeated_names(listed), (std::vector<std::string_view>{"a", "b"}));
}

TEST(Suggestion, ClosestNameIsTheCaseFoldedOneOrWithinTwoEdits) {
  const std::vector<std::string> known{"Employee", "Dept", "select", "salary"};
  const struct {
    const char* name;
    const char* suggested;
  } cases[] = {
      {"employee", "Employee"},  // letter case first
      {"Employe", "Employee"},   // one deletion
      {"Emplyoee", "Employee"},  // two substitutions
      {"Depts", "Dept"},         // one insertion
      {"selct", "select"},
      {"salry", "salary"},
      {"Emp", ""},  // too far
      {"x", ""},
      {"Dept", ""},  // never itself
  };
  // "Emp" is three edits from "Dept", one too many, so the result is empty.
  for (const auto& c : cases) EXPECT_EQ(closest_name(c.name, known), c.suggested) << c.name;
}

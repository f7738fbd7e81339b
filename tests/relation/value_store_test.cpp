// The value lists of char columns and rows in transit.
#include "relation/value_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace relalg;

TEST(TextList, KeepsTextsInOrderAndAppendsOtherLists) {
  text_list texts;
  EXPECT_TRUE(texts.push_back("foo"));
  EXPECT_TRUE(texts.push_back(""));
  // The length is passed because a view made from the bare literal would end at the zero byte.
  EXPECT_TRUE(texts.push_back(std::string_view("a\0b", 3)));
  text_list more;
  EXPECT_TRUE(more.push_back("bar"));
  EXPECT_TRUE(texts.append(more));
  EXPECT_EQ(texts[0], "foo");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[2], std::string_view("a\0b", 3));
  EXPECT_EQ(texts[3], "bar");
  // Only the texts' own bytes count, with no terminators: 3 + 0 + 3 + 3.
  EXPECT_EQ(texts.byte_size(), 9u);
}

namespace {

// The texts of `list`, in order.
std::vector<std::string_view> texts_of(const text_list& list) {
  std::vector<std::string_view> texts;
  for (size_t i = 0; i < list.size(); ++i) texts.push_back(list[i]);
  return texts;
}

}  // namespace

// While every text lies inside the lent one, the list copies nothing and byte_size stays 0. The
// first text from elsewhere ends that for good: the texts held so far are copied too, and lent()
// becomes empty.
TEST(TextList, RefersToTheLentTextUntilATextLiesElsewhere) {
  const std::string lent = "foo, barbaz";
  const std::string_view within(lent);
  text_list texts;
  texts.lend(within);
  EXPECT_TRUE(texts.push_back(within.substr(0, 3)));
  EXPECT_TRUE(texts.push_back(within.substr(5, 3)));
  EXPECT_TRUE(texts.push_back(within.substr(11)));  // empty, at the very end
  EXPECT_TRUE(texts.push_back(within.substr(8)));   // the last bytes
  EXPECT_EQ(texts.byte_size(), 0u);
  EXPECT_EQ(texts.lent(), within);
  // The same bytes elsewhere are copied, and so, from then on, is every text.
  const std::string elsewhere = "bar";
  EXPECT_FALSE(texts.refers_to(elsewhere));
  // The lent text has 11 bytes and 8 + 4 = 12, so the start lies inside but the end does not. The
  // test must work on positions alone, since the last byte is not there to read.
  EXPECT_FALSE(texts.refers_to(std::string_view(lent.data() + 8, 4)));  // runs past the end
  EXPECT_TRUE(texts.push_back(elsewhere));
  EXPECT_EQ(texts.lent(), "");
  EXPECT_FALSE(texts.refers_to(within.substr(0, 3)));
  EXPECT_TRUE(texts.push_back(within.substr(0, 3)));
  EXPECT_EQ(texts_of(texts),
            (std::vector<std::string_view>{"foo", "bar", "", "baz", "bar", "foo"}));
  // All six texts are copies now, five of them 3 bytes long and one empty. The second foo and bar
  // are stored again, not shared.
  EXPECT_EQ(texts.byte_size(), 15u);
}

// Appending stays free of copies only when both lists were lent the same text. Otherwise the
// result owns everything: alpha and gamma make 5 + 5 = 10 bytes, delta and beta 5 + 4 = 9.
TEST(TextList, AppendsListsThatHoldTheirTextsEitherWay) {
  const std::string input = "alpha beta";
  const std::string other_input = "gamma";
  // A list lent `lent` (none when it is empty) that holds `texts`.
  const auto list_of = [](std::string_view lent, std::vector<std::string_view> texts) {
    auto list = std::make_unique<text_list>();
    if (!lent.empty()) list->lend(lent);
    for (std::string_view text : texts) list->push_back(text);
    return list;
  };
  const std::string_view in(input);
  const std::string_view other_in(other_input);
  const struct {
    const char* name;
    std::string_view lent;
    std::vector<std::string_view> held;
    std::string_view other_lent;
    std::vector<std::string_view> added;
    size_t bytes;  // copied after the append
  } cases[] = {
      {"both lent one text", in, {in.substr(0, 5)}, in, {in.substr(6)}, 0},
      {"lent texts differ", in, {in.substr(0, 5)}, other_in, {other_in}, 10},
      {"copies into a lent list", in, {in.substr(0, 5)}, "", {"delta"}, 10},
      {"lent into a list of copies", "", {"delta"}, in, {in.substr(6)}, 9},
      {"both copies", "", {"delta"}, "", {"x", ""}, 6},
  };
  for (const auto& c : cases) {
    const auto list = list_of(c.lent, c.held);
    const auto other = list_of(c.other_lent, c.added);
    EXPECT_TRUE(list->append(*other)) << c.name;
    std::vector<std::string_view> expected = c.held;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    // Expected and found texts are compared by content, since after a copy they lie at different
    // places.
    std::vector<std::string> texts(expected.begin(), expected.end());
    std::vector<std::string> found;
    for (std::string_view text : texts_of(*list)) found.emplace_back(text);
    EXPECT_EQ(found, texts) << c.name;
    EXPECT_EQ(list->byte_size(), c.bytes) << c.name;
  }
}

TEST(RowTexts, IntValuesAreWrittenIntoTheRowItself) {
  row_texts row;
  // The smallest int is written as a difference because 2147483648 does not fit an int. Its text
  // is the longest an int can have, 11 characters, so it tests the room kept for each number.
  row.add(-2147483647 - 1);
  row.add("x");
  row.add(7);
  ASSERT_EQ(row.values().size(), 3u);
  // Checked after the later adds, so the first number's text must have stayed intact while the row
  // grew.
  EXPECT_EQ(row.values()[0], "-2147483648");
  EXPECT_EQ(row.values()[1], "x");
  EXPECT_EQ(row.values()[2], "7");
  row.clear();
  EXPECT_TRUE(row.values().empty());
}

// The value lists of char columns and rows in transit.
#include "value_store.h"

#include <gtest/gtest.h>

using namespace relalg;

TEST(TextList, KeepsTextsInOrderAndAppendsOtherLists) {
  text_list texts;
  EXPECT_TRUE(texts.push_back("foo"));
  EXPECT_TRUE(texts.push_back(""));
  EXPECT_TRUE(texts.push_back(std::string_view("a\0b", 3)));
  text_list more;
  EXPECT_TRUE(more.push_back("bar"));
  EXPECT_TRUE(texts.append(more));
  EXPECT_EQ(texts[0], "foo");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[2], std::string_view("a\0b", 3));
  EXPECT_EQ(texts[3], "bar");
  EXPECT_EQ(texts.byte_size(), 9u);
}

TEST(RowTexts, IntValuesAreWrittenIntoTheRowItself) {
  row_texts row;
  row.add(-2147483647 - 1);
  row.add("x");
  row.add(7);
  ASSERT_EQ(row.values().size(), 3u);
  EXPECT_EQ(row.values()[0], "-2147483648");
  EXPECT_EQ(row.values()[1], "x");
  EXPECT_EQ(row.values()[2], "7");
  row.clear();
  EXPECT_TRUE(row.values().empty());
}

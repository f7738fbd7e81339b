// The row inserter: its two-thread path gives the rows, their order, the index and the faults of
// its one-thread path, and the shared loops stop on caches that were not filled.
#include "relation/row_inserter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "fixtures.h"
#include "relation/shared_insert.h"

using namespace relalg;

namespace {

const insert_threads k_one_thread{1};
// Every batch shared, however small, so that small tables take the two-thread path.
const insert_threads k_two_threads{2, 1};

using fault_list = std::vector<std::tuple<size_t, line_fault::what, int>>;

// What adding lines did: the printed table, the faults, and whether the index finds each row.
struct outcome {
  std::string printed;
  fault_list faults;
  bool index_finds_every_row = false;

  bool operator==(const outcome&) const = default;
};

// True when the duplicate test finds every row of `t`, as its text forms.
bool index_finds_every_row(const table& t) {
  for (int r = 0; r < t.getnumofrows(); ++r) {
    row_texts row;
    t.getline(r, row);
    if (!t.isexistrow(row.values())) return false;
  }
  return true;
}

outcome with_lines(const char* header, const std::vector<std::string_view>& held,
                   const std::vector<std::string_view>& lines, insert_threads threads) {
  auto t = table_of(header, held);
  outcome result;
  for (const line_fault& f : row_inserter(*t, threads).add_data_lines(lines)) {
    result.faults.emplace_back(f.position, f.fault, f.attribute);
  }
  result.printed = t->gettabledata();
  result.index_finds_every_row = index_finds_every_row(*t);
  return result;
}

// `count` data lines from a small domain, so that many repeat within the batch and across it.
std::vector<std::string> repeating_lines(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(std::to_string(random() % 40) + ", n" + std::to_string(random() % 5));
  }
  return lines;
}

TEST(RowInserter, TwoThreadsAddDataLinesAsOneDoes) {
  const std::vector<std::string> many = repeating_lines(500, 3);
  const struct {
    const char* header;
    std::vector<std::string_view> held;
    std::vector<std::string_view> lines;
  } cases[] = {
      // Found among the rows held, found earlier in the batch, too many and too few values.
      {"R(a int, b char(3))",
       {"1, x", "5, q"},
       {"1, x", "2, y", "2, y", "3, z", "1, x, extra", "4", "5, q", "2, y"}},
      // Values stored otherwise than written: the shared path gives the batch back.
      {"R(a int, b char(3))", {"7, abc"}, {"007, abc", "7, abcdef", "7, abc", "+7, abc"}},
      {"R(a int, b char(3))", {}, {}},
      {"R(a char(2))", {}, {"", " ", "x", ""}},
      {"R(a int, b char(3))", {"0, n0"}, {many.begin(), many.end()}},
  };
  for (const auto& c : cases) {
    const outcome one = with_lines(c.header, c.held, c.lines, k_one_thread);
    EXPECT_TRUE(one.index_finds_every_row) << c.header;
    EXPECT_EQ(with_lines(c.header, c.held, c.lines, k_two_threads), one) << c.header;
  }
}

TEST(RowInserter, TwoThreadsAddRowsOfATableAsOneDoes) {
  const std::vector<std::string> many = repeating_lines(300, 5);
  const auto source = table_of("S(a int, b char(3))", {many.begin(), many.end()});
  auto view = std::make_unique<table>();
  view->setattrnames(source->getattrnames());
  view->setattrtypes(source->getattrtypes());
  view->view_rows(*source, row_ids{9, 3, 0, 7, 1});
  const struct {
    const char* name;
    const table* source;
    std::vector<int> columns;
    const char* header;
  } cases[] = {
      {"whole rows", source.get(), {0, 1}, "T(a int, b char(3))"},
      {"one column", source.get(), {1}, "T(b char(3))"},
      {"columns swapped", source.get(), {1, 0}, "T(b char(3), a int)"},
      {"a view", view.get(), {0, 1}, "T(a int, b char(3))"},
  };
  for (const auto& c : cases) {
    std::string printed[2];
    for (const int threads : {1, 2}) {
      auto target = table_of(c.header);
      row_inserter(*target, {threads, 1}).add_rows_of(*c.source, c.columns);
      EXPECT_TRUE(index_finds_every_row(*target)) << c.name;
      printed[threads - 1] = target->gettabledata();
    }
    EXPECT_EQ(printed[1], printed[0]) << c.name;
  }
}

TEST(RowInserter, TwoThreadsReferToTheLentTextAsOneDoes) {
  const std::string input = "1, ab\n2, cd\n3, abcdef\n5, gh\n";
  const std::string elsewhere = "4, ef";
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < input.size(); start = input.find('\n', start) + 1) {
    lines.push_back(std::string_view(input).substr(start, input.find('\n', start) - start));
  }
  const struct {
    const char* name;
    std::vector<std::vector<std::string_view>> batches;
    size_t copied;  // bytes of text the table holds copies of
  } cases[] = {
      {"every value within the input", {{lines[0], lines[1], lines[3], lines[0]}}, 0},
      {"a value cut to its width", {{lines[0], lines[2]}}, 0},
      {"a value elsewhere in the second batch", {{lines[0], lines[1]}, {elsewhere, lines[3]}}, 8},
  };
  for (const auto& c : cases) {
    std::string printed[2];
    for (const int threads : {1, 2}) {
      auto target = table_of("R(a int, b char(3))");
      target->lend_texts(input);
      for (const auto& batch : c.batches) row_inserter(*target, {threads, 1}).add_data_lines(batch);
      EXPECT_TRUE(index_finds_every_row(*target)) << c.name;
      EXPECT_EQ(target->text_bytes(1), c.copied) << c.name;
      printed[threads - 1] = target->gettabledata();
    }
    EXPECT_EQ(printed[1], printed[0]) << c.name;
  }
}

TEST(RowInserter, CopiedRowsKeepTheSourceIndex) {
  const std::vector<std::string> many = repeating_lines(200, 9);
  const auto source = table_of("S(a int, b char(3))", {many.begin(), many.end()});
  std::string copied = source->gettabledata();
  copied[0] = 'T';
  for (const bool two_threads : {false, true}) {
    auto target = table_of("T(a int, b char(3))");
    row_inserter::copy_rows_of(*target, *source, 10, two_threads);
    EXPECT_EQ(target->gettabledata(), copied);
    EXPECT_TRUE(index_finds_every_row(*target));
    const std::vector<std::string_view> more = {"1000, new", "0, n0"};
    row_inserter(*target, {two_threads ? 2 : 1, 1}).add_data_lines(more);
    EXPECT_EQ(target->getnumofrows(), source->getnumofrows() + 1);
  }
}

// The shared loops read the target's index and the source's fingerprints on two threads: a
// cache not filled before they start stops the run at the assert that guards it.
TEST(RowInserterDeathTest, SharedLoopsStopOnCachesNotFilled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<int> whole{0};
  const auto source = table_of("S(a int)", {"1", "2", "3"});
  auto never_indexed = table_of("T(a int)");
  EXPECT_DEATH(shared_insert{*never_indexed}, "covers");
  auto target = table_of("T(a int)");
  target->index_rows();
  EXPECT_DEATH(shared_insert(*target).add_rows_of(*source, whole), "has_fingerprints");
  source->keep_fingerprints();
  shared_insert(*target).add_rows_of(*source, whole);
  EXPECT_EQ(target->gettabledata(), "T(a int)\n1\n2\n3\n");
}

}  // namespace

// Micro-benchmarks of the inner loops: data lines into a table (splitting, conversion and the
// duplicate test), rows taken from another table, the printed form, and the row hash (XXH3)
// against the hand-written hash it replaced.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "algebra/row_transfer.h"
#include "relation/row_inserter.h"
#include "relation/table.h"
#include "relation/table_printer.h"

using namespace relalg;

namespace {

// Data lines "a, nameK" with about 5% repeated lines.
std::vector<std::string> data_lines(size_t count) {
  // The fixed seed makes the same count yield the same lines on each call, so RowHash and
  // RowHashHandWritten hash identical rows and can be compared.
  std::mt19937 random(7);
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) {
    // The test of i comes first because the repeat is drawn from the i lines already made, and
    // random() % 0 is undefined for the first line.
    if (i > 0 && random() % 20 == 0) {
      lines.push_back(lines[random() % i]);
    } else {
      // Numbers come from a range ten times the line count, so fresh lines seldom coincide by
      // chance, while names recur: 1024 lines share 1024 / 50 + 1 = 21 names. The + 1 keeps the
      // divisor above zero for counts under 50.
      lines.push_back(std::to_string(random() % (10 * count)) + ", name" +
                      std::to_string(random() % (count / 50 + 1)));
    }
  }
  return lines;
}

table filled_table(const std::vector<std::string_view>& lines) {
  table filled;
  filled.build(read_header("R(a int, b char(20))"));
  row_inserter(filled, insert_threads::of_run()).add_data_lines(lines);
  return filled;
}

void DataLinesIntoTable(benchmark::State& state) {
  const std::vector<std::string> owned = data_lines(static_cast<size_t>(state.range(0)));
  // These are views into the strings of `owned`, which must stay alive and unchanged while they
  // are in use. Both are made before the timed loop, so generating text is not measured.
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  for (auto _ : state) benchmark::DoNotOptimize(filled_table(lines).getnumofrows());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DataLinesIntoTable)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void RowsFromAnotherTable(benchmark::State& state) {
  const std::vector<std::string> owned = data_lines(static_cast<size_t>(state.range(0)));
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  const table source = filled_table(lines);
  // The copy has the source's columns in reverse, b (column 1) before a (column 0). The names and
  // types set below must follow the order of this array.
  const int columns[] = {1, 0};
  for (auto _ : state) {
    // A new table in each pass makes every pass start empty; in a kept one, later passes would
    // meet their own rows again as duplicates.
    table copy;
    copy.setattrnames({"b", "a"});
    copy.setattrtypes({"20", "int"});
    copy.createvectors();
    add_rows_of(copy, source, columns);
    benchmark::DoNotOptimize(copy.getnumofrows());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RowsFromAnotherTable)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void PrintedRows(benchmark::State& state) {
  const std::vector<std::string> owned = data_lines(static_cast<size_t>(state.range(0)));
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  const table source = filled_table(lines);
  // Declared outside the loop so that its storage can be reused, and passes after the first
  // measure printing rather than the growth of the string.
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (int row = 0; row < source.getnumofrows(); ++row) {
      print_row(source, row, text);
      text += "\r\n";
    }
    benchmark::DoNotOptimize(text.data());
  }
  // Counts the rows the table holds, not the lines it was filled from, since repeated lines can
  // leave it with fewer.
  state.SetItemsProcessed(state.iterations() * source.getnumofrows());
}
BENCHMARK(PrintedRows)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The values of the data lines, two per row.
std::vector<std::string_view> row_values(const std::vector<std::string>& lines) {
  // The values are views into `lines`, so the caller must keep those strings for as long as it
  // uses the result.
  std::vector<std::string_view> values;
  std::vector<std::string_view> pieces;
  for (const std::string& line : lines) {
    table::getcomp(line, pieces);
    values.insert(values.end(), pieces.begin(), pieces.end());
  }
  return values;
}

// Hashes every row of two values with `hash_row`, as the duplicate test does.
template <class HashRow>
void hash_rows(benchmark::State& state, HashRow&& hash_row) {
  const std::vector<std::string> owned = data_lines(static_cast<size_t>(state.range(0)));
  const std::vector<std::string_view> values = row_values(owned);
  for (auto _ : state) {
    uint64_t all = 0;
    // Row i / 2 starts at values[i], which holds only while each line gives exactly two values;
    // one line with another count would shift all rows after it. The XOR makes the result depend
    // on the hash calls. Equal rows cancel out in it, which does no harm because the value itself
    // is not used.
    for (size_t i = 0; i < values.size(); i += 2) all ^= hash_row(&values[i]);
    benchmark::DoNotOptimize(all);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RowHash(benchmark::State& state) {
  hash_rows(state, [](const std::string_view* row) { return hash_of(std::span(row, 2), 2); });
}
BENCHMARK(RowHash)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The hand-written text hash that XXH3 replaced: 8 bytes at a time, each mixed in with a
// multiply and two shifts.
uint64_t mix(uint64_t x) {
  // A multiply carries bits only upwards, so the shifts bring the high half down before and after
  // it. Each step can be undone, so different inputs give different results, and 0 stays 0.
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93;
  x ^= x >> 32;
  return x;
}

// Packs the last 1 to 7 bytes of a text into one word; `count` must not be 0, or byte(count - 1)
// would read before the text. From 4 bytes on, two reads that may overlap cover them all: for 6
// bytes, 0 to 3 and 2 to 5. Below that, first, middle and last byte do: 3 bytes give 0, 1, 2, and
// 2 bytes give 0, 1, 1.
uint64_t read_tail(const char* bytes, size_t count) {
  if (count >= 4) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, bytes, 4);
    std::memcpy(&tail, bytes + count - 4, 4);
    return uint64_t{head} << 32 | tail;
  }
  const auto byte = [&](size_t at) { return uint64_t{static_cast<unsigned char>(bytes[at])}; };
  return byte(0) << 16 | byte(count / 2) << 8 | byte(count - 1);
}

uint64_t hand_written_hash(std::string_view text, uint64_t hash) {
  constexpr uint64_t k_multiplier = 0x9e3779b97f4a7c15;
  const char* bytes = text.data();
  size_t left = text.size();
  // The length goes in first because read_tail repeats bytes: "a" and "aa" both give the tail
  // 0x616161, and only their lengths tell them apart.
  hash = mix(hash ^ (left * k_multiplier));
  for (; left >= 8; left -= 8, bytes += 8) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    hash = mix(hash ^ word) * k_multiplier;
  }
  if (left > 0) hash = mix(hash ^ read_tail(bytes, left)) * k_multiplier;
  return hash;
}

void RowHashHandWritten(benchmark::State& state) {
  hash_rows(state, [](const std::string_view* row) {
    uint64_t hash = k_row_hash_seed;
    // The hash of the first value is the starting hash of the second, so the order of the values
    // counts.
    for (int i = 0; i < 2; ++i) hash = hand_written_hash(row[i], hash);
    return hash;
  });
}
BENCHMARK(RowHashHandWritten)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

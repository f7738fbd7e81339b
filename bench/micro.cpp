// Micro-benchmarks of the inner loops: data lines into a table (splitting, conversion and the
// duplicate test), rows taken from another table, and the printed form.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "row_transfer.h"
#include "table.h"
#include "table_printer.h"

namespace {

// Data lines "a, nameK" with about 5% repeated lines.
std::vector<std::string> data_lines(size_t count) {
  std::mt19937 random(7);
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && random() % 20 == 0) {
      lines.push_back(lines[random() % i]);
    } else {
      lines.push_back(std::to_string(random() % (10 * count)) + ", name" +
                      std::to_string(random() % (count / 50 + 1)));
    }
  }
  return lines;
}

table filled_table(const std::vector<std::string_view>& lines) {
  table filled;
  filled.build("R(a int, b char(20))");
  filled.addlines(lines);
  return filled;
}

void DataLinesIntoTable(benchmark::State& state) {
  const std::vector<std::string> owned = data_lines(static_cast<size_t>(state.range(0)));
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  for (auto _ : state) benchmark::DoNotOptimize(filled_table(lines).getnumofrows());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DataLinesIntoTable)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void RowsFromAnotherTable(benchmark::State& state) {
  const std::vector<std::string> owned = data_lines(static_cast<size_t>(state.range(0)));
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  const table source = filled_table(lines);
  const int columns[] = {1, 0};
  for (auto _ : state) {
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
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (int row = 0; row < source.getnumofrows(); ++row) {
      print_row(source, row, text);
      text += "\r\n";
    }
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * source.getnumofrows());
}
BENCHMARK(PrintedRows)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

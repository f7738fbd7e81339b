// Generated databases: the first one empty, then small random ones over per-attribute value pools.
#include "database_search.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <set>

#include "number.h"

namespace relalg {

namespace {

// Values sampled from one attribute of the model for its own pool, and for the pools of the
// other attributes of its kind (int or char), so that joins find equal values.
constexpr size_t k_sampled_values = 12;
constexpr size_t k_shared_values = 4;
// The most rows a generated table holds.
constexpr int k_most_rows = 6;

// `text` as an attribute of type `type` stores it: atoi for int, cut to the width for char.
std::string stored(const std::string& text, const std::string& type) {
  if (type == "int") return std::to_string(text_to_int(text));
  const int32_t width = text_to_int(type);
  return width >= 0 && static_cast<size_t>(width) < text.size() ? text.substr(0, width) : text;
}

// True when `text` can stand in a data line as one value, unchanged.
bool fits_a_value(const std::string& text) {
  return text.find_first_of(",\n\r") == std::string::npos &&
         (text.empty() || (text.front() != ' ' && text.back() != ' '));
}

// Adds `count` values of attribute `column` of `t`, evenly spread over its rows, to `pool`.
void sample_values(const check_table& t, size_t column, size_t count, const std::string& type,
                   std::set<std::string>& pool) {
  const size_t step = std::max<size_t>(1, t.rows.size() / count);
  for (size_t row = 0; row < t.rows.size(); row += step) {
    pool.insert(stored(t.rows[row][column], type));
  }
}

// The values a generated row takes for attribute `column` of table `table`: some of its own,
// a few of the other attributes of its kind, the operands and the numbers next to them, and
// for a char attribute the same numbers with a leading zero.
std::vector<std::string> value_pool(const check_database& model, size_t table, size_t column,
                                    const std::vector<std::string>& operands) {
  const std::string& type = model.tables[table].attribute_types[column];
  std::set<std::string> pool;
  sample_values(model.tables[table], column, k_sampled_values, type, pool);
  for (const check_table& other : model.tables) {
    for (size_t c = 0; c < other.attribute_types.size(); ++c) {
      if ((other.attribute_types[c] == "int") == (type == "int")) {
        sample_values(other, c, k_shared_values, type, pool);
      }
    }
  }
  for (const std::string& operand : operands) {
    const int64_t number = text_to_int(operand);
    std::string leading_zero = std::to_string(number);
    leading_zero.insert(leading_zero.begin(), '0');
    for (const std::string& near :
         {operand, std::to_string(number - 1), std::to_string(number + 1), leading_zero}) {
      if (fits_a_value(near)) pool.insert(stored(near, type));
    }
  }
  if (pool.empty()) pool.insert(stored("0", type));
  return {pool.begin(), pool.end()};
}

// One generated table: up to `most` rows of values from the pools.
std::vector<std::vector<std::string>> generated_rows(
    const std::vector<std::vector<std::string>>& pools, int most, std::mt19937& random) {
  std::set<std::vector<std::string>> rows;
  const int count = std::uniform_int_distribution<int>(0, most)(random);
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> row;
    for (const auto& pool : pools) {
      row.push_back(pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)]);
    }
    rows.insert(std::move(row));
  }
  return {rows.begin(), rows.end()};
}

}  // namespace

search_outcome search_databases(const check_database& model, const query_pair& pair,
                                const std::vector<std::string>& operands,
                                const search_limits& limits) {
  std::vector<std::vector<std::vector<std::string>>> pools;
  for (size_t t = 0; t < model.tables.size(); ++t) {
    auto& table_pools = pools.emplace_back();
    for (size_t column = 0; column < model.tables[t].attribute_names.size(); ++column) {
      table_pools.push_back(value_pool(model, t, column, operands));
    }
  }
  std::mt19937 random(limits.seed);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(limits.seconds));
  search_outcome outcome;
  outcome.database = model;
  while (outcome.tried == 0 || std::chrono::steady_clock::now() < deadline) {
    const int most = static_cast<int>(outcome.tried % k_most_rows) + 1;
    for (size_t t = 0; t < model.tables.size(); ++t) {
      outcome.database.tables[t].rows = outcome.tried == 0 ? std::vector<std::vector<std::string>>{}
                                                           : generated_rows(pools[t], most, random);
    }
    ++outcome.tried;
    outcome.database.source = "generated database " + std::to_string(outcome.tried);
    if (pair.differ(outcome.database, outcome.database.all_rows())) {
      outcome.found = true;
      return outcome;
    }
  }
  return outcome;
}

}  // namespace relalg

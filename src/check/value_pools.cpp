// Building the value pools of generated databases.
#include "value_pools.h"

#include <algorithm>
#include <set>

#include "header_syntax.h"
#include "number.h"

namespace relalg {

namespace {

// Values sampled from one attribute for its own pool, and for the odd values of the other
// attributes of its kind (int or char), so that joins over undeclared keys find equal values.
constexpr size_t k_sampled_values = 12;
constexpr size_t k_shared_values = 4;

// True when `text` can stand in a data line as one value, unchanged.
bool fits_a_value(const std::string& text) {
  return text.find_first_of(",\n\r") == std::string::npos &&
         (text.empty() || (text.front() != ' ' && text.back() != ' '));
}

// True when `text` begins like a number: a digit, or a sign and a digit.
bool looks_numeric(const std::string& text) {
  const size_t digit = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return digit < text.size() && text[digit] >= '0' && text[digit] <= '9';
}

// True when some table of `db` has an attribute named `name`.
bool names_an_attribute(const check_database& db, const std::string& name) {
  return std::any_of(db.tables.begin(), db.tables.end(), [&](const check_table& t) {
    return std::find(t.attribute_names.begin(), t.attribute_names.end(), name) !=
           t.attribute_names.end();
  });
}

// Adds `count` values of attribute `column` of `t`, evenly spread over its rows, to `pool`.
void sample_values(const check_table& t, size_t column, size_t count, const std::string& type,
                   std::set<std::string>& pool) {
  const size_t step = std::max<size_t>(1, t.rows.size() / count);
  for (size_t row = 0; row < t.rows.size(); row += step) {
    pool.insert(stored_as(t.rows[row][column], type));
  }
}

// The constants the queries compare attribute `name` with, and for an int the numbers next to
// them: what a reader expects there.
void add_compared(const check_database& db, const std::vector<compared_pair>& pairs,
                  const std::string& name, const std::string& type, std::set<std::string>& pool) {
  for (const auto& [first, second] : pairs) {
    const std::string& constant = first == name ? second : second == name ? first : name;
    if (constant == name || !fits_a_value(constant) || names_an_attribute(db, constant)) continue;
    if (type != k_int_type) {
      pool.insert(stored_as(constant, type));
      continue;
    }
    if (!looks_numeric(constant)) continue;
    const int64_t number = text_to_int(constant);
    for (int64_t near : {number - 1, number, number + 1})
      pool.insert(stored_as(std::to_string(near), type));
  }
}

// Every operand, the numbers next to each and its number with a leading zero.
void add_odd_operands(const std::vector<std::string>& operands, const std::string& type,
                      std::set<std::string>& pool) {
  for (const std::string& operand : operands) {
    const int64_t number = text_to_int(operand);
    std::string leading_zero = std::to_string(number);
    leading_zero.insert(leading_zero.begin(), '0');
    for (const std::string& near :
         {operand, std::to_string(number - 1), std::to_string(number + 1), leading_zero}) {
      if (fits_a_value(near)) pool.insert(stored_as(near, type));
    }
  }
}

attribute_pools pools_of(const check_database& model, size_t table, size_t column,
                         const std::vector<std::string>& operands,
                         const std::vector<compared_pair>& pairs) {
  const std::string& type = model.tables[table].attribute_types[column];
  std::set<std::string> usual;
  sample_values(model.tables[table], column, k_sampled_values, type, usual);
  add_compared(model, pairs, model.tables[table].attribute_names[column], type, usual);
  if (usual.empty()) usual.insert(stored_as(type == k_int_type ? "1" : "a", type));
  std::set<std::string> all = usual;
  for (const check_table& other : model.tables) {
    for (size_t c = 0; c < other.attribute_types.size(); ++c) {
      if ((other.attribute_types[c] == k_int_type) == (type == k_int_type)) {
        sample_values(other, c, k_shared_values, type, all);
      }
    }
  }
  add_odd_operands(operands, type, all);
  return {{usual.begin(), usual.end()}, {all.begin(), all.end()}};
}

}  // namespace

std::vector<std::vector<attribute_pools>> value_pools(const check_database& model,
                                                      const std::vector<std::string>& operands,
                                                      const std::vector<compared_pair>& pairs) {
  std::vector<std::vector<attribute_pools>> pools(model.tables.size());
  for (size_t t = 0; t < model.tables.size(); ++t) {
    for (size_t column = 0; column < model.tables[t].attribute_names.size(); ++column) {
      pools[t].push_back(pools_of(model, t, column, operands, pairs));
    }
  }
  return pools;
}

}  // namespace relalg

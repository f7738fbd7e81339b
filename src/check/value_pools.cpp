// Building the value pools of generated databases.
#include "check/value_pools.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/number.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

// Values sampled from one attribute for its own pool, and for the odd values of the other
// attributes of its kind (int or char), so that joins over undeclared keys find equal values.
constexpr size_t k_sampled_values = 12;
constexpr size_t k_shared_values = 4;
// The most values of other attributes in the odd values of one type.
constexpr size_t k_most_shared_values = 48;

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

// Adds `count` values of attribute `column` of `t`, evenly spread over its rows, to `pool`.
void sample_values(const check_table& t, size_t column, size_t count, const std::string& type,
                   std::set<std::string>& pool) {
  const size_t step = std::max<size_t>(1, t.rows.size() / count);
  for (size_t row = 0; row < t.rows.size(); row += step) {
    pool.insert(stored_as(t.rows[row][column], type));
  }
}

// The constants the queries compare attribute `name` with, and for an int the numbers next to
// them: what a reader expects there. `attribute_names` are those of every table.
void add_compared(const std::set<std::string>& attribute_names,
                  const std::vector<compared_pair>& pairs, const std::string& name,
                  const std::string& type, std::set<std::string>& pool) {
  for (const auto& [first, second] : pairs) {
    const std::string& constant = first == name ? second : second == name ? first : name;
    if (constant == name || !fits_a_value(constant) || attribute_names.contains(constant)) continue;
    if (type != k_int_type) {
      pool.insert(stored_as(constant, type));
      continue;
    }
    if (!looks_numeric(constant)) continue;
    const int64_t number = text_to_int(constant);
    for (int64_t near : {number - 1, number, number + 1}) {
      pool.insert(stored_as(std::to_string(near), type));
    }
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

// Builds the pools, the odd values once for each type.
class pool_maker {
 public:
  pool_maker(const check_database& model, const std::vector<std::string>& operands,
             const std::vector<compared_pair>& pairs)
      : model(model), operands(operands), pairs(pairs) {
    for (const check_table& t : model.tables) {
      attribute_names.insert(t.attribute_names.begin(), t.attribute_names.end());
    }
  }

  attribute_pools pools_of(size_t table, size_t column) {
    const std::string& type = model.tables[table].attribute_types[column];
    std::set<std::string> usual;
    sample_values(model.tables[table], column, k_sampled_values, type, usual);
    add_compared(attribute_names, pairs, model.tables[table].attribute_names[column], type, usual);
    if (usual.empty()) usual.insert(stored_as(type == k_int_type ? "1" : "a", type));
    return {{usual.begin(), usual.end()}, odd_of(type)};
  }

 private:
  // The odd values of an attribute of `type`: values of the attributes of its kind, at most
  // k_most_shared_values of them, and the operands with their neighbours.
  std::shared_ptr<const std::vector<std::string>> odd_of(const std::string& type) {
    auto& odd = odd_by_type[type];
    if (odd) return odd;
    std::set<std::string> values;
    for (const check_table& other : model.tables) {
      for (size_t c = 0; c < other.attribute_types.size(); ++c) {
        if (values.size() >= k_most_shared_values) break;
        if ((other.attribute_types[c] == k_int_type) == (type == k_int_type)) {
          sample_values(other, c, k_shared_values, type, values);
        }
      }
    }
    add_odd_operands(operands, type, values);
    odd = std::make_shared<const std::vector<std::string>>(values.begin(), values.end());
    return odd;
  }

  const check_database& model;
  const std::vector<std::string>& operands;
  const std::vector<compared_pair>& pairs;
  std::set<std::string> attribute_names;
  std::map<std::string, std::shared_ptr<const std::vector<std::string>>> odd_by_type;
};

}  // namespace

std::vector<std::vector<attribute_pools>> value_pools(const check_database& model,
                                                      const std::vector<std::string>& operands,
                                                      const std::vector<compared_pair>& pairs) {
  pool_maker maker(model, operands, pairs);
  std::vector<std::vector<attribute_pools>> pools(model.tables.size());
  for (size_t t = 0; t < model.tables.size(); ++t) {
    for (size_t column = 0; column < model.tables[t].attribute_names.size(); ++column) {
      pools[t].push_back(maker.pools_of(t, column));
    }
  }
  return pools;
}

}  // namespace relalg

// Generated databases over the tables of a model database, each keeping the declared keys: the
// first empty, then in three stages of the count, rows of the model's own tables, rows of the
// values a reader expects, and rows of every value of the pools.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "check/check_database.h"
#include "check/key_constraints.h"
#include "check/value_pools.h"

namespace relalg {

class database_generator {
 public:
  // Databases over the tables of `model`, `count` after the empty one, their values drawn from
  // `model`, the comparison `operands` and the operands of each comparison, `pairs`; their
  // choices from `seed` alone.
  database_generator(const check_database& model, const std::vector<std::string>& operands,
                     const std::vector<compared_pair>& pairs, const key_constraints& constraints,
                     long count, unsigned seed);

  // Database `number`, 0 (the empty one) to `count`; called with increasing numbers.
  check_database database(long number);

 private:
  enum class stage { model_rows, usual_values, all_values };

  // A number below `bound` (at least 1).
  size_t pick(size_t bound) { return static_cast<size_t>(random() % bound); }
  std::vector<std::vector<std::string>> model_rows(int table, const check_database& made, int most);
  std::vector<std::vector<std::string>> value_rows(int table, const check_database& made, int most,
                                                   stage from);
  // Copies into `row` the referred values of a row of each parent already made.
  void refer(int table, const check_database& made, std::vector<std::string>& row);

  const check_database& model;  // outlives the generator
  key_constraints constraints;
  long count;
  std::vector<std::vector<attribute_pools>> pools;
  std::vector<int> order;  // tables referred to come before the tables that refer to them
  std::mt19937 random;
};

}  // namespace relalg

// Shapes of choices of rows, so that proving a counterexample smallest evaluates one choice of
// each shape instead of every choice.
//
// The evaluator looks at values in few ways only: it compares texts for equality (EQ, NEQ,
// union, minus) and numbers as atoi reads them (LT ... GTE), against each other and against the
// operands of the comparisons; union turns a value into the int form of its number or cuts it
// to a char width. Two choices of rows are therefore alike when a renaming of their values,
// fixing the operands, maps one onto the other and keeps all of that: the same tables in the same
// order, and for each value its place among the operands' numbers, the operand it equals and
// whether it is the int form of its number; for each two values of one place, their order and
// whether their texts are equal. Both choices then tell the queries apart or neither does. The
// shape lists exactly these facts. Cutting to a char width does not keep them, so shapes are only
// usable when no value, nor the int form of its number, is longer than the narrowest width the
// queries may cut a value to (narrowest_cut).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/check_database.h"

namespace relalg {

class choice_shapes {
 public:
  // Shapes of choices of the rows of `db`, for queries whose comparisons have the operands
  // `operands` and which may cut values to `narrowest_cut` bytes.
  choice_shapes(const check_database& db, const std::vector<std::string>& operands,
                int32_t narrowest_cut);

  // False when some value could be cut: every choice must then be evaluated.
  bool usable() const { return can_rename; }
  // The shape of the choice `rows`, as a key.
  std::string key(const row_choice& rows) const;

 private:
  struct value_facts {
    int text = 0;        // the same for equal texts
    int32_t number = 0;  // as atoi reads it
    int place = 0;     // 2i + 1: equals the i-th operand number; 2i: between the (i-1)-th and i-th
    int operand = -1;  // the operand whose text it is, or -1
    bool int_form = false;
  };

  std::vector<std::vector<value_facts>> facts;  // by row number
  std::vector<int> table_of;                    // by row number
  bool can_rename = true;
};

}  // namespace relalg

// Watching an evaluation for set operations over attributes of different types.
#include "check/value_conversions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/number.h"
#include "base/text.h"
#include "check/call_watch.h"
#include "messages/language_names.h"
#include "relation/table.h"

namespace relalg {

namespace {

// Notes the char widths of the attributes that two operands of a set operation pair with an
// attribute of another type.
class conversion_watch : public call_watch {
 public:
  int32_t narrowest = INT32_MAX;

  void operator_starting(std::initializer_list<const table*> operands, std::string_view) override {
    if (operands.size() != 2 || !is_one_of(innermost_call(), k_position_paired_functions)) return;
    const auto& first = (*operands.begin())->getattrtypes();
    const auto& second = (*(operands.begin() + 1))->getattrtypes();
    for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
      if (first[i] == second[i]) continue;
      for (const std::string& type : {first[i], second[i]}) {
        const int32_t width = type == "int" ? 0 : text_to_int(type);
        if (width >= 1) narrowest = std::min(narrowest, width);
      }
    }
  }
};

}  // namespace

int32_t narrowest_cut(const check_database& db, std::initializer_list<std::string_view> queries) {
  const row_choice none;
  loaded_tables empty(input_text(db, "", &none), db.source);
  conversion_watch watch;
  for (std::string_view query : queries) empty.evaluate(query, &watch);
  return watch.narrowest;
}

}  // namespace relalg

// The faults of operands that an operator cannot give a meaning to, found before the operator
// runs: a union whose second table lacks attributes, a minus whose second table has more, a
// project of a name that is no attribute, a rename with the wrong number of names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "relation/table.h"

namespace relalg {

// Why an operator cannot run on its operands.
struct operand_fault {
  std::string message;
  std::string_view place;  // the name at fault (a part of the query); empty: the call itself
};

// union(first, second): the second table has rows and fewer attributes than the first.
std::optional<operand_fault> union_fault(const table& first, const table& second);
// minus(first, second): the second table has more attributes than the first.
std::optional<operand_fault> minus_fault(const table& first, const table& second);
// AND, OR or NOT over the rows of `source` cannot combine the tables its conditions gave,
// `first` and `second` (for NOT, `source` and its condition's): one of them is a table named in
// place of a condition, and its attributes are not those of `source`.
operand_fault condition_fault(std::string_view keyword, const table& source, const table& first,
                              const table& second);
// project(source, names): no names, or a name that is no attribute of `source`. `input_hint`
// gives what the input's lines tell about a missing name, as "; ...", which comes before any
// other hint.
std::optional<operand_fault> project_fault(
    const table& source, const std::vector<std::string_view>& names,
    const std::function<std::string(std::string_view)>& input_hint = {});
// How messages call table `index`, `t`, when the query names it by its index: "#1 (Enrolled)"
// for a table with a name, "#2 (the result of select at column 9)" for one that `call`, at
// character column `column`, registered, "#2" when neither is known.
std::string index_label(int index, const table& t, std::string_view call, int column);

// rename(source, names): not one name per attribute.
std::optional<operand_fault> rename_fault(const table& source,
                                          const std::vector<std::string_view>& names);

// How to mend a fault above when no hint tells more, as "; ...": union or minus (`operation`) of
// tables with other numbers of attributes, project written without names over `source_text`,
// rename with a name too many or too few for `source`.
std::string attribute_count_advice(std::string_view operation, const table& first,
                                   const table& second);
std::string no_names_advice(std::string_view source_text, const table& source);
std::string name_count_advice(const table& source);

}  // namespace relalg

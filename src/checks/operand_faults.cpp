// Operands that an operator cannot run on, and the message that says why.
#include "operand_faults.h"

#include "suggestion.h"
#include "table_printer.h"
#include "text.h"

namespace relalg {

namespace {

// "union: the second table has 1 attribute, the first has 2"
operand_fault attribute_count_mismatch(std::string_view operation, const table& first,
                                       const table& second) {
  return {std::string(operation) + ": the second table has " +
              count_of(second.getnumofcols(), "attribute") + ", the first has " +
              std::to_string(first.getnumofcols()),
          {}};
}

}  // namespace

// Only a second table that has rows and fewer attributes is a fault: without rows it adds nothing,
// so its attribute count does not matter. More attributes than the first table also pass.
std::optional<operand_fault> union_fault(const table& first, const table& second) {
  if (second.getnumofrows() == 0 || second.getnumofcols() >= first.getnumofcols()) return {};
  return attribute_count_mismatch("union", first, second);
}

// The mirror image of union_fault: here more attributes in the second table are the fault, 3
// against 2 for instance, even when it has no rows.
std::optional<operand_fault> minus_fault(const table& first, const table& second) {
  if (second.getnumofcols() <= first.getnumofcols()) return {};
  return attribute_count_mismatch("minus", first, second);
}

// Stops at the first name, in the order given, that is no attribute of `source`, and returns that
// name beside the message.
std::optional<operand_fault> project_fault(const table& source,
                                           const std::vector<std::string_view>& names) {
  if (names.empty()) return operand_fault{"project: no attribute names", {}};
  for (std::string_view name : names) {
    if (is_one_of(name, source.getattrnames())) continue;
    std::string schema;
    print_attributes(source, schema);
    // An empty `close` leaves the message without a suggestion.
    const std::string_view close = closest_name(name, source.getattrnames());
    return operand_fault{"project: no attribute " + quoted(name) + " in " + schema +
                             (close.empty() ? "" : "; did you mean " + quoted(close) + "?"),
                         name};
  }
  return {};
}

// Only the counts must agree; the names themselves are not looked at.
std::optional<operand_fault> rename_fault(const table& source,
                                          const std::vector<std::string_view>& names) {
  if (static_cast<int>(names.size()) == source.getnumofcols()) return {};
  return operand_fault{"rename: " + count_of(names.size(), "name") + " for " +
                           count_of(source.getnumofcols(), "attribute"),
                       {}};
}

}  // namespace relalg

// Operands that an operator cannot run on, and the message that says why.
#include "messages/operand_faults.h"

#include "base/suggestion.h"
#include "base/text.h"
#include "relation/table_printer.h"

namespace relalg {

namespace {

// "union: the second table has 1 attribute, the first has 2"
operand_fault attribute_count_mismatch(std::string_view operation, const table& first,
                                       const table& second) {
  // The second table's count comes first in the sentence although `first` is the first parameter.
  // The place stays empty, so the fault points at the call itself and not at one name.
  return {std::string(operation) + ": the second table has " +
              count_of(second.getnumofcols(), "attribute") + ", the first has " +
              std::to_string(first.getnumofcols()),
          {}};
}

// The attributes of `source` that `name` lists separated by spaces or ";" instead of commas; empty
// when it lists fewer than two, or a word that is no attribute.
std::vector<std::string> names_apart(std::string_view name, const table& source) {
  std::vector<std::string> words;
  // `find_first_of` gives npos after the last word. `std::min` turns that into the size, so `start
  // = end + 1` ends the loop; npos + 1 would wrap to 0 and start over.
  for (size_t start = 0; start < name.size();) {
    const size_t end = std::min(name.find_first_of(" ;", start), name.size());
    // Two separators in a row give an empty stretch, which is skipped: in "a; b" the ";" ends "a"
    // at 1, the space at 2 adds nothing, and "b" starts at 3. The next line repeats the test
    // because `words.back()` is this word only if one was just added.
    if (end > start) words.emplace_back(name.substr(start, end - start));
    if (end > start && !is_one_of(words.back(), source.getattrnames())) return {};
    start = end + 1;
  }
  return words.size() >= 2 ? words : std::vector<std::string>{};
}

// Why `name` is no attribute of `source`, as "; ..." or "": the header declares it with a ":"
// after it, it is SQL's "*", it is names without commas between them, or it is close to an
// attribute.
std::string missing_attribute_hint(const table& source, std::string_view name) {
  // The hints go from the most specific to the most general and the first that fits is returned. A
  // negative position means that no declared name is `name` plus ":". The same index serves names
  // and types, which run in parallel.
  const int colon = position_of(source.getattrnames(), std::string(name) + ":");
  if (colon >= 0) {
    return "; the header line declares " + quoted(source.getattrnames()[colon]) +
           ", with a \":\" after the name: write " +
           quoted(attribute_text(name, source.getattrtypes()[colon])) + " there";
  }
  if (name == "*") {
    return "; \"*\" names no attribute here: list the attributes to keep (" +
           joined_names(source.getattrnames()) + "), or use the table itself to keep them all";
  }
  // This comes before the search for a close name, because a list such as "a b" is one name to the
  // caller and is better explained by its missing commas.
  const std::vector<std::string> words = names_apart(name, source);
  if (!words.empty()) return "; names are separated by commas: write " + joined_names(words);
  const std::string_view close = closest_name(name, source.getattrnames());
  return close.empty() ? "" : "; did you mean " + quoted(close) + "?";
}

}  // namespace

// A second table without rows passes whatever its attributes, since no row of it lacks a value.
// One with more attributes passes too, and operand_warnings reports its dropped values instead.
// With 2 attributes in the first table, a second table with rows faults at 1 and passes at 2 or 3.
std::optional<operand_fault> union_fault(const table& first, const table& second) {
  if (second.getnumofrows() == 0 || second.getnumofcols() >= first.getnumofcols()) return {};
  return attribute_count_mismatch("union", first, second);
}

// The test runs the other way round from union_fault and makes no exception for a table without
// rows. A narrower second table is legal here and gets a warning from operand_warnings.
std::optional<operand_fault> minus_fault(const table& first, const table& second) {
  if (second.getnumofcols() <= first.getnumofcols()) return {};
  return attribute_count_mismatch("minus", first, second);
}

operand_fault condition_fault(std::string_view keyword, const table& source, const table& first,
                              const table& second) {
  // The table to blame is the one whose attribute count differs from that of `source`. If `first`
  // has the right count, `second` is taken without a test, so the caller must already know that
  // one of them does not fit. If both differ, `first` is reported.
  const table& named = first.getnumofcols() != source.getnumofcols() ? first : second;
  return {std::string(keyword) + ": a condition gives a table of " +
              count_of(named.getnumofcols(), "attribute") + ", but select reads a table of " +
              std::to_string(source.getnumofcols()) +
              ": a condition is a call of EQ, NEQ, LT, LTE, GT, GTE, AND, OR or NOT, and a table "
              "named in its place needs the attributes of the table select reads",
          {}};
}

std::optional<operand_fault> project_fault(
    const table& source, const std::vector<std::string_view>& names,
    const std::function<std::string(std::string_view)>& input_hint) {
  if (names.empty()) return operand_fault{"project: no attribute names", {}};
  // The names are tried in the order given and the first missing one ends the check, so one call
  // reports at most one name. A name listed twice is no fault here.
  for (std::string_view name : names) {
    if (is_one_of(name, source.getattrnames())) continue;
    std::string schema;
    print_attributes(source, schema);
    // `input_hint` is empty by default, and calling an empty std::function throws, hence the test.
    // The hint worked out from the attributes is used only when the input's own lines tell
    // nothing.
    std::string hint = input_hint ? input_hint(name) : "";
    if (hint.empty()) hint = missing_attribute_hint(source, name);
    // The place is the caller's view, not a copy, so the text behind `names` must outlive the
    // fault. The message owns its text.
    return operand_fault{"project: no attribute " + quoted(name) + " in " + schema + hint, name};
  }
  return {};
}

// The table's own name wins over the call that made it. `column` is used only when the table has
// no name and `call` is not empty.
std::string index_label(int index, const table& t, std::string_view call, int column) {
  std::string label = std::to_string(index);
  label.insert(label.begin(), '#');
  if (!t.getname().empty()) {
    label.append(" (").append(t.getname()).append(")");
  } else if (!call.empty()) {
    label.append(" (the result of ").append(call).append(" at column ");
    label.append(std::to_string(column)).append(")");
  }
  return label;
}

// Only the number of names is compared, so repeated or empty names pass. The cast keeps the
// comparison between two ints.
std::optional<operand_fault> rename_fault(const table& source,
                                          const std::vector<std::string_view>& names) {
  if (static_cast<int>(names.size()) == source.getnumofcols()) return {};
  return operand_fault{"rename: " + count_of(names.size(), "name") + " for " +
                           count_of(source.getnumofcols(), "attribute"),
                       {}};
}

std::string attribute_count_advice(std::string_view operation, const table& first,
                                   const table& second) {
  std::vector<std::string> shared;
  for (const std::string& name : first.getattrnames()) {
    // The second test drops repeats, as `first` may hold one name twice: with (a, b, a) against
    // (a, c) the list is just a. The names keep the order of `first`.
    if (is_one_of(name, second.getattrnames()) && !is_one_of(name, shared)) shared.push_back(name);
  }
  std::string advice = "; " + std::string(operation) +
                       " needs two tables with the same attributes: project both onto the same "
                       "attributes first";
  if (!shared.empty()) advice += " (both have " + spoken_list(shared) + ")";
  return advice;
}

std::string no_names_advice(std::string_view source_text, const table& source) {
  // A table without attributes has no name to show, and the index 0 below would be out of range.
  // For R with the attributes a and b the example reads project(R, a).
  if (source.getnumofcols() == 0) return "";
  return "; write the attributes to keep after the table, as in project(" +
         std::string(source_text) + ", " + source.getattrnames()[0] + ")";
}

std::string name_count_advice(const table& source) {
  std::string schema;
  print_attributes(source, schema);
  return "; give one name to each attribute of " + schema;
}

}  // namespace relalg

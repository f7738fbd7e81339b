// The facts about each value that a shape lists, found once per database.
#include "check/choice_shapes.h"

#include <algorithm>
#include <unordered_map>

#include "base/number.h"

namespace relalg {

namespace {

// The text of `number` as an int attribute stores it.
std::string int_form(int32_t number) {
  // The digits are copied into a string because the buffer ends with this call.
  int_digits digits;
  return std::string(int_to_text(number, digits));
}

// One code per relation of two values of one place: order of numbers, then equality of texts.
char relation_of(int32_t first_number, int first_text, int32_t second_number, int second_text) {
  // '~' is for texts that differ but read as one number, such as "7" and "07": LT cannot tell them
  // apart, EQ can.
  if (first_number != second_number) return first_number < second_number ? '<' : '>';
  return first_text == second_text ? '=' : '~';
}

// Raw bytes of fixed length need no separator between numbers, but make the key fit only for
// comparing, not for printing.
void append_int(std::string& key, int value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

choice_shapes::choice_shapes(const check_database& db, const std::vector<std::string>& operands,
                             int32_t narrowest_cut) {
  std::vector<std::string> fixed = operands;
  fixed.emplace_back();  // the empty value, which a comparison reads as its operand's text
  std::vector<int32_t> numbers;
  for (const std::string& operand : fixed) numbers.push_back(text_to_int(operand));
  // Sorted and without repeats, as lower_bound and the numbering of places below need.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  const auto width = static_cast<size_t>(narrowest_cut);
  std::unordered_map<std::string, int> texts;
  for (int row = 0; row < db.row_count(); ++row) {
    const auto [table, within] = db.locate(row);
    table_of.push_back(table);
    std::vector<value_facts>& row_facts = facts.emplace_back();
    for (const std::string& value : db.tables[table].rows[within]) {
      value_facts f;
      // A new text gets the count of texts so far as its code, because size() is read before the
      // insertion; a known text keeps its code.
      f.text = texts.try_emplace(value, static_cast<int>(texts.size())).first->second;
      f.number = text_to_int(value, f.int_form);
      const auto at = std::lower_bound(numbers.begin(), numbers.end(), f.number);
      // With operand numbers 0 and 5, the value 3 gets 2 * 1 = 2, 5 gets 2 * 1 + 1 = 3, and 9 gets
      // 2 * 2 = 4.
      f.place = 2 * static_cast<int>(at - numbers.begin()) +
                (at != numbers.end() && *at == f.number ? 1 : 0);
      // An operand listed twice gives its first index each time, so equal texts get equal codes.
      const auto same = std::find(fixed.begin(), fixed.end(), value);
      f.operand = same == fixed.end() ? -1 : static_cast<int>(same - fixed.begin());
      row_facts.push_back(f);
      // One value that is too long, in any row, makes the shapes unusable for the whole database.
      can_rename = can_rename && value.size() <= width && int_form(f.number).size() <= width;
    }
  }
}

std::string choice_shapes::key(const row_choice& rows) const {
  std::string key;
  std::vector<const value_facts*> values;
  for (int row : rows) {
    // The table goes in but not the row's number, so choices of different rows can share a key.
    append_int(key, table_of[row]);
    for (const value_facts& f : facts[row]) {
      append_int(key, f.place);
      append_int(key, f.operand);
      key += f.int_form ? 'i' : 'c';
      values.push_back(&f);
    }
  }
  for (size_t i = 0; i < values.size(); ++i) {
    for (size_t j = i + 1; j < values.size(); ++j) {
      const value_facts& a = *values[i];
      const value_facts& b = *values[j];
      // For values of different places the places already tell their order, so a '.' is enough.
      key += a.place != b.place ? '.' : relation_of(a.number, a.text, b.number, b.text);
    }
  }
  return key;
}

}  // namespace relalg

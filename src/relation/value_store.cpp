// Text lists in one block of bytes, and the value texts of a row in transit.
#include "value_store.h"

#include <cassert>
#include <cstring>

namespace relalg {

void text_list::reserve(size_t count, size_t total_bytes) {
  ends.reserve(ends.size() + count);
  bytes.reserve(bytes.size() + total_bytes);
}

bool text_list::push_back(std::string_view text) {
  if (bytes.size() + text.size() > k_max_bytes) return false;
  bytes.insert(bytes.end(), text.begin(), text.end());
  ends.push_back(static_cast<uint32_t>(bytes.size()));
  return true;
}

bool text_list::append(const text_list& other) {
  if (bytes.size() + other.bytes.size() > k_max_bytes) return false;
  const auto offset = static_cast<uint32_t>(bytes.size());
  bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
  for (uint32_t end : other.ends) ends.push_back(offset + end);
  return true;
}

text_list::room text_list::extend(size_t count, size_t total) {
  assert(total <= k_max_bytes - bytes.size());
  const size_t start = bytes.size();
  const size_t first = ends.size();
  bytes.resize(start + total);
  ends.resize(first + count);
  return {bytes.data() + start, ends.data() + first, start};
}

void text_list::room::write(size_t i, size_t offset, std::string_view text) const {
  std::memcpy(bytes + offset, text.data(), text.size());
  ends[i] = static_cast<uint32_t>(start + offset + text.size());
}

std::string_view text_list::operator[](size_t index) const {
  const size_t start = index == 0 ? 0 : ends[index - 1];
  return {bytes.data() + start, static_cast<size_t>(ends[index] - start)};
}

void row_texts::clear() {
  texts.clear();
  digits_used = 0;
}

void row_texts::add(std::string_view text) { texts.push_back(text); }

void row_texts::add(int32_t value) {
  if (digits_used == digits.size()) digits.emplace_back();
  texts.push_back(int_to_text(value, digits[digits_used++]));
}

}  // namespace relalg

// Text lists that refer to a lent text or keep copies in one block of bytes, and the value texts
// of a row in transit.
#include "relation/value_store.h"

#include <cassert>
#include <cstring>

namespace relalg {

// Keeps a list of texts in one of two forms: pieces that point into a lent text, or copies in
// `bytes` with their stops in `ends`. `lending` says which form holds, and the change goes one
// way, through keep_copies, when a text from elsewhere arrives. Positions are 32 bits wide, so the
// size limit is checked before bytes are added. row_texts gathers one row's values as views.
void text_list::lend(std::string_view text) {
  assert(pieces.empty() && ends.empty());
  if (text.data() == nullptr || text.size() > k_max_bytes) return;
  lending = true;
  lent_text = text;
}

bool text_list::keep_copies() {
  if (!lending) return true;
  // The total is checked before anything is changed, so a list that is too large stays as it was.
  size_t total = 0;
  for (const piece& p : pieces) total += p.size;
  if (total > k_max_bytes) return false;
  bytes.reserve(total);
  ends.reserve(pieces.size());
  for (const piece& p : pieces) {
    bytes.insert(bytes.end(), lent_text.data() + p.start, lent_text.data() + p.start + p.size);
    ends.push_back(static_cast<uint32_t>(bytes.size()));
  }
  // Assigning a new vector gives the memory back, which clear() would keep.
  pieces = big_vector<piece>();
  lending = false;
  lent_text = {};
  return true;
}

void text_list::reserve(size_t count, size_t total_bytes) {
  if (lending) {
    pieces.reserve(pieces.size() + count);
    return;
  }
  ends.reserve(ends.size() + count);
  bytes.reserve(bytes.size() + total_bytes);
}

bool text_list::push_back(std::string_view text) {
  if (refers_to(text)) {
    pieces.push_back({static_cast<uint32_t>(text.data() - lent_text.data()),
                      static_cast<uint32_t>(text.size())});
    return true;
  }
  // keep_copies comes first, so that bytes.size() already counts the texts that were only referred
  // to.
  if (!keep_copies() || bytes.size() + text.size() > k_max_bytes) return false;
  bytes.insert(bytes.end(), text.begin(), text.end());
  ends.push_back(static_cast<uint32_t>(bytes.size()));
  return true;
}

bool text_list::append(const text_list& other) {
  // A piece is an offset, so it can be taken over only when both lists were lent the very same
  // text.
  if (lending && other.lending && other.lent_text.data() == lent_text.data() &&
      other.lent_text.size() == lent_text.size()) {
    pieces.insert(pieces.end(), other.pieces.begin(), other.pieces.end());
    return true;
  }
  if (!lending && !other.lending) {
    if (bytes.size() + other.bytes.size() > k_max_bytes) return false;
    const auto offset = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    // Stops move by the bytes already here: with 5 bytes held, stops 2 and 3 become 7 and 8.
    for (uint32_t end : other.ends) ends.push_back(offset + end);
    return true;
  }
  // Lists that hold their texts otherwise: copies, unless this list refers to every text.
  bool all_referred = lending;
  size_t total = 0;
  for (size_t i = 0; i < other.size(); ++i) {
    total += other[i].size();
    all_referred = all_referred && refers_to(other[i]);
  }
  // After this check no push_back below can fail, so their results are not looked at.
  if (!all_referred && (!keep_copies() || total > k_max_bytes - bytes.size())) return false;
  for (size_t i = 0; i < other.size(); ++i) push_back(other[i]);
  return true;
}

text_list::room text_list::extend(size_t count, size_t total) {
  if (lending) {
    assert(total == 0);
    const size_t first = pieces.size();
    pieces.resize(first + count);
    return {nullptr, nullptr, pieces.data() + first, lent_text.data(), 0};
  }
  assert(total <= k_max_bytes - bytes.size());
  const size_t start = bytes.size();
  const size_t first = ends.size();
  bytes.resize(start + total);
  ends.resize(first + count);
  return {bytes.data() + start, ends.data() + first, nullptr, nullptr, start};
}

void text_list::room::write(size_t i, size_t offset, std::string_view text) const {
  if (pieces != nullptr) {
    pieces[i] = {static_cast<uint32_t>(text.data() - lent), static_cast<uint32_t>(text.size())};
    return;
  }
  std::memcpy(bytes + offset, text.data(), text.size());
  // A text starts where the one before it stops, so offsets must follow the order of i without
  // gaps: start 100, offset 5 and 3 bytes give 108.
  ends[i] = static_cast<uint32_t>(start + offset + text.size());
}

void row_texts::clear() {
  texts.clear();
  // The digit buffers stay in the deque and are filled anew for the next row.
  digits_used = 0;
}

void row_texts::add(std::string_view text) { texts.push_back(text); }

void row_texts::add(int32_t value) {
  if (digits_used == digits.size()) digits.emplace_back();
  texts.push_back(int_to_text(value, digits[digits_used++]));
}

}  // namespace relalg

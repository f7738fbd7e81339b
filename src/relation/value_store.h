// The value lists behind a table's columns, and a row's value texts on their way between tables.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "big_allocator.h"
#include "number.h"

namespace relalg {

// Row numbers of the table that stores a view's values (see table::stored_row).
using row_ids = big_vector<uint32_t>;

// A growable list of texts kept in one block of bytes, at most k_max_bytes of them.
class text_list {
 public:
  static constexpr size_t k_max_bytes = UINT32_MAX;

  void reserve(size_t count, size_t total_bytes);
  // Appends `text`; false, and nothing appended, when the list would pass k_max_bytes.
  bool push_back(std::string_view text);
  std::string_view operator[](size_t index) const;
  // Appends the texts of `other`; false, and nothing appended, when the list would pass
  // k_max_bytes.
  bool append(const text_list& other);
  // The bytes of all the texts.
  size_t byte_size() const { return bytes.size(); }

  // Room at the end of the list for texts written later, each once, in any order and from any
  // thread: text i of the room starts `offset` bytes into the room's bytes.
  struct room {
    char* bytes;
    uint32_t* ends;
    size_t start;  // where the room's bytes start in the list
    void write(size_t i, size_t offset, std::string_view text) const;
  };
  // Makes room for `count` texts of `total` bytes in all.
  // REQUIRES: the list stays within k_max_bytes (shared_insert checks before it grows columns).
  room extend(size_t count, size_t total);

 private:
  big_vector<char> bytes;
  big_vector<uint32_t> ends;  // ends[i]: where text i stops in `bytes`
};

// A row on its way between tables, as value texts. The texts of int values live in the object
// itself, so the views stay valid until clear().
class row_texts {
 public:
  void clear();
  void add(std::string_view text);
  void add(int32_t value);
  std::span<const std::string_view> values() const { return texts; }

 private:
  std::vector<std::string_view> texts;
  std::deque<int_digits> digits;  // a deque never moves the digits that views point to
  size_t digits_used = 0;
};

}  // namespace relalg

// The value lists behind a table's columns, and a row's value texts on their way between tables.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "base/big_allocator.h"
#include "base/number.h"

namespace relalg {

// Row numbers of the table that stores a view's values (see table::stored_row).
using row_ids = big_vector<uint32_t>;

// A growable list of texts. A list lent a text (lend) refers to the texts given to it that lie
// within the lent one by their place there, instead of copying them: the lists of input tables and
// of the tables built from them refer to the input file. Any other text makes the list copy every
// text it holds into a block of bytes of its own (keep_copies), at most k_max_bytes of them, and
// keep copies from then on.
class text_list {
 public:
  static constexpr size_t k_max_bytes = UINT32_MAX;

  // Where a text the list refers to lies in the lent text.
  struct piece {
    uint32_t start;
    uint32_t size;
  };

  // Lets the list refer to the texts that lie within `text`; a text of more than k_max_bytes is
  // not lent.
  // REQUIRES: the list is empty; `text` does not change while the list lives.
  void lend(std::string_view text);
  // The text lent to the list; "" when it keeps copies.
  std::string_view lent() const { return lent_text; }
  // True when the list refers to `text` instead of copying it.
  bool refers_to(std::string_view text) const {
    // As addresses: the text may lie in any other object.
    const auto at = reinterpret_cast<uintptr_t>(text.data());
    const auto lent_at = reinterpret_cast<uintptr_t>(lent_text.data());
    return lending && at >= lent_at && at - lent_at <= lent_text.size() - text.size() &&
           text.size() <= lent_text.size();
  }
  // Copies the texts the list refers to into its own bytes, and keeps copies from then on; false,
  // and nothing changed, when they would pass k_max_bytes.
  bool keep_copies();

  void reserve(size_t count, size_t total_bytes);
  // The number of texts.
  size_t size() const { return lending ? pieces.size() : ends.size(); }
  // Appends `text`; false, and nothing appended, when the list would pass k_max_bytes.
  bool push_back(std::string_view text);
  std::string_view operator[](size_t index) const {
    if (lending) return lent_text.substr(pieces[index].start, pieces[index].size);
    const size_t start = index == 0 ? 0 : ends[index - 1];
    return {bytes.data() + start, static_cast<size_t>(ends[index] - start)};
  }
  // Appends the texts of `other`; false, and nothing appended, when the list would pass
  // k_max_bytes.
  bool append(const text_list& other);
  // The bytes of the texts that the list holds copies of.
  size_t byte_size() const { return bytes.size(); }

  // Room at the end of the list for texts written later, each once, in any order and from any
  // thread: text i of the room starts `offset` bytes into the room's bytes, or, in a list that
  // refers to it, lies within the lent text.
  struct room {
    char* bytes;
    uint32_t* ends;
    piece* pieces;  // set in a list that refers to its texts
    const char* lent;
    size_t start;  // where the room's bytes start in the list
    void write(size_t i, size_t offset, std::string_view text) const;
  };
  // Makes room for `count` texts of `total` bytes in all; in a list that refers to its texts,
  // `total` is 0.
  // REQUIRES: the list stays within k_max_bytes (shared_insert checks before it grows columns).
  room extend(size_t count, size_t total);

 private:
  bool lending = false;
  std::string_view lent_text;
  big_vector<piece> pieces;   // while lending: text i is pieces[i] of lent_text
  big_vector<char> bytes;     // otherwise: the texts one after the other,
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

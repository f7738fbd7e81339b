// The three phases of a batch of rows shared between two threads: cut, claim and store.
#include "relation/shared_insert.h"

#include <algorithm>
#include <cassert>

#include "base/thread_pair.h"

namespace relalg {

// The duplicate test of a batch of rows, by position in the batch.
struct shared_insert::batch_claims {
  explicit batch_claims(size_t count)
      : hashes(count), tested(count), fresh(count), claimed(count) {}

  std::vector<uint64_t> hashes;
  std::vector<uint8_t> tested;  // 1 for a row that goes through the test
  std::vector<uint8_t> fresh;   // 1 for a tested row found neither stored nor earlier in the batch
  std::vector<size_t> claimed;  // the index slot claimed by a fresh row
  size_t in_part[2] = {};       // the tested rows by half of the index
};

namespace {

// The rows of a table are added this many at a time.
constexpr int k_table_batch = 16384;

// What the thread of one half of the index found: the rows of the batch it tested, and for each
// the slot it claimed or k_found. Kept apart from the other half's until both are done, so that
// the two threads never write to the same cache line.
struct part_claims {
  static constexpr size_t k_found = SIZE_MAX;
  std::vector<uint32_t> positions;
  std::vector<size_t> slots;
  size_t claimed = 0;
};

// The test of the tested rows whose hashes fall in half `part` of `index`: same_stored(row, i)
// tells whether stored row `row` equals row i of the batch, same_earlier(j, i) whether row j of
// the batch does.
template <class Batch, class SameStored, class SameEarlier>
part_claims claim_part(row_index& index, const Batch& batch, int part, SameStored& same_stored,
                       SameEarlier& same_earlier) {
  part_claims found;
  std::vector<uint64_t> hashes;
  for (size_t i = 0; i < batch.hashes.size(); ++i) {
    if (!batch.tested[i] || row_index::part_of(batch.hashes[i]) != part) continue;
    hashes.push_back(batch.hashes[i]);
    found.positions.push_back(static_cast<uint32_t>(i));
  }
  found.slots.resize(hashes.size());
  prefetch_ahead(index, hashes, [&](size_t k) {
    const uint32_t position = found.positions[k];
    const auto same = [&](uint32_t row) {
      if (row & row_index::k_pending) return same_earlier(row & ~row_index::k_pending, position);
      return same_stored(row, position);
    };
    size_t slot = part_claims::k_found;
    if (index.find_or_claim(hashes[k], position, same, slot) < 0) ++found.claimed;
    found.slots[k] = slot;
  });
  return found;
}

// True when rows `a` and `b` of `t` have the same text forms at `columns`.
bool same_at(const table& t, int a, int b, std::span<const int> columns) {
  int_digits digits_a;
  int_digits digits_b;
  for (const int column : columns) {
    const bool equal = t.isint(column)
                           ? t.getint(a, column) == t.getint(b, column)
                           : t.getvalue(a, column, digits_a) == t.getvalue(b, column, digits_b);
    if (!equal) return false;
  }
  return true;
}

// The texts of some rows in one column: their bytes, and whether the column refers to every one
// of them (text_list::refers_to).
struct column_texts {
  size_t bytes = 0;
  bool referred = true;
};

// The texts of rows `from` to `to` - 1 in each char column (none for an int column), given by
// text_of(row, column).
template <class TextOf>
std::vector<column_texts> texts_of_rows(const std::vector<colp>& cols, size_t from, size_t to,
                                        TextOf& text_of) {
  std::vector<column_texts> found(cols.size());
  for (size_t column = 0; column < cols.size(); ++column) {
    const text_list* texts = cols[column].charvector.get();
    if (texts == nullptr) continue;
    for (size_t k = from; k < to; ++k) {
      const std::string_view text = text_of(k, column);
      found[column].bytes += text.size();
      found[column].referred = found[column].referred && texts->refers_to(text);
    }
  }
  return found;
}

// Where rows appended at once go in each column: the first new value of an int column (null for
// a char column), the room for the new texts of a char column.
struct column_places {
  std::vector<int32_t*> numbers;
  std::vector<text_list::room> rooms;
};

// Grows every column by `count` rows whose texts in char column c take bytes[c] bytes in copies
// (0 in a column that refers to them), leaving the new values to be written.
column_places grow_columns(std::vector<colp>& cols, size_t count,
                           const std::vector<size_t>& bytes) {
  column_places places{std::vector<int32_t*>(cols.size()),
                       std::vector<text_list::room>(cols.size())};
  for (size_t column = 0; column < cols.size(); ++column) {
    if (big_vector<int32_t>* ints = cols[column].intvector.get()) {
      ints->resize(ints->size() + count);
      places.numbers[column] = ints->data() + ints->size() - count;
    } else {
      places.rooms[column] = cols[column].charvector->extend(count, bytes[column]);
    }
  }
  return places;
}

// Writes rows `from` to `to` - 1 into their places; offsets[c] is where the first of them starts
// in char column c's room.
template <class TextOf, class IntOf>
void write_rows(const column_places& places, size_t from, size_t to, std::vector<size_t> offsets,
                TextOf& text_of, IntOf& int_of) {
  for (size_t column = 0; column < places.numbers.size(); ++column) {
    if (int32_t* numbers = places.numbers[column]) {
      for (size_t k = from; k < to; ++k) numbers[k] = int_of(k, column);
      continue;
    }
    for (size_t k = from; k < to; ++k) {
      const std::string_view text = text_of(k, column);
      places.rooms[column].write(k, offsets[column], text);
      offsets[column] += text.size();
    }
  }
}

}  // namespace

shared_insert::shared_insert(table& target) : target(target) {
  assert(target.lookup.covers(target.rows));
}

// Marks the fresh rows of the batch and claims their slots, one half of `index` per thread.
template <class SameStored, class SameEarlier>
void shared_insert::claim_new_rows(batch_claims& batch, SameStored&& same_stored,
                                   SameEarlier&& same_earlier) {
  row_index& index = target.lookup.claims();
  index.make_room(batch.in_part);
  part_claims halves[2];
  run_both(
      true, [&] { halves[1] = claim_part(index, batch, 1, same_stored, same_earlier); },
      [&] { halves[0] = claim_part(index, batch, 0, same_stored, same_earlier); });
  for (int part = 0; part < 2; ++part) {
    const part_claims& half = halves[part];
    for (size_t k = 0; k < half.positions.size(); ++k) {
      batch.fresh[half.positions[k]] = half.slots[k] != part_claims::k_found;
      batch.claimed[half.positions[k]] = half.slots[k];
    }
    index.count_claims(part, half.claimed);
  }
}

// The lines of a batch cut into values: line i's values are values[i * width ...].
struct shared_insert::cut_batch {
  explicit cut_batch(size_t lines, size_t width)
      : values(lines * width), numbers(lines * width), claims(lines) {}

  std::span<const std::string_view> row(size_t line, size_t width) const {
    return std::span(values).subspan(line * width, width);
  }

  std::vector<std::string_view> values;
  std::vector<int32_t> numbers;       // the values of int columns, converted; as values
  batch_claims claims;                // a line is tested when it has at least width values
  std::vector<line_fault> faults[2];  // by half of the lines
  size_t in_part[2][2] = {};          // by half of the lines, the kept lines by half of the index
  bool as_given[2] = {true, true};    // by half of the lines
};

std::optional<std::vector<line_fault>> shared_insert::add_data_lines(
    std::span<const std::string_view> lines) {
  const auto width = static_cast<size_t>(target.getnumofcols());
  cut_batch batch(lines.size(), width);
  const size_t middle = lines.size() / 2;
  run_both(
      true, [&] { cut_lines(lines, middle, lines.size(), batch, 1); },
      [&] { cut_lines(lines, 0, middle, batch, 0); });
  if (!batch.as_given[0] || !batch.as_given[1]) return std::nullopt;
  for (int part = 0; part < 2; ++part) {
    batch.claims.in_part[part] = batch.in_part[0][part] + batch.in_part[1][part];
  }
  claim_new_rows(
      batch.claims,
      [&](uint32_t row, uint32_t line) { return target.holds_values(row, batch.row(line, width)); },
      [&](uint32_t earlier, uint32_t line) {
        const auto values = batch.row(earlier, width);
        return std::equal(values.begin(), values.end(), batch.row(line, width).begin());
      });
  store_fresh(
      batch.claims, [&](size_t line, size_t column) { return batch.values[line * width + column]; },
      [&](size_t line, size_t column) { return batch.numbers[line * width + column]; });
  std::vector<line_fault> faults = std::move(batch.faults[0]);
  faults.insert(faults.end(), batch.faults[1].begin(), batch.faults[1].end());
  return faults;
}

void shared_insert::add_rows_of(const table& source, std::span<const int> columns) {
  const int count = source.getnumofrows();
  const bool whole_rows = is_whole_row(source, columns);
  assert(!whole_rows || source.store().lookup.has_fingerprints(source.store().rows));
  // Hashes rows `from` to `to` of the batch that starts at row `first`.
  const auto hash_rows = [&](int first, int from, int to, batch_claims& claims, size_t in_part[2]) {
    for (int row = from; row < to; ++row) {
      const uint64_t hash =
          whole_rows ? uint64_t{source.fingerprint(row)} : source.row_hash(row, columns);
      claims.hashes[row - first] = hash;
      claims.tested[row - first] = 1;
      ++in_part[row_index::part_of(hash)];
    }
  };
  for (int first = 0; first < count; first += k_table_batch) {
    const int end = std::min(first + k_table_batch, count);
    batch_claims claims(static_cast<size_t>(end - first));
    const int middle = first + (end - first) / 2;
    size_t in_half[2][2] = {};
    run_both(
        true, [&] { hash_rows(first, middle, end, claims, in_half[1]); },
        [&] { hash_rows(first, first, middle, claims, in_half[0]); });
    for (int part = 0; part < 2; ++part) claims.in_part[part] = in_half[0][part] + in_half[1][part];
    claim_new_rows(
        claims,
        [&](uint32_t row, uint32_t i) {
          return target.same_forms(static_cast<int>(row), source, first + static_cast<int>(i),
                                   columns);
        },
        [&](uint32_t earlier, uint32_t i) {
          return same_at(source, first + static_cast<int>(earlier), first + static_cast<int>(i),
                         columns);
        });
    const table& values = source.store();
    store_fresh(
        claims,
        [&](size_t i, size_t column) {
          int_digits unused;
          return values.getvalue(static_cast<int>(source.stored_row(first + static_cast<int>(i))),
                                 columns[column], unused);
        },
        [&](size_t i, size_t column) {
          return values.getint(static_cast<int>(source.stored_row(first + static_cast<int>(i))),
                               columns[column]);
        });
  }
}

// Stores the fresh rows of a batch in order, their values given by position in the batch and
// column: text_of(i, column) for a char column, int_of(i, column) for an int column; and gives
// their claimed slots their row numbers. Two threads write halves of the rows when the rows fit
// within the table's limits; otherwise they are stored one at a time, which throws table_full at
// the row that does not fit.
template <class TextOf, class IntOf>
void shared_insert::store_fresh(const batch_claims& claims, TextOf&& text_of, IntOf&& int_of) {
  std::vector<uint32_t> fresh;
  for (size_t i = 0; i < claims.fresh.size(); ++i) {
    if (claims.fresh[i]) fresh.push_back(static_cast<uint32_t>(i));
  }
  row_index& index = target.lookup.claims();
  const auto first_row = static_cast<uint32_t>(target.rows);
  const auto fresh_text = [&](size_t k, size_t column) { return text_of(fresh[k], column); };
  const auto fresh_int = [&](size_t k, size_t column) { return int_of(fresh[k], column); };
  const auto stored = [&](size_t k) {
    index.set_row(claims.claimed[fresh[k]], first_row + static_cast<uint32_t>(k));
  };
  try {
    if (append_rows_shared(fresh.size(), fresh_text, fresh_int, stored)) return;
    for (size_t k = 0; k < fresh.size(); ++k) {
      for (size_t column = 0; column < target.cols.size(); ++column) {
        if (target.cols[column].intvector) {
          target.cols[column].intvector->push_back(fresh_int(k, column));
        } else {
          target.push_text(column, fresh_text(k, column));
        }
      }
      target.count_row();
      stored(k);
    }
  } catch (...) {
    // Slots may name rows that were not stored: build the index anew.
    target.lookup.forget();
    throw;
  }
}

// Appends `count` rows, row k's values given as text_of(k, column) for a char column and
// int_of(k, column) for an int column, each half of them written by one thread, which then calls
// stored(k) for each of its rows. False, and nothing appended, when the rows or the text of a
// column would pass the table's limits.
template <class TextOf, class IntOf, class Stored>
bool shared_insert::append_rows_shared(size_t count, TextOf& text_of, IntOf& int_of,
                                       Stored& stored) {
  std::vector<colp>& cols = target.cols;
  if (count == 0) return true;
  if (count > static_cast<size_t>(table::k_max_rows - target.rows)) return false;
  const size_t middle = count / 2;
  std::vector<column_texts> halves[2];
  run_both(
      true, [&] { halves[1] = texts_of_rows(cols, middle, count, text_of); },
      [&] { halves[0] = texts_of_rows(cols, 0, middle, text_of); });
  std::vector<size_t> bytes(cols.size());  // copied, by column
  for (size_t column = 0; column < cols.size(); ++column) {
    text_list* texts = cols[column].charvector.get();
    if (texts == nullptr || (halves[0][column].referred && halves[1][column].referred)) continue;
    bytes[column] = halves[0][column].bytes + halves[1][column].bytes;
    if (!texts->keep_copies() || bytes[column] > text_list::k_max_bytes - texts->byte_size()) {
      return false;
    }
  }
  const column_places places = grow_columns(cols, count, bytes);
  const auto write_half = [&](size_t from, size_t to, std::vector<size_t> offsets) {
    write_rows(places, from, to, std::move(offsets), text_of, int_of);
    for (size_t k = from; k < to; ++k) stored(k);
  };
  std::vector<size_t> second_offsets(cols.size());  // read in columns that keep copies
  for (size_t column = 0; column < cols.size(); ++column) {
    second_offsets[column] = halves[0][column].bytes;
  }
  run_both(
      true, [&] { write_half(middle, count, std::move(second_offsets)); },
      [&] { write_half(0, middle, std::vector<size_t>(cols.size())); });
  target.rows += static_cast<int>(count);
  return true;
}

// Cuts lines `from` to `to` of the batch into values and hashes them, as addlines does.
void shared_insert::cut_lines(std::span<const std::string_view> lines, size_t from, size_t to,
                              cut_batch& batch, int half) const {
  const auto width = static_cast<size_t>(target.getnumofcols());
  std::vector<std::string_view> pieces;
  // Counted here and stored at the end: the other half's are on the same cache line.
  std::vector<line_fault> faults;
  size_t in_part[2] = {};
  bool as_given = true;
  for (size_t line = from; line < to; ++line) {
    split_values(lines[line], pieces);
    if (!counts_as_row(line, pieces.size(), width, faults)) continue;
    std::copy_n(pieces.begin(), width, batch.values.begin() + static_cast<ptrdiff_t>(line * width));
    const std::span<const std::string_view> values = batch.row(line, width);
    const std::span<int32_t> numbers = std::span(batch.numbers).subspan(line * width, width);
    as_given = as_given && convert_as_given(values, numbers);
    const uint64_t hash = hash_of(values, width);
    batch.claims.hashes[line] = hash;
    batch.claims.tested[line] = 1;
    ++in_part[row_index::part_of(hash)];
  }
  batch.faults[half] = std::move(faults);
  batch.in_part[half][0] = in_part[0];
  batch.in_part[half][1] = in_part[1];
  batch.as_given[half] = as_given;
}

// Converts the values of int columns into `numbers`; true when every value would be stored as
// given: ints in their canonical form, texts within their widths.
bool shared_insert::convert_as_given(std::span<const std::string_view> values,
                                     std::span<int32_t> numbers) const {
  bool as_given = true;
  for (size_t column = 0; column < target.cols.size(); ++column) {
    if (target.cols[column].intvector) {
      bool canonical = false;
      numbers[column] = text_to_int(values[column], canonical);
      as_given = as_given && canonical;
    } else {
      as_given = as_given && !target.is_cut(static_cast<int>(column), values[column]);
    }
  }
  return as_given;
}

}  // namespace relalg

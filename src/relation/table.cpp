// A table's attributes and column stores, value access, appending rows without a duplicate test,
// views of another table's rows, and the caches the duplicate test reads.
#include "relation/table.h"

#include <algorithm>
#include <numeric>

#include "relation/header_syntax.h"

namespace relalg {

intcolp::intcolp() { intvector = std::make_unique<big_vector<int32_t>>(); }

charcolp::charcolp() { charvector = std::make_unique<text_list>(); }

std::vector<int> column_range(int count) {
  std::vector<int> columns(static_cast<size_t>(count));
  std::iota(columns.begin(), columns.end(), 0);
  return columns;
}

bool is_whole_row(const table& source, std::span<const int> columns) {
  // The count is compared first, so a leading part of the columns fails too: of three columns, {0,
  // 1, 2} passes, while {0, 1} and {0, 2, 1} do not.
  if (columns.size() != static_cast<size_t>(source.getnumofcols())) return false;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] != static_cast<int>(i)) return false;
  }
  return true;
}

void table::build(const header_reading& header) {
  name = header.name;
  for (const attribute_declaration& attribute : header.attributes) {
    attrnames.emplace_back(attribute.name);
    attrtypes.emplace_back(attribute.type);
  }
  // Runs last because the column stores are created from the attribute types gathered above.
  createvectors();
}

void table::createvectors() {
  for (const std::string& type : attrtypes) {
    const bool is_int = type == k_int_type;
    // The slice to colp loses nothing: intcolp and charcolp differ from it only in which list
    // their constructor sets, and that list is moved along.
    cols.push_back(is_int ? colp(intcolp()) : colp(charcolp()));
    if (!is_int) cols.back().charvector->lend(lent);
    // An int column gets a 0 it never uses, so that widths stays indexed by column number.
    widths.push_back(is_int ? 0 : text_to_int(type));
  }
}

void table::lend_texts(std::string_view text) {
  assert(rows == 0);
  lent = text;
  for (colp& col : cols) {
    if (col.charvector) col.charvector->lend(text);
  }
}

void table::reserve(size_t count, size_t bytes) {
  const auto char_columns = static_cast<size_t>(std::count_if(
      cols.begin(), cols.end(), [](const colp& col) { return col.charvector != nullptr; }));
  // Bytes of values have to be shared out without knowing how: an even share keeps the room
  // reserved within the bytes given.
  const std::vector<size_t> shares(cols.size(), char_columns == 0 ? 0 : bytes / char_columns);
  // The column stores take the number of rows to add, the index below the total it will hold. With
  // 100 bytes and three char columns each share is 33, and the remainder is not reserved.
  reserve_columns(count, shares);
  index_rows();
  lookup.reserve(static_cast<size_t>(rows) + count);
}

void table::reserve_columns(size_t count, std::span<const size_t> bytes_by_column) {
  for (size_t column = 0; column < cols.size(); ++column) {
    const colp& col = cols[column];
    if (col.intvector) {
      col.intvector->reserve(col.intvector->size() + count);
    } else {
      col.charvector->reserve(count, bytes_by_column[column]);
    }
  }
}

size_t table::text_bytes(int column) const {
  const text_list* texts = store().cols[column].charvector.get();
  if (texts == nullptr || texts->byte_size() == 0) return 0;
  if (viewed == nullptr) return texts->byte_size();
  size_t total = 0;
  // A view may show only some of the stored rows, so the store's own total would count too much;
  // the shown values are summed one by one instead.
  for (uint32_t stored : viewed_rows) {
    const std::string_view text = (*texts)[stored];
    total += texts->refers_to(text) ? 0 : text.size();
  }
  return total;
}

// An int goes through its number, so "007" becomes "7"; with width 3, "abcd" becomes "abc".
std::string_view table::stored_form(int column, std::string_view text, int_digits& digits) const {
  if (isint(column)) return int_to_text(text_to_int(text), digits);
  return is_cut(column, text) ? text.substr(0, static_cast<size_t>(widths[column])) : text;
}

void table::getvalue(int row, int column, row_texts& out) const {
  const colp& col = store().cols[column];
  if (col.intvector) {
    out.add((*col.intvector)[stored_row(row)]);
  } else {
    out.add((*col.charvector)[stored_row(row)]);
  }
}

void table::getline(int row, row_texts& out) const {
  for (int column = 0; column < static_cast<int>(store().cols.size()); ++column) {
    getvalue(row, column, out);
  }
}

// The row count stays as it was, so the columns run ahead of it until end_row or count_row is
// called. Several calls with different first_column values can fill one row, as long as every
// column gets exactly one value before that.
void table::append_values(const table& source, int row, std::span<const int> columns,
                          size_t first_column) {
  const table& values = source.store();
  const uint32_t stored = source.stored_row(row);
  for (size_t i = 0; i < columns.size(); ++i) {
    const colp& from = values.cols[columns[i]];
    if (from.intvector) {
      cols[first_column + i].intvector->push_back((*from.intvector)[stored]);
    } else {
      push_text(first_column + i, (*from.charvector)[stored]);
    }
  }
}

void table::end_row() {
  // A row counted here is not entered in the index, so a built index would miss it and later let
  // its duplicate in.
  assert(!lookup.is_indexed());
  count_row();
}

void table::count_row() {
  // Tested before the increment, since k_max_rows is the largest int32_t and one more would
  // overflow.
  if (rows == k_max_rows) throw too_many_rows();
  ++rows;
}

table_full table::too_many_rows() const { return table_full(name, {}); }

table_full table::too_much_text(size_t column) const { return table_full(name, attrnames[column]); }

// The rows of a view are scattered over its store, so they are copied singly through
// append_values. Otherwise whole columns are copied, and the row limit is tested before any of
// them grows, by subtraction because the sum could overflow: with 10 source rows, this table may
// hold at most 2147483637.
void table::append_rows(const table& source) {
  assert(!lookup.is_indexed());
  if (source.viewed != nullptr) {
    const std::vector<int> columns = column_range(getnumofcols());
    for (int row = 0; row < source.getnumofrows(); ++row) {
      append_values(source, row, columns, 0);
      count_row();
    }
    return;
  }
  // A table that stores its own values is copied a column at a time.
  if (rows > k_max_rows - source.rows) throw too_many_rows();
  for (size_t column = 0; column < cols.size(); ++column) {
    const colp& from = source.cols[column];
    if (from.intvector) {
      cols[column].intvector->insert(cols[column].intvector->end(), from.intvector->begin(),
                                     from.intvector->end());
    } else if (!cols[column].charvector->append(*from.charvector)) {
      throw too_much_text(column);
    }
  }
  // Counted only once every column holds the new values.
  rows += source.rows;
}

void table::view_rows(const table& source, row_ids ids) {
  // Taking the store of source means a view of a view refers straight to the table with the
  // values, so stored_row needs a single step.
  viewed = &source.store();
  // In a store without equal rows, different ids mean different rows, so the ids are taken whole
  // and no index is built.
  if (viewed->is_duplicate_free()) {
    viewed_rows = std::move(ids);
    rows = static_cast<int>(viewed_rows.size());
    return;
  }
  // With no rows yet this readies an empty index, and also makes the viewed table keep the
  // fingerprints that the loop reads.
  index_rows();
  for (uint32_t stored : ids) {
    const uint64_t hash = viewed->fingerprint(static_cast<int>(stored));
    // If ids are 4, 7, 9 and stored rows 4 and 7 are equal, 7 is skipped and viewed_rows ends as
    // 4, 9.
    if (find_stored(hash, stored) >= 0) continue;
    viewed_rows.push_back(stored);
    // The index holds this view's own row number, not the stored one; find_stored maps it back
    // through viewed_rows, which therefore has to have the entry already.
    lookup.add(hash, static_cast<uint32_t>(rows++));
  }
}

// Reads this table's own columns, of which a view has none, so callers go through store().
bool table::same_stored(uint32_t a, uint32_t b) const {
  for (const colp& col : cols) {
    const bool equal = col.intvector ? (*col.intvector)[a] == (*col.intvector)[b]
                                     : (*col.charvector)[a] == (*col.charvector)[b];
    if (!equal) return false;
  }
  return true;
}

// If the store had equal rows, two different row numbers could still mean equal values, and
// comparing numbers would not be enough.
bool table::shares_rows_with(const table& other) const {
  return &store() == &other.store() && store().is_duplicate_free();
}

// Hashing text forms rather than raw values lets an int 7 and a char "7" hash alike, in agreement
// with same_forms.
uint64_t table::row_hash(int row, std::span<const int> columns) const {
  int_digits digits;
  return hash_values(columns.size(), [&](size_t i) { return getvalue(row, columns[i], digits); });
}

uint64_t table::row_hash(int row) const {
  int_digits digits;
  return hash_values(static_cast<size_t>(getnumofcols()),
                     [&](size_t i) { return getvalue(row, static_cast<int>(i), digits); });
}

// Column i of this table is paired with columns[i] of the other. Two ints are compared as numbers,
// which saves writing digits; a mixed pair is compared as text, so int 7 equals "7" but not "07".
bool table::same_forms(int row, const table& other, int other_row,
                       std::span<const int> columns) const {
  int_digits mine;
  int_digits theirs;
  for (size_t i = 0; i < columns.size(); ++i) {
    const int column = static_cast<int>(i);
    const bool equal =
        isint(column) && other.isint(columns[i])
            ? getint(row, column) == other.getint(other_row, columns[i])
            : getvalue(row, column, mine) == other.getvalue(other_row, columns[i], theirs);
    if (!equal) return false;
  }
  return true;
}

void table::index_rows() const {
  if (lookup.is_indexed()) return;
  // Has to come first, as index_all reads each row's fingerprint.
  keep_fingerprints();
  lookup.index_all(rows, [&](int row) { return fingerprint(row); });
}

void table::keep_fingerprints() const {
  // A view keeps no fingerprints itself: those of the viewed table serve every view of it.
  if (viewed != nullptr) {
    viewed->keep_fingerprints();
    return;
  }
  lookup.keep_fingerprints(rows, [&](int row) { return row_hash(row); });
}

void table::take_fingerprints(big_vector<uint32_t> by_row) {
  assert(viewed == nullptr && !lookup.is_indexed() && by_row.size() == static_cast<size_t>(rows));
  lookup.take_fingerprints(std::move(by_row));
}

// Compares with the stored form, so the text "07" does not match a stored int 7 unless stored_form
// has converted it first.
bool table::holds_values(uint32_t row, std::span<const std::string_view> values) const {
  int_digits digits;
  for (int column = 0; column < getnumofcols(); ++column) {
    if (getvalue(static_cast<int>(row), column, digits) != values[column]) return false;
  }
  return true;
}

// The first row whose stored values equal those of row `stored` of store(), or -1.
int64_t table::find_stored(uint64_t hash, uint32_t stored) const {
  // Different rows can share a hash, so each candidate's values are compared as well. The
  // candidate is a row number of this table and is mapped to its stored number, which `stored`
  // already is.
  return lookup.find_if(hash, [&](uint32_t row) {
    return store().same_stored(stored_row(static_cast<int>(row)), stored);
  });
}

void table::push_text(size_t column, std::string_view text) {
  if (!cols[column].charvector->push_back(text)) throw too_much_text(column);
}

}  // namespace relalg

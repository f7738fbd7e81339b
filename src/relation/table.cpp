// Header and data line syntax, row insertion with the duplicate test, value access, and views of
// another table's rows.
#include "table.h"

#include <algorithm>
#include <numeric>

#include "header_syntax.h"

namespace relalg {

intcolp::intcolp() { intvector = std::make_unique<big_vector<int32_t>>(); }

charcolp::charcolp() { charvector = std::make_unique<text_list>(); }

std::vector<int> column_range(int count) {
  std::vector<int> columns(static_cast<size_t>(count));
  std::iota(columns.begin(), columns.end(), 0);
  return columns;
}

bool counts_as_row(size_t position, size_t count, size_t width, std::vector<line_fault>& faults) {
  if (count == width) return true;
  const bool too_few = count < width;
  faults.push_back(
      {position, too_few ? line_fault::what::too_few_values : line_fault::what::extra_values});
  return !too_few;
}

bool is_whole_row(const table& source, std::span<const int> columns) {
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
  createvectors();
}

void table::createvectors() {
  for (const std::string& type : attrtypes) {
    const bool is_int = type == k_int_type;
    cols.push_back(is_int ? colp(intcolp()) : colp(charcolp()));
    widths.push_back(is_int ? 0 : text_to_int(type));
  }
}

void table::reserve(size_t count, size_t bytes) {
  const auto char_columns = static_cast<size_t>(std::count_if(
      cols.begin(), cols.end(), [](const colp& col) { return col.charvector != nullptr; }));
  // Bytes of values have to be shared out without knowing how: an even share keeps the room
  // reserved within the bytes given.
  const std::vector<size_t> shares(cols.size(), char_columns == 0 ? 0 : bytes / char_columns);
  reserve_columns(count, shares);
  index_rows();
  row_lookup.reserve(static_cast<size_t>(rows) + count);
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
  if (texts == nullptr) return 0;
  if (viewed == nullptr) return texts->byte_size();
  size_t total = 0;
  for (uint32_t stored : viewed_rows) total += (*texts)[stored].size();
  return total;
}

bool table::addline(std::string_view line) {
  for (const line_fault& fault : addlines(std::span(&line, 1))) {
    if (fault.fault == line_fault::what::too_few_values) return false;
  }
  return true;
}

std::vector<line_fault> table::addlines(std::span<const std::string_view> lines) {
  if (auto faults = add_lines_shared(lines)) return std::move(*faults);
  const auto width = static_cast<size_t>(getnumofcols());
  std::vector<line_fault> faults;
  std::vector<std::string_view> pieces;
  std::vector<std::string_view> values;
  std::vector<uint64_t> hashes;
  std::vector<size_t> line_of_row;  // the position in `lines` of each row of the batch
  std::vector<changed_row> changed;
  const auto batch = static_cast<size_t>(k_hash_batch);
  for (size_t first = 0; first < lines.size(); first += batch) {
    values.clear();
    hashes.clear();
    line_of_row.clear();
    changed.clear();
    for (size_t i = first; i < std::min(first + batch, lines.size()); ++i) {
      split_values(lines[i], pieces);
      if (!counts_as_row(i, pieces.size(), width, faults)) continue;
      values.insert(values.end(), pieces.begin(), pieces.begin() + static_cast<ptrdiff_t>(width));
      hashes.push_back(hash_of(pieces, width));
      line_of_row.push_back(i);
    }
    addlines(values, hashes, &changed);
    for (const changed_row& row : changed) {
      note_changes(std::span(values).subspan(row.index * width, width), line_of_row[row.index],
                   faults);
      if (row.prints_alike)
        faults.push_back({line_of_row[row.index], line_fault::what::prints_alike});
    }
  }
  return faults;
}

// Notes the values of a data line that were not stored as written: an int value that is no whole
// number in the 32-bit range, a char value cut to a width that is written as a plain number.
void table::note_changes(std::span<const std::string_view> values, size_t position,
                         std::vector<line_fault>& faults) const {
  for (size_t column = 0; column < cols.size(); ++column) {
    const std::string_view text = values[column];
    const bool changed = cols[column].intvector ? !is_whole_number(text)
                                                : is_cut(static_cast<int>(column), text) &&
                                                      is_plain_width(attrtypes[column]);
    if (!changed) continue;
    faults.push_back(
        {position,
         cols[column].intvector ? line_fault::what::int_value : line_fault::what::cut_value,
         static_cast<int>(column)});
  }
}

void table::addline(std::span<const std::string_view> values) {
  index_rows();
  insert(values, hash_of(values, static_cast<size_t>(getnumofcols())));
}

void table::addlines(std::span<const std::string_view> values, std::span<const uint64_t> hashes,
                     std::vector<changed_row>* changed) {
  index_rows();
  const auto width = static_cast<size_t>(getnumofcols());
  prefetch_ahead(row_lookup.lookup(), hashes, [&](size_t row) {
    const insertion result = insert(values.subspan(row * width, width), hashes[row]);
    if (changed != nullptr && (result == insertion::changed || result == insertion::prints_alike)) {
      changed->push_back({row, result == insertion::prints_alike});
    }
  });
}

// Adds the row with these values, whose hash is `hash`, unless the index finds it.
table::insertion table::insert(std::span<const std::string_view> values, uint64_t hash) {
  if (find_values(hash, values) >= 0) return insertion::duplicate;
  const bool stored_as_given = store_values(values);
  const int row = rows - 1;
  if (stored_as_given) {
    row_lookup.add(hash, static_cast<uint32_t>(row));
    return insertion::as_given;
  }
  // Converted or cut values may make the row equal to a stored one after all.
  const uint64_t stored_hash = row_hash(row);
  const bool prints_alike = find_stored(stored_hash, row) >= 0;
  if (prints_alike) duplicate_free = false;
  row_lookup.add(stored_hash, static_cast<uint32_t>(row));
  return prints_alike ? insertion::prints_alike : insertion::changed;
}

bool table::isexistrow(std::span<const std::string_view> values) const {
  index_rows();
  return find_values(hash_of(values, static_cast<size_t>(getnumofcols())), values) >= 0;
}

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

void table::add_row_of(const table& source, int row, std::span<const int> columns, uint64_t hash) {
  const auto same = [&](uint32_t mine) {
    return same_forms(static_cast<int>(mine), source, row, columns);
  };
  if (row_lookup.find_if(hash, same) >= 0) return;
  append_values(source, row, columns, 0);
  end_row();
  row_lookup.add(hash, static_cast<uint32_t>(rows - 1));
}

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
  if (rows == k_max_rows) throw too_many_rows();
  ++rows;
}

table_full table::too_many_rows() const { return table_full(name, {}); }

table_full table::too_much_text(size_t column) const { return table_full(name, attrnames[column]); }

void table::append_rows(const table& source) {
  if (source.viewed != nullptr) {
    const std::vector<int> columns = column_range(getnumofcols());
    for (int row = 0; row < source.getnumofrows(); ++row) {
      append_values(source, row, columns, 0);
      end_row();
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
  rows += source.rows;
}

void table::view_rows(const table& source, row_ids ids) {
  viewed = &source.store();
  if (viewed->is_duplicate_free()) {
    viewed_rows = std::move(ids);
    rows = static_cast<int>(viewed_rows.size());
    return;
  }
  index_rows();
  for (uint32_t stored : ids) {
    const uint64_t hash = viewed->fingerprint(static_cast<int>(stored));
    if (find_stored(hash, stored) >= 0) continue;
    viewed_rows.push_back(stored);
    row_lookup.add(hash, static_cast<uint32_t>(rows++));
  }
}

void table::copy_index_of(const table& source, size_t more) {
  if (source.viewed == nullptr && source.row_lookup.is_indexed()) {
    row_lookup.copy_index(source.row_lookup, static_cast<size_t>(source.rows) + more);
  }
}

bool table::same_stored(uint32_t a, uint32_t b) const {
  for (const colp& col : cols) {
    const bool equal = col.intvector ? (*col.intvector)[a] == (*col.intvector)[b]
                                     : (*col.charvector)[a] == (*col.charvector)[b];
    if (!equal) return false;
  }
  return true;
}

bool table::shares_rows_with(const table& other) const {
  return &store() == &other.store() && store().is_duplicate_free();
}

const row_set& table::indexed_rows() const {
  index_rows();
  return row_lookup;
}

uint32_t table::fingerprint(int row) const {
  if (viewed != nullptr) return viewed->fingerprint(static_cast<int>(viewed_rows[row]));
  return row_lookup.fingerprint(rows, row, [&](int r) { return row_hash(r); });
}

uint64_t table::row_hash(int row, std::span<const int> columns) const {
  int_digits digits;
  return hash_values(columns.size(), [&](size_t i) { return getvalue(row, columns[i], digits); });
}

uint64_t table::row_hash(int row) const {
  int_digits digits;
  return hash_values(static_cast<size_t>(getnumofcols()),
                     [&](size_t i) { return getvalue(row, static_cast<int>(i), digits); });
}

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

// Indexes every row for the duplicate test, unless that is done already.
void table::index_rows() const {
  row_lookup.index_all(rows, [&](int row) { return fingerprint(row); });
}

// The first row whose text forms are `values` (one per attribute), or -1.
int64_t table::find_values(uint64_t hash, std::span<const std::string_view> values) const {
  return row_lookup.find_if(hash, [&](uint32_t row) { return holds_values(row, values); });
}

// True when the text forms of `row` are `values`, one per attribute.
bool table::holds_values(uint32_t row, std::span<const std::string_view> values) const {
  int_digits digits;
  for (int column = 0; column < getnumofcols(); ++column) {
    if (getvalue(static_cast<int>(row), column, digits) != values[column]) return false;
  }
  return true;
}

// The first row whose stored values equal those of row `stored` of store(), or -1.
int64_t table::find_stored(uint64_t hash, uint32_t stored) const {
  return row_lookup.find_if(hash, [&](uint32_t row) {
    return store().same_stored(stored_row(static_cast<int>(row)), stored);
  });
}

// Appends the row's values, converted for their attributes; true when every stored value's text
// form is the text it was given, so that the row hashes as the given texts did.
bool table::store_values(std::span<const std::string_view> values) {
  bool as_given = true;
  for (size_t column = 0; column < cols.size(); ++column) {
    std::string_view text = values[column];
    if (cols[column].intvector) {
      bool canonical = false;
      cols[column].intvector->push_back(text_to_int(text, canonical));
      as_given = as_given && canonical;
      continue;
    }
    if (is_cut(static_cast<int>(column), text)) {
      text = text.substr(0, static_cast<size_t>(widths[column]));
      as_given = false;
    }
    push_text(column, text);
  }
  end_row();
  return as_given;
}

void table::push_text(size_t column, std::string_view text) {
  if (!cols[column].charvector->push_back(text)) throw too_much_text(column);
}

}  // namespace relalg

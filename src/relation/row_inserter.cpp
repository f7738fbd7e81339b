// Rows added under set semantics: the duplicate test a row at a time, the choice of the shared
// path (shared_insert), and the members of table that the design names for adding rows.
#include "relation/row_inserter.h"

#include <algorithm>
#include <cassert>

#include "base/thread_pair.h"
#include "relation/shared_insert.h"

namespace relalg {

insert_threads insert_threads::of_run() { return {allowed_threads(), k_least_shared_rows}; }

row_inserter::row_inserter(table& target, insert_threads threads)
    : target(target), threads(threads) {
  assert(target.viewed == nullptr && target.cols.size() == target.attrtypes.size());
  target.index_rows();
}

std::vector<line_fault> row_inserter::add_data_lines(std::span<const std::string_view> lines) {
  if (threads.share(lines.size())) {
    if (auto faults = shared_insert(target).add_data_lines(lines)) return std::move(*faults);
  }
  const auto width = static_cast<size_t>(target.getnumofcols());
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
    add_value_rows(values, hashes, &changed);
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
void row_inserter::note_changes(std::span<const std::string_view> values, size_t position,
                                std::vector<line_fault>& faults) const {
  for (size_t column = 0; column < target.cols.size(); ++column) {
    const std::string_view text = values[column];
    const bool is_int = target.isint(static_cast<int>(column));
    const bool changed = is_int ? !is_whole_number(text)
                                : target.is_cut(static_cast<int>(column), text) &&
                                      is_plain_width(target.attrtypes[column]);
    if (!changed) continue;
    faults.push_back({position, is_int ? line_fault::what::int_value : line_fault::what::cut_value,
                      static_cast<int>(column)});
  }
}

void row_inserter::add_value_rows(std::span<const std::string_view> values,
                                  std::span<const uint64_t> hashes,
                                  std::vector<changed_row>* changed) {
  const auto width = static_cast<size_t>(target.getnumofcols());
  prefetch_ahead(target.lookup.index(), hashes, [&](size_t row) {
    const insertion result = insert(values.subspan(row * width, width), hashes[row]);
    if (changed != nullptr && (result == insertion::changed || result == insertion::prints_alike)) {
      changed->push_back({row, result == insertion::prints_alike});
    }
  });
}

void row_inserter::add_value_row(std::span<const std::string_view> values) {
  insert(values, hash_of(values, static_cast<size_t>(target.getnumofcols())));
}

// Adds the row with these values, whose hash is `hash`, unless the index finds it.
row_inserter::insertion row_inserter::insert(std::span<const std::string_view> values,
                                             uint64_t hash) {
  const auto same = [&](uint32_t row) { return target.holds_values(row, values); };
  if (target.lookup.find_if(hash, same) >= 0) return insertion::duplicate;
  const bool stored_as_given = store_values(values);
  const int row = target.rows - 1;
  if (stored_as_given) {
    target.lookup.add(hash, static_cast<uint32_t>(row));
    return insertion::as_given;
  }
  // Converted or cut values may make the row equal to a stored one after all.
  const uint64_t stored_hash = target.row_hash(row);
  const bool prints_alike = target.find_stored(stored_hash, static_cast<uint32_t>(row)) >= 0;
  if (prints_alike) target.duplicate_free = false;
  target.lookup.add(stored_hash, static_cast<uint32_t>(row));
  return prints_alike ? insertion::prints_alike : insertion::changed;
}

// Appends the row's values, converted for their attributes; true when every stored value's text
// form is the text it was given, so that the row hashes as the given texts did.
bool row_inserter::store_values(std::span<const std::string_view> values) {
  bool as_given = true;
  for (size_t column = 0; column < target.cols.size(); ++column) {
    std::string_view text = values[column];
    if (big_vector<int32_t>* ints = target.cols[column].intvector.get()) {
      bool canonical = false;
      ints->push_back(text_to_int(text, canonical));
      as_given = as_given && canonical;
      continue;
    }
    if (target.is_cut(static_cast<int>(column), text)) {
      text = text.substr(0, static_cast<size_t>(target.widths[column]));
      as_given = false;
    }
    target.push_text(column, text);
  }
  target.count_row();
  return as_given;
}

void row_inserter::add_rows_of(const table& source, std::span<const int> columns) {
  const bool whole_rows = is_whole_row(source, columns);
  // Whole rows whose values keep their types keep their text forms, and so their fingerprints.
  if (whole_rows) source.keep_fingerprints();
  if (threads.share(static_cast<size_t>(source.getnumofrows()))) {
    shared_insert(target).add_rows_of(source, columns);
    return;
  }
  for_each_hashed(
      source.getnumofrows(), target.lookup.index(),
      [&](int row) {
        return whole_rows ? uint64_t{source.fingerprint(row)} : source.row_hash(row, columns);
      },
      [&](int row, uint64_t hash) { add_row_of(source, row, columns, hash); });
}

// Adds row `row` of `source` unless a row with the same text forms is present; `hash` is the
// hash of its text forms at `columns`.
void row_inserter::add_row_of(const table& source, int row, std::span<const int> columns,
                              uint64_t hash) {
  const auto same = [&](uint32_t mine) {
    return target.same_forms(static_cast<int>(mine), source, row, columns);
  };
  if (target.lookup.find_if(hash, same) >= 0) return;
  target.append_values(source, row, columns, 0);
  target.count_row();
  target.lookup.add(hash, static_cast<uint32_t>(target.rows - 1));
}

void row_inserter::copy_rows_of(table& target, const table& source, size_t more, bool two_threads) {
  assert(target.getnumofrows() == 0 && source.is_duplicate_free());
  row_lookup copied;
  const table& values = source.store();
  run_both(
      two_threads,
      [&] {
        if (&values == &source && values.lookup.is_indexed()) {
          copied.copy_index(values.lookup, static_cast<size_t>(source.getnumofrows()) + more);
        }
      },
      [&] { target.append_rows(source); });
  if (copied.is_indexed()) target.lookup = std::move(copied);
}

bool table::addline(std::string_view line) {
  for (const line_fault& fault : row_inserter(*this, {}).add_data_lines(std::span(&line, 1))) {
    if (fault.fault == line_fault::what::too_few_values) return false;
  }
  return true;
}

void table::addline(std::span<const std::string_view> values) {
  row_inserter(*this, {}).add_value_row(values);
}

bool table::isexistrow(std::span<const std::string_view> values) const {
  if (rows == 0) return false;
  const auto same = [&](uint32_t row) { return holds_values(row, values); };
  return indexed_rows().find_if(hash_of(values, static_cast<size_t>(getnumofcols())), same) >= 0;
}

}  // namespace relalg

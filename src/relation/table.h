// One relation: its name, typed attributes and rows, and access to values as text. A table either
// stores its values in column stores or is a view of rows that another table stores. Rows are
// added under set semantics by a row_inserter (row_inserter.h), which also defines the members
// the design names for it (addline, isexistrow).
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/big_allocator.h"
#include "base/number.h"
#include "relation/header_syntax.h"
#include "relation/row_lookup.h"
#include "relation/value_store.h"

namespace relalg {

// The value store of one attribute: exactly one of the two lists is set.
struct colp {
  std::unique_ptr<big_vector<int32_t>> intvector;
  std::unique_ptr<text_list> charvector;
};

// The store of an int attribute.
struct intcolp : colp {
  intcolp();
};

// The store of a char attribute.
struct charcolp : colp {
  charcolp();
};

// Thrown when a table would hold more rows than k_max_rows, or more than text_list::k_max_bytes
// of text in one attribute: a limit of the storage, like running out of memory.
struct table_full : std::length_error {
  table_full(std::string table_name, std::string attribute)
      : std::length_error("table full"),
        table_name(std::move(table_name)),
        attribute(std::move(attribute)) {}
  std::string table_name;
  std::string attribute;  // the attribute whose text is full; "" when the rows are
};

// The column positions 0 to count - 1.
std::vector<int> column_range(int count);

class table;
// True when `columns` is every column of `source`, in order.
bool is_whole_row(const table& source, std::span<const int> columns);

class table {
 public:
  // The most rows a table holds; one more throws table_full.
  static constexpr int k_max_rows = INT32_MAX;

  // Sets the name and attributes from a header line read without fault (read_header), and
  // creates the column stores.
  void build(const header_reading& header);

  // Appends one empty column store per entry of the attribute types; char columns refer to the
  // text lent to the table (lend_texts).
  void createvectors();
  // Lets the table's char columns refer to the values that lie within `text` instead of copying
  // them (text_list::lend).
  // REQUIRES: the table has no rows; `text` does not change while the table lives.
  void lend_texts(std::string_view text);
  // The text lent to the table; "" when none is.
  std::string_view lent_texts() const { return lent; }

  // Makes room for `count` more rows whose values take up to `bytes` bytes in all, and readies
  // the duplicate test for them (index_rows).
  // REQUIRES: no other thread uses this table.
  void reserve(size_t count, size_t bytes);
  // Makes room in the column stores for `count` more rows whose values in char column c take up
  // to bytes_by_column[c] bytes (entries for int columns are not read).
  void reserve_columns(size_t count, std::span<const size_t> bytes_by_column);
  // The bytes of the values of char column `column` that its store holds copies of, over all rows
  // (those it refers to in a lent text take none); 0 for an int column.
  size_t text_bytes(int column) const;

  // Adds the values of a data line ("1, foo") as a row, on this thread
  // (row_inserter::add_data_lines); false, and nothing added, when the line holds fewer values
  // than the table has attributes. Defined with the inserter, in row_inserter.cpp.
  bool addline(std::string_view line);

  // Adds the row unless the duplicate test finds it, on this thread
  // (row_inserter::add_value_row). Defined with the inserter, in row_inserter.cpp.
  // REQUIRES: `values` holds at least getnumofcols() texts.
  void addline(std::span<const std::string_view> values);

  // The duplicate test: true when a stored row's text forms equal `values` at every attribute
  // position. Defined with the inserter, in row_inserter.cpp.
  // REQUIRES: `values` holds at least getnumofcols() texts.
  // REQUIRES: index_rows() has run, and every row added since went into the index.
  bool isexistrow(std::span<const std::string_view> values) const;

  // Splits `text` at commas into `pieces`, each trimmed (split_values).
  static void getcomp(std::string_view text, std::vector<std::string_view>& pieces) {
    split_values(text, pieces);
  }

  // `text` without its leading and trailing spaces (trim_spaces).
  static std::string_view trim(std::string_view text) { return trim_spaces(text); }

  int getnumofrows() const { return rows; }
  int getnumofcols() const { return static_cast<int>(attrnames.size()); }
  bool isint(int column) const { return store().cols[column].intvector != nullptr; }

  // The value of an int attribute.
  int32_t getint(int row, int column) const {
    return (*store().cols[column].intvector)[stored_row(row)];
  }
  // The text form of a value; an int is written into `digits`.
  std::string_view getvalue(int row, int column, int_digits& digits) const {
    const colp& col = store().cols[column];
    if (col.intvector) return int_to_text((*col.intvector)[stored_row(row)], digits);
    return (*col.charvector)[stored_row(row)];
  }
  // The text form of what column `column` stores for the value text `text`: atoi of it for an
  // int column (written into `digits`), its first width bytes for a char column.
  std::string_view stored_form(int column, std::string_view text, int_digits& digits) const;
  // Appends the text form of a value to `out`.
  void getvalue(int row, int column, row_texts& out) const;
  // Appends the text forms of a row's values, in attribute order, to `out`.
  void getline(int row, row_texts& out) const;

  // The printed form: the header line and one line per row, each ended by "\n". Defined with
  // the printer, in table_printer.cpp.
  std::string gettabledata() const;

  const std::vector<std::string>& getattrnames() const { return attrnames; }
  const std::vector<std::string>& getattrtypes() const { return attrtypes; }
  void setattrnames(std::vector<std::string> names) { attrnames = std::move(names); }
  void setattrtypes(std::vector<std::string> types) { attrtypes = std::move(types); }
  const std::string& getname() const { return name; }
  void setname(std::string new_name) { name = std::move(new_name); }

  // Row storage, for the operators' row-moving loops.

  // Appends the values of `row` of `source` at `columns`, which have the types of this table's
  // columns from `first_column` on, without a duplicate test; end_row() completes the row.
  void append_values(const table& source, int row, std::span<const int> columns,
                     size_t first_column);
  // Counts a row whose values append_values has appended to every column.
  // REQUIRES: the duplicate test's index is not built; row_inserter adds rows to one that is.
  void end_row();
  // Appends every row of `source`, which has this table's types, without a duplicate test.
  // REQUIRES: the duplicate test's index is not built (row_inserter::copy_rows_of gives this
  // table source's index once the rows are in).
  void append_rows(const table& source);
  // Makes this table, which has no rows and no column stores, a view of the rows of the table
  // that stores `source`'s values, numbered by `ids` (stored_row numbers, all different), in that
  // order; a row whose text forms equal an earlier one's is left out, as addline would.
  void view_rows(const table& source, row_ids ids);

  // The table that stores this table's values: the table itself, or the one it is a view of.
  const table& store() const { return viewed != nullptr ? *viewed : *this; }
  // The number of `row` in store().
  uint32_t stored_row(int row) const {
    return viewed != nullptr ? viewed_rows[row] : static_cast<uint32_t>(row);
  }
  // True when rows `a` and `b` of this table, which stores its values, hold equal values.
  bool same_stored(uint32_t a, uint32_t b) const;
  // True when no two rows have equal text forms.
  bool is_duplicate_free() const { return duplicate_free; }
  // True when both tables show rows of one store without two equal rows, so that two of their
  // rows are equal exactly when stored_row gives the same number.
  bool shares_rows_with(const table& other) const;
  // Builds the duplicate test's index of this table's rows, and keeps their fingerprints
  // (keep_fingerprints), unless that is done. The index and the fingerprints are caches that
  // the const members below read: fill them here before threads share the table.
  // REQUIRES: no other thread uses this table, nor the table it is a view of.
  void index_rows() const;
  // Keeps the fingerprint of every row of store(), unless they are kept for its rows.
  // REQUIRES: no other thread uses store().
  void keep_fingerprints() const;
  // Keeps `by_row` as the fingerprints of this table's rows, as keep_fingerprints() would.
  // REQUIRES: this table stores its values and has no index; by_row[r] is the low 32 bits of
  // row_hash(r) for each row r.
  void take_fingerprints(big_vector<uint32_t> by_row);
  // The duplicate test's index of this table's rows.
  // REQUIRES: index_rows() has run, and every row added since went into the index.
  const row_lookup& indexed_rows() const {
    assert(lookup.covers(rows));
    return lookup;
  }
  // The low 32 bits of row_hash(row).
  // REQUIRES: keep_fingerprints() has run since the last row was added to store().
  uint32_t fingerprint(int row) const {
    if (viewed != nullptr) return viewed->fingerprint(static_cast<int>(viewed_rows[row]));
    assert(lookup.has_fingerprints(rows));
    return lookup.fingerprint(row);
  }
  // The hash of the text forms of `row` at `columns`; rows with equal text forms there hash alike.
  uint64_t row_hash(int row, std::span<const int> columns) const;
  // The hash of all the text forms of `row`.
  uint64_t row_hash(int row) const;
  // True when the text forms of `row` equal, column by column, those of `other_row` of `other` at
  // `columns`.
  bool same_forms(int row, const table& other, int other_row, std::span<const int> columns) const;

  // True when the text forms of `row` are `values`, one per attribute.
  bool holds_values(uint32_t row, std::span<const std::string_view> values) const;
  // True when char column `column` keeps only the first bytes of `text`.
  bool is_cut(int column, std::string_view text) const {
    const int32_t width = widths[column];
    return width >= 0 && text.size() > static_cast<size_t>(width);
  }

 private:
  // The inserters write the column stores, the row count and the index (row_inserter.h,
  // shared_insert.h).
  friend class row_inserter;
  friend class shared_insert;

  void push_text(size_t column, std::string_view text);
  // Counts a row whose values are in every column; throws table_full past k_max_rows.
  void count_row();
  table_full too_many_rows() const;
  table_full too_much_text(size_t column) const;
  int64_t find_stored(uint64_t hash, uint32_t stored) const;

  std::string name;
  std::vector<std::string> attrtypes;  // "int", or the width text of a char attribute
  std::vector<std::string> attrnames;
  std::string_view lent;          // the text the char columns may refer to (lend_texts)
  std::vector<colp> cols;         // empty in a view
  std::vector<int32_t> widths;    // per attribute: atoi of the width text (unused for int)
  const table* viewed = nullptr;  // in a view: the table that stores the values
  row_ids viewed_rows;            // in a view: row r is row viewed_rows[r] of `viewed`
  int rows = 0;
  bool duplicate_free = true;
  // Caches of the rows, filled by index_rows and keep_fingerprints alone, and kept current by the
  // rows added after (row_inserter, view_rows, row_inserter::copy_rows_of).
  mutable row_lookup lookup;
};

}  // namespace relalg

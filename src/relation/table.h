// One relation: its name, typed attributes and rows, with the text syntax of header lines and
// data lines, row insertion under set semantics, and access to values as text. A table either
// stores its values in column stores or is a view of rows that another table stores.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "big_allocator.h"
#include "header_syntax.h"
#include "number.h"
#include "row_set.h"
#include "value_store.h"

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

// What a data line did that deserves a message, known by the line's position in a batch of lines
// until the caller, which knows where the batch stands in the file, makes a message of it.
struct line_fault {
  enum class what { too_few_values, extra_values, int_value, cut_value, prints_alike };
  size_t position = 0;
  what fault = what::too_few_values;
  int attribute = 0;  // the attribute whose value is at fault (int_value, cut_value)
};

// Records in `faults` the line at `position` when its `count` values are not `width`; false when
// they are too few for a row.
bool counts_as_row(size_t position, size_t count, size_t width, std::vector<line_fault>& faults);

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

// The duplicate test of a batch of rows shared between two threads (shared_batch.cpp).
struct row_claims;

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

  // Appends one empty column store per entry of the attribute types.
  void createvectors();

  // Makes room for `count` more rows whose values take up to `bytes` bytes in all, and readies
  // the duplicate test for them.
  void reserve(size_t count, size_t bytes);
  // Makes room in the column stores for `count` more rows whose values in char column c take up
  // to bytes_by_column[c] bytes (entries for int columns are not read).
  void reserve_columns(size_t count, std::span<const size_t> bytes_by_column);
  // The bytes of the values of char column `column` over all rows; 0 for an int column.
  size_t text_bytes(int column) const;

  // Adds the values of a data line ("1, foo") as a row; false, and nothing added, when the line
  // holds fewer values than the table has attributes.
  bool addline(std::string_view line);

  // Adds data lines as rows, in order, as addline(line) does one at a time; a line with too few
  // values is left out. Returns, by position in `lines`, the lines with too few or too many
  // values, the values not stored as written, and the rows that print like an earlier row.
  std::vector<line_fault> addlines(std::span<const std::string_view> lines);

  // Adds the row unless the duplicate test finds it. `values` holds at least getnumofcols()
  // texts; ints are stored as atoi converts them, char values cut to their width.
  void addline(std::span<const std::string_view> values);

  // A row that addlines stored otherwise than given: its position in the batch, and whether it
  // then prints like an earlier row.
  struct changed_row {
    size_t index = 0;
    bool prints_alike = false;
  };
  // Adds rows given as consecutive groups of getnumofcols() value texts, with the hash of each
  // group (hash_of), as addline would add them one at a time; lists in `changed`, when given,
  // the rows stored otherwise than given.
  void addlines(std::span<const std::string_view> values, std::span<const uint64_t> hashes,
                std::vector<changed_row>* changed = nullptr);

  // The duplicate test: true when a stored row's text forms equal `values` at every attribute
  // position. `values` holds at least getnumofcols() texts.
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

  // Adds row `row` of `source`, whose values at `columns` have this table's types, unless a row
  // with the same text forms is present; `hash` is hash_of(source, row, columns).
  void add_row_of(const table& source, int row, std::span<const int> columns, uint64_t hash);
  // Appends the values of `row` of `source` at `columns`, which have the types of this table's
  // columns from `first_column` on, without a duplicate test; end_row() completes the row.
  void append_values(const table& source, int row, std::span<const int> columns,
                     size_t first_column);
  // Counts a row whose values append_values has appended to every column.
  void end_row();
  // Adds the values of every row of `source` at `columns`, which have this table's types, unless
  // present, as add_row_of would one at a time, in batches shared between two threads
  // (shared_batch.cpp). False, and nothing added, when there are too few rows to share.
  bool add_rows_shared(const table& source, std::span<const int> columns);
  // Appends every row of `source`, which has this table's types, without a duplicate test.
  void append_rows(const table& source);
  // Makes this table, which has no rows and no column stores, a view of the rows of the table
  // that stores `source`'s values, numbered by `ids` (stored_row numbers, all different), in that
  // order; a row whose text forms equal an earlier one's is left out, as addline would.
  void view_rows(const table& source, row_ids ids);

  // Takes the duplicate test's index of `source`, when it has one, for this table, which holds
  // (or is being given, by append_rows on another thread) exactly source's rows in source's
  // order, with room for `more` rows to come.
  void copy_index_of(const table& source, size_t more);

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
  // The duplicate test's index of this table's rows, built on first use.
  const row_set& indexed_rows() const;
  // The low 32 bits of row_hash(row).
  uint32_t fingerprint(int row) const;
  // The hash of the text forms of `row` at `columns`; rows with equal text forms there hash alike.
  uint64_t row_hash(int row, std::span<const int> columns) const;
  // The hash of all the text forms of `row`.
  uint64_t row_hash(int row) const;
  // True when the text forms of `row` equal, column by column, those of `other_row` of `other` at
  // `columns`.
  bool same_forms(int row, const table& other, int other_row, std::span<const int> columns) const;

 private:
  enum class insertion { duplicate, as_given, changed, prints_alike };
  struct cut_batch;
  // addlines(lines) on two threads, defined in shared_batch.cpp: the same rows, row order, index
  // and faults. Nothing, and nothing changed, when a row would be stored otherwise than given or
  // the batch is too small to share.
  std::optional<std::vector<line_fault>> add_lines_shared(std::span<const std::string_view> lines);
  void cut_lines(std::span<const std::string_view> lines, size_t from, size_t to, cut_batch& batch,
                 int half) const;
  template <class TextOf, class IntOf>
  void store_fresh(const row_claims& claims, TextOf&& text_of, IntOf&& int_of);
  template <class TextOf, class IntOf, class Stored>
  bool append_rows_shared(size_t count, TextOf& text_of, IntOf& int_of, Stored& stored);
  bool holds_values(uint32_t row, std::span<const std::string_view> values) const;
  bool convert_as_given(std::span<const std::string_view> values, std::span<int32_t> numbers) const;
  insertion insert(std::span<const std::string_view> values, uint64_t hash);
  void note_changes(std::span<const std::string_view> values, size_t position,
                    std::vector<line_fault>& faults) const;
  bool store_values(std::span<const std::string_view> values);
  // True when char column `column` keeps only the first bytes of `text`.
  bool is_cut(int column, std::string_view text) const {
    const int32_t width = widths[column];
    return width >= 0 && text.size() > static_cast<size_t>(width);
  }
  void push_text(size_t column, std::string_view text);
  table_full too_many_rows() const;
  table_full too_much_text(size_t column) const;
  void index_rows() const;
  int64_t find_values(uint64_t hash, std::span<const std::string_view> values) const;
  int64_t find_stored(uint64_t hash, uint32_t stored) const;

  std::string name;
  std::vector<std::string> attrtypes;  // "int", or the width text of a char attribute
  std::vector<std::string> attrnames;
  std::vector<colp> cols;         // empty in a view
  std::vector<int32_t> widths;    // per attribute: atoi of the width text (unused for int)
  const table* viewed = nullptr;  // in a view: the table that stores the values
  row_ids viewed_rows;            // in a view: row r is row viewed_rows[r] of `viewed`
  int rows = 0;
  bool duplicate_free = true;
  mutable row_set row_lookup;
};

}  // namespace relalg

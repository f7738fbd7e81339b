// One relation: its name, typed attributes and rows, with the text syntax of header lines,
// data lines and the printed form. Rows are kept as a set of value texts.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "big_allocator.h"
#include "diagnostic.h"
#include "number.h"
#include "row_index.h"

// The column positions 0 to count - 1.
std::vector<int> column_range(int count);

// Row numbers, as table::rowid gives them.
using row_ids = big_vector<uint32_t>;

// A growable list of texts kept in one block of bytes, at most 4 GiB of them (more throws
// std::bad_alloc).
class text_list {
 public:
  void reserve(size_t count, size_t total_bytes);
  void push_back(std::string_view text);
  std::string_view operator[](size_t index) const;

 private:
  big_vector<char> bytes;
  big_vector<uint32_t> ends;  // ends[i]: where text i stops in `bytes`
};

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

class table {
 public:
  // Sets the name and attributes from a header line such as "R(a int, b char(10))" and creates
  // the column stores. Throws a diagnostic when the attribute list is empty or a declaration
  // lacks the space between its name and its type.
  void build(std::string_view header);

  // Appends one empty column store per entry of the attribute types.
  void createvectors();

  // Makes room for `count` more rows whose values take up to `bytes` bytes.
  void reserve(size_t count, size_t bytes);

  // Adds the values of a data line ("1, foo") as a row. Throws a diagnostic when the line holds
  // fewer values than the table has attributes.
  void addline(std::string_view line);

  // Adds data lines as rows, in order, as addline(line) does one at a time. Returns the
  // diagnostic of each line with too few values, with `line` set to its position in `lines`.
  std::vector<diagnostic> addlines(std::span<const std::string_view> lines);

  // Adds the row unless the duplicate test finds it. `values` holds at least getnumofcols()
  // texts; ints are stored as atoi converts them, char values cut to their width.
  void addline(std::span<const std::string_view> values);

  // The duplicate test: true when a stored row's text forms equal `values` at every attribute
  // position. `values` holds at least getnumofcols() texts.
  bool isexistrow(std::span<const std::string_view> values) const;

  // Adds, for each row of `source`, the text forms of its values at `columns` (one position per
  // attribute of this table) as a row, as addline would.
  void addrows(const table& source, std::span<const int> columns);

  // Adds every row of `source`, whose attribute types are this table's, as addline would; the
  // values are copied as they are stored when no duplicate test is needed.
  void copyrows(const table& source);

  // The rowid() numbers of the rows that `other` does not hold, by the duplicate test of `other`
  // (over its attributes, which are no more than this table's), in row order.
  row_ids rowsnotin(const table& other) const;

  // Adds every row of `first` joined with every row of `second`, first's rows in the outer loop,
  // as addline would. This table's types are first's followed by second's.
  void addproduct(const table& first, const table& second);

  // Makes this table, which has no rows and no column stores, hold the rows that `ids` (different
  // numbers, as rowid() gives them for `source` or a table sharing its values) name, in that
  // order, without copying them; a row whose text forms equal an earlier one's is dropped, as
  // addline would drop it. `source` has this table's types.
  void takerows(const table& source, row_ids ids);

  // True when no two rows have equal text forms.
  bool isunique() const;
  // True when the rows of both tables are rows of one table without two equal rows, so that two
  // of their rows are equal exactly when rowid() gives the same number.
  bool sharesrows(const table& other) const;
  // True when the text forms of `row` equal, column by column, those of `other_row` of `other`
  // at `columns`.
  bool sameforms(int row, const table& other, int other_row, std::span<const int> columns) const;
  // The number of `row` in the table that holds its values: the table itself, or the one whose
  // rows it took.
  uint32_t rowid(int row) const { return base ? rowids[row] : static_cast<uint32_t>(row); }
  // How many numbers rowid() may give: the row count of the table that holds the values.
  size_t rowidcount() const;

  // Splits `text` at commas into `pieces`, each trimmed. A comma at position 0 belongs to the
  // first piece; there is always at least one piece.
  static void getcomp(std::string_view text, std::vector<std::string_view>& pieces);

  // `text` without its leading and trailing spaces (only byte 0x20).
  static std::string_view trim(std::string_view text);

  int getnumofrows() const;
  int getnumofcols() const;
  bool isint(int column) const;

  // The value of an int attribute.
  int32_t getint(int row, int column) const {
    return (*holder().cols[column].intvector)[rowid(row)];
  }
  // The text form of a stored value; an int is written into `digits`.
  std::string_view getvalue(int row, int column, int_digits& digits) const;
  // Appends the text form of a stored value to `out`.
  void getvalue(int row, int column, row_texts& out) const;
  // Appends the text forms of a row's values, in attribute order, to `out`.
  void getline(int row, row_texts& out) const;

  // The printed form: the header line and one line per row, each ended by "\n".
  std::string gettabledata() const;
  // Appends the header line, without line end: "R(a int, b char(10))".
  void printheader(std::string& out) const;
  // Appends the attributes as the header line lists them: "(a int, b char(10))".
  void printattributes(std::string& out) const;
  // Appends a row's text forms joined by ",", without line end.
  void printrow(int row, std::string& out) const;

  const std::vector<std::string>& getattrnames() const;
  const std::vector<std::string>& getattrtypes() const;
  void setattrnames(std::vector<std::string> names);
  void setattrtypes(std::vector<std::string> types);
  const std::string& getname() const;
  void setname(std::string new_name);

 private:
  // The table that holds the values: this one, or the one this table takes its rows from.
  const table& holder() const { return base ? *base : *this; }

  uint64_t hash_of(std::span<const std::string_view> values) const;
  uint64_t hash_of(int row, std::span<const int> columns) const;
  uint64_t hash_of_row(int row) const;
  uint32_t fingerprint(int row) const;
  void take_fingerprints() const;
  bool hastypesof(const table& source, std::span<const int> columns) const;
  void add_texts_of(const table& source, std::span<const int> columns);
  void insert_from(const table& source, int row, std::span<const int> columns, uint64_t hash);
  int64_t find_row(uint64_t hash, std::span<const std::string_view> values) const;
  int64_t find_held_row(uint64_t hash, uint32_t row) const;
  void insert_batch(std::span<const std::string_view> values, std::span<const uint64_t> hashes);
  void insert(std::span<const std::string_view> values, uint64_t hash);
  void index_rows() const;
  bool store(std::span<const std::string_view> values);
  void append_values(const table& source, int row, std::span<const int> columns,
                     size_t first_column);
  void count_row();

  std::string name;
  std::vector<std::string> attrtypes;  // "int", or the width text of a char attribute
  std::vector<std::string> attrnames;
  std::vector<colp> cols;       // empty when the rows are taken from another table
  std::vector<int32_t> widths;  // per attribute: atoi of the width text (unused for int)
  const table* base = nullptr;  // the table that holds the values of taken rows
  row_ids rowids;               // with `base`: row r is row rowids[r] of base
  int rows = 0;
  bool unique = true;
  mutable row_index index;  // built on the first duplicate test, then kept up to date
  mutable bool indexed = false;
  // The low 32 bits of the hash of each row's text forms, once they have been needed.
  mutable big_vector<uint32_t> fingerprints;
};

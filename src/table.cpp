// Header and data line syntax, row insertion with the duplicate test, and the printed form.
#include "table.h"

#include <algorithm>
#include <limits>
#include <new>

#include "diagnostic.h"

namespace {

constexpr std::string_view k_int_type = "int";
// Rows are split and hashed a batch at a time, so that the index slots of the rows a few places
// ahead are already loading while a row is looked up.
constexpr int k_batch = 64;
constexpr size_t k_ahead = 8;

// Calls visit(row, hash) for rows 0 to count - 1 in order, with hash = hash_of(row); the hashes
// are taken a batch at a time, so that the slots of `index` for the rows a few places ahead are
// loading while visit looks up a row.
template <class Hash, class Visit>
void for_each_hashed(int count, const row_index& index, Hash hash_of, Visit visit) {
  std::vector<uint64_t> hashes;
  for (int first = 0; first < count; first += k_batch) {
    const int end = std::min(first + k_batch, count);
    hashes.clear();
    for (int row = first; row < end; ++row) hashes.push_back(hash_of(row));
    for (size_t i = 0; i < hashes.size(); ++i) {
      if (i + k_ahead < hashes.size()) index.prefetch(hashes[i + k_ahead]);
      visit(first + static_cast<int>(i), hashes[i]);
    }
  }
}

// The width text of a char type text: after its last "(", up to and not including its last
// character ("char(10)" gives "10", "char" gives "cha").
std::string_view width_text(std::string_view type) {
  const size_t open = type.rfind('(');
  const size_t start = open == std::string_view::npos ? 0 : open + 1;
  const size_t end = type.empty() ? 0 : type.size() - 1;
  return start < end ? type.substr(start, end - start) : std::string_view{};
}

// The attribute list of a header line: after its first "(", up to and not including its last
// character; the line without its last character when it holds no "(".
std::string_view attribute_list(std::string_view header, size_t open) {
  const size_t start = open == std::string_view::npos ? 0 : open + 1;
  const size_t end = header.empty() ? 0 : header.size() - 1;
  return start < end ? header.substr(start, end - start) : std::string_view{};
}

std::string quoted(std::string_view text) {
  std::string result = "\"";
  result += text;
  result += "\"";
  return result;
}

}  // namespace

void text_list::reserve(size_t count, size_t total_bytes) {
  ends.reserve(ends.size() + count);
  bytes.reserve(bytes.size() + total_bytes);
}

void text_list::push_back(std::string_view text) {
  if (bytes.size() + text.size() > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  bytes.insert(bytes.end(), text.begin(), text.end());
  ends.push_back(static_cast<uint32_t>(bytes.size()));
}

std::string_view text_list::operator[](size_t index) const {
  const size_t start = index == 0 ? 0 : ends[index - 1];
  return {bytes.data() + start, static_cast<size_t>(ends[index] - start)};
}

intcolp::intcolp() { intvector = std::make_unique<big_vector<int32_t>>(); }

charcolp::charcolp() { charvector = std::make_unique<text_list>(); }

void row_texts::clear() {
  texts.clear();
  digits_used = 0;
}

void row_texts::add(std::string_view text) { texts.push_back(text); }

void row_texts::add(int32_t value) {
  if (digits_used == digits.size()) digits.emplace_back();
  texts.push_back(int_to_text(value, digits[digits_used++]));
}

void table::build(std::string_view header) {
  const size_t open = header.find('(');
  name = header.substr(0, open);
  std::vector<std::string_view> declarations;
  getcomp(attribute_list(header, open), declarations);
  if (declarations.size() == 1 && declarations[0].empty()) {
    throw diagnostic{"header line " + quoted(header) + " declares no attributes"};
  }
  for (std::string_view declaration : declarations) {
    const size_t first_space = declaration.find(' ');
    if (first_space == std::string_view::npos) {
      throw diagnostic{"attribute declaration " + quoted(declaration) +
                       " needs a name, a space and a type, as in \"a int\""};
    }
    attrnames.emplace_back(declaration.substr(0, first_space));
    const std::string_view type = declaration.substr(declaration.rfind(' ') + 1);
    attrtypes.emplace_back(type == k_int_type ? k_int_type : width_text(type));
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
  for (const colp& col : cols) {
    if (col.intvector) {
      col.intvector->reserve(col.intvector->size() + count);
    } else {
      col.charvector->reserve(count, bytes);
    }
  }
  index_rows();
  index.reserve(static_cast<size_t>(rows) + count);
}

void table::addline(std::string_view line) {
  std::vector<diagnostic> faults = addlines(std::span(&line, 1));
  if (!faults.empty()) throw std::move(faults[0]);
}

std::vector<diagnostic> table::addlines(std::span<const std::string_view> lines) {
  const auto width = static_cast<size_t>(getnumofcols());
  std::vector<diagnostic> faults;
  std::vector<std::string_view> pieces;
  std::vector<std::string_view> values;
  std::vector<uint64_t> hashes;
  index_rows();
  const auto batch = static_cast<size_t>(k_batch);
  for (size_t first = 0; first < lines.size(); first += batch) {
    values.clear();
    hashes.clear();
    for (size_t i = first; i < std::min(first + batch, lines.size()); ++i) {
      getcomp(lines[i], pieces);
      if (pieces.size() < width) {
        faults.push_back(diagnostic{"the row has " + count_of(pieces.size(), "value") +
                                    ", but table " + quoted(name) + " has " +
                                    count_of(width, "attribute")});
        faults.back().line = static_cast<int>(i);
        continue;
      }
      values.insert(values.end(), pieces.begin(), pieces.begin() + static_cast<ptrdiff_t>(width));
      hashes.push_back(hash_of(pieces));
    }
    insert_batch(values, hashes);
  }
  return faults;
}

void table::addrows(const table& source, std::span<const int> columns) {
  index_rows();
  if (!hastypesof(source, columns)) {
    add_texts_of(source, columns);
    return;
  }
  // Whole rows whose values keep their types keep their text forms, and so their fingerprints.
  bool whole_rows = columns.size() == static_cast<size_t>(source.getnumofcols());
  for (size_t i = 0; whole_rows && i < columns.size(); ++i) {
    whole_rows = columns[i] == static_cast<int>(i);
  }
  for_each_hashed(
      source.getnumofrows(), index,
      [&](int row) {
        return whole_rows ? uint64_t{source.fingerprint(row)} : source.hash_of(row, columns);
      },
      [&](int row, uint64_t hash) { insert_from(source, row, columns, hash); });
}

row_ids table::rowsnotin(const table& other) const {
  other.index_rows();
  const std::vector<int> columns = column_range(other.getnumofcols());
  const bool whole_rows = other.getnumofcols() == getnumofcols();
  row_ids kept;
  kept.reserve(static_cast<size_t>(rows));
  for_each_hashed(
      rows, other.index,
      [&](int row) { return whole_rows ? uint64_t{fingerprint(row)} : hash_of(row, columns); },
      [&](int row, uint64_t hash) {
        const auto equal = [&](uint32_t theirs) {
          return other.sameforms(static_cast<int>(theirs), *this, row, columns);
        };
        if (other.index.find(hash, equal) < 0) kept.push_back(rowid(row));
      });
  return kept;
}

void table::addline(std::span<const std::string_view> values) {
  index_rows();
  insert(values, hash_of(values));
}

// Adds the text forms of `source`'s values at `columns` as rows, as addline would.
void table::add_texts_of(const table& source, std::span<const int> columns) {
  row_texts batch;
  std::vector<uint64_t> hashes;
  for (int first = 0; first < source.getnumofrows(); first += k_batch) {
    batch.clear();
    hashes.clear();
    const int end = std::min(first + k_batch, source.getnumofrows());
    for (int row = first; row < end; ++row) {
      for (int column : columns) source.getvalue(row, column, batch);
      hashes.push_back(hash_of(batch.values().last(columns.size())));
    }
    insert_batch(batch.values(), hashes);
  }
}

// Adds rows given as groups of getnumofcols() values, with their hashes, as addline would.
void table::insert_batch(std::span<const std::string_view> values,
                         std::span<const uint64_t> hashes) {
  const auto width = static_cast<size_t>(getnumofcols());
  for (size_t row = 0; row < hashes.size(); ++row) {
    if (row + k_ahead < hashes.size()) index.prefetch(hashes[row + k_ahead]);
    insert(values.subspan(row * width, width), hashes[row]);
  }
}

// Adds the row with these values, whose hash is `hash`, unless the index finds it.
void table::insert(std::span<const std::string_view> values, uint64_t hash) {
  if (find_row(hash, values) >= 0) return;
  const bool stored_as_given = store(values);
  const int row = rows - 1;
  // Converted or cut values may make the row equal to a stored one after all.
  const uint64_t stored_hash = stored_as_given ? hash : hash_of_row(row);
  if (!stored_as_given && find_held_row(stored_hash, static_cast<uint32_t>(row)) >= 0) {
    unique = false;
  }
  index.add(stored_hash, static_cast<uint32_t>(row));
}

// Adds row `row` of `source`, whose values at `columns` have this table's types, unless the index
// finds a row with the same text forms.
void table::insert_from(const table& source, int row, std::span<const int> columns, uint64_t hash) {
  const auto equal = [&](uint32_t mine) {
    return sameforms(static_cast<int>(mine), source, row, columns);
  };
  if (index.find(hash, equal) >= 0) return;
  append_values(source, row, columns, 0);
  count_row();
  index.add(hash, static_cast<uint32_t>(rows - 1));
}

bool table::isexistrow(std::span<const std::string_view> values) const {
  index_rows();
  return find_row(hash_of(values), values) >= 0;
}

void table::copyrows(const table& source) {
  const std::vector<int> columns = column_range(source.getnumofcols());
  if (rows > 0 || indexed || !source.isunique()) {
    addrows(source, columns);
    return;
  }
  for (int row = 0; row < source.getnumofrows(); ++row) {
    append_values(source, row, columns, 0);
    count_row();
  }
  if (!source.base && source.indexed) {
    index = source.index;
    indexed = true;
  }
}

void table::addproduct(const table& first, const table& second) {
  // Rows of two tables without equal rows pair up into rows that all differ.
  const bool all_differ = rows == 0 && !indexed && first.isunique() && second.isunique();
  const std::vector<int> first_columns = column_range(first.getnumofcols());
  const std::vector<int> second_columns = column_range(second.getnumofcols());
  row_texts row;
  for (int a = 0; a < first.getnumofrows(); ++a) {
    for (int b = 0; b < second.getnumofrows(); ++b) {
      if (all_differ) {
        append_values(first, a, first_columns, 0);
        append_values(second, b, second_columns, first_columns.size());
        count_row();
        continue;
      }
      row.clear();
      first.getline(a, row);
      second.getline(b, row);
      addline(row.values());
    }
  }
}

void table::takerows(const table& source, row_ids taken) {
  base = &source.holder();
  if (base->isunique()) {
    rowids = std::move(taken);
    rows = static_cast<int>(rowids.size());
    return;
  }
  indexed = true;
  for (uint32_t held_row : taken) {
    const uint64_t hash = base->fingerprint(static_cast<int>(held_row));
    if (find_held_row(hash, held_row) >= 0) continue;
    rowids.push_back(held_row);
    index.add(hash, static_cast<uint32_t>(rows++));
  }
}

bool table::isunique() const { return unique; }

bool table::sharesrows(const table& other) const {
  return &holder() == &other.holder() && holder().isunique();
}

size_t table::rowidcount() const { return static_cast<size_t>(holder().rows); }

void table::getcomp(std::string_view text, std::vector<std::string_view>& pieces) {
  pieces.clear();
  size_t start = 0;
  for (size_t comma = text.find(',', 1); comma != std::string_view::npos;
       comma = text.find(',', start)) {
    pieces.push_back(trim(text.substr(start, comma - start)));
    start = comma + 1;
  }
  pieces.push_back(trim(text.substr(start)));
}

std::string_view table::trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return text.substr(text.size());
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

int table::getnumofrows() const { return rows; }

std::vector<int> column_range(int count) {
  std::vector<int> columns(static_cast<size_t>(count));
  for (int column = 0; column < count; ++column) columns[column] = column;
  return columns;
}

int table::getnumofcols() const { return static_cast<int>(attrnames.size()); }

bool table::isint(int column) const { return holder().cols[column].intvector != nullptr; }

std::string_view table::getvalue(int row, int column, int_digits& digits) const {
  const colp& col = holder().cols[column];
  if (col.intvector) return int_to_text((*col.intvector)[rowid(row)], digits);
  return (*col.charvector)[rowid(row)];
}

void table::getvalue(int row, int column, row_texts& out) const {
  const colp& col = holder().cols[column];
  if (col.intvector) {
    out.add((*col.intvector)[rowid(row)]);
  } else {
    out.add((*col.charvector)[rowid(row)]);
  }
}

void table::getline(int row, row_texts& out) const {
  for (int column = 0; column < static_cast<int>(holder().cols.size()); ++column) {
    getvalue(row, column, out);
  }
}

std::string table::gettabledata() const {
  std::string text;
  printheader(text);
  text += '\n';
  for (int row = 0; row < rows; ++row) {
    printrow(row, text);
    text += '\n';
  }
  return text;
}

void table::printheader(std::string& out) const {
  out += name;
  printattributes(out);
}

void table::printattributes(std::string& out) const {
  out += '(';
  for (size_t i = 0; i < attrnames.size(); ++i) {
    if (i > 0) out += ", ";
    out += attrnames[i];
    if (attrtypes[i] == k_int_type) {
      out += " int";
    } else {
      out += " char(";
      out += attrtypes[i];
      out += ')';
    }
  }
  out += ')';
}

void table::printrow(int row, std::string& out) const {
  int_digits digits;
  for (int column = 0; column < getnumofcols(); ++column) {
    if (column > 0) out += ',';
    out += getvalue(row, column, digits);
  }
}

const std::vector<std::string>& table::getattrnames() const { return attrnames; }

const std::vector<std::string>& table::getattrtypes() const { return attrtypes; }

void table::setattrnames(std::vector<std::string> names) { attrnames = std::move(names); }

void table::setattrtypes(std::vector<std::string> types) { attrtypes = std::move(types); }

const std::string& table::getname() const { return name; }

void table::setname(std::string new_name) { name = std::move(new_name); }

uint64_t table::hash_of(std::span<const std::string_view> values) const {
  uint64_t hash = k_row_hash_seed;
  for (int column = 0; column < getnumofcols(); ++column) hash = hash_text(values[column], hash);
  return hash;
}

uint64_t table::hash_of_row(int row) const {
  uint64_t hash = k_row_hash_seed;
  int_digits digits;
  for (int column = 0; column < getnumofcols(); ++column) {
    hash = hash_text(getvalue(row, column, digits), hash);
  }
  return hash;
}

// The hash of the text forms of `row` at `columns`, as hash_of gives it for those texts.
uint64_t table::hash_of(int row, std::span<const int> columns) const {
  uint64_t hash = k_row_hash_seed;
  int_digits digits;
  for (int column : columns) hash = hash_text(getvalue(row, column, digits), hash);
  return hash;
}

uint32_t table::fingerprint(int row) const {
  if (base) return base->fingerprint(static_cast<int>(rowids[row]));
  if (fingerprints.size() != static_cast<size_t>(rows)) take_fingerprints();
  return fingerprints[row];
}

// Fills `fingerprints` for all rows: from the index, which holds them, or by hashing the rows.
void table::take_fingerprints() const {
  if (indexed) {
    index.fingerprints(fingerprints);
    return;
  }
  fingerprints.clear();
  fingerprints.reserve(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    fingerprints.push_back(static_cast<uint32_t>(hash_of_row(row)));
  }
}

bool table::hastypesof(const table& source, std::span<const int> columns) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (attrtypes[i] != source.attrtypes[columns[i]]) return false;
  }
  return true;
}

bool table::sameforms(int row, const table& other, int other_row,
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

int64_t table::find_row(uint64_t hash, std::span<const std::string_view> values) const {
  return index.find(hash, [&](uint32_t row) {
    int_digits digits;
    for (int column = 0; column < getnumofcols(); ++column) {
      if (getvalue(static_cast<int>(row), column, digits) != values[column]) return false;
    }
    return true;
  });
}

// A row whose values equal those of row `held_row` of the holder, found through the index.
int64_t table::find_held_row(uint64_t hash, uint32_t held_row) const {
  const table& values = holder();
  return index.find(hash, [&](uint32_t row) {
    const uint32_t candidate = rowid(static_cast<int>(row));
    for (const colp& col : values.cols) {
      const bool equal = col.intvector
                             ? (*col.intvector)[candidate] == (*col.intvector)[held_row]
                             : (*col.charvector)[candidate] == (*col.charvector)[held_row];
      if (!equal) return false;
    }
    return true;
  });
}

void table::index_rows() const {
  if (indexed) return;
  index.reserve(static_cast<size_t>(rows));
  for_each_hashed(
      rows, index, [&](int row) { return uint64_t{fingerprint(row)}; },
      [&](int row, uint64_t hash) { index.add(hash, static_cast<uint32_t>(row)); });
  indexed = true;
}

// Appends the row's values, converted for their attributes; true when every stored value's text
// form is the text it was given, so that the row hashes as the given texts did.
bool table::store(std::span<const std::string_view> values) {
  bool as_given = true;
  for (size_t column = 0; column < cols.size(); ++column) {
    std::string_view text = values[column];
    if (cols[column].intvector) {
      bool canonical = false;
      cols[column].intvector->push_back(text_to_int(text, canonical));
      as_given = as_given && canonical;
    } else {
      const int32_t width = widths[column];
      if (width >= 0 && text.size() > static_cast<size_t>(width)) {
        text = text.substr(0, width);
        as_given = false;
      }
      cols[column].charvector->push_back(text);
    }
  }
  count_row();
  return as_given;
}

// Appends the values of `source` at `columns` in a row to this table's columns from
// `first_column` on, which have their types.
void table::append_values(const table& source, int row, std::span<const int> columns,
                          size_t first_column) {
  const table& values = source.holder();
  const uint32_t held_row = source.rowid(row);
  for (size_t i = 0; i < columns.size(); ++i) {
    const colp& from = values.cols[columns[i]];
    const colp& to = cols[first_column + i];
    if (from.intvector) {
      to.intvector->push_back((*from.intvector)[held_row]);
    } else {
      to.charvector->push_back((*from.charvector)[held_row]);
    }
  }
}

// Counts a row whose values have been appended to the columns.
void table::count_row() {
  if (rows == std::numeric_limits<int>::max()) throw std::bad_alloc();
  ++rows;
}

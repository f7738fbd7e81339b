// The registry and the operators: union, difference, product, projection, renaming and the six
// comparison filters.
#include "database.h"

#include "diagnostic.h"

namespace {

// An empty table with the attributes of `model`, without column stores yet.
std::unique_ptr<table> table_like(const table& model) {
  auto result = std::make_unique<table>();
  result->setattrnames(model.getattrnames());
  result->setattrtypes(model.getattrtypes());
  return result;
}

// One mark per row of the table that holds the values of tables that share rows.
class row_marks {
 public:
  // Marks are indexed by row id, not by row position, so the tables passed to the other methods
  // must share rows with `shared`: ids of an unrelated table would mean other rows or lie outside
  // the vector.
  explicit row_marks(const table& shared) : marked(shared.rowidcount()) {}
  void mark_all(const table& t) {
    for (int r = 0; r < t.getnumofrows(); ++r) marked[t.rowid(r)] = true;
  }
  bool holds(const table& t, int row) const { return marked[t.rowid(row)]; }

 private:
  std::vector<bool> marked;
};

// The ids come in row order. A table that holds a choice of shared rows can have ids 4, 7, 9 at
// positions 0, 1, 2, so positions cannot stand in for them.
row_ids all_rowids(const table& t) {
  row_ids ids;
  ids.reserve(static_cast<size_t>(t.getnumofrows()));
  for (int r = 0; r < t.getnumofrows(); ++r) ids.push_back(t.rowid(r));
  return ids;
}

// "union: the second table has 1 attribute, the first has 2"
diagnostic attribute_count_mismatch(std::string_view operation, const table& first,
                                    const table& second) {
  std::string message(operation);
  message += ": the second table has " + count_of(second.getnumofcols(), "attribute") +
             ", the first has " + std::to_string(first.getnumofcols());
  return diagnostic{message};
}

// A filter operand: the value of the first attribute of its name in each row, or, when no
// attribute has that name or the value is empty, the operand text itself.
class operand {
 public:
  // The column and the number of the text are worked out once here, not for each row. `column`
  // must stay declared before `is_int`, which reads it. The table and the text are only referred
  // to, so both must outlive the operand.
  operand(const table& source, std::string_view text)
      : source(source),
        column(Database::getindex(source.getattrnames(), text)),
        is_int(column >= 0 && source.isint(column)),
        text(text),
        text_number(text_to_int(text)) {}

  // The value in `row`; an int is written into `digits`.
  std::string_view value(int row, int_digits& digits) const {
    if (column < 0) return text;
    const std::string_view stored = source.getvalue(row, column, digits);
    return stored.empty() ? text : stored;
  }

  // atoi of the value in `row`; for an int attribute that is the stored int itself.
  int32_t number(int row) const {
    if (column < 0) return text_number;
    if (is_int) return source.getint(row, column);
    int_digits unused;
    const std::string_view stored = source.getvalue(row, column, unused);
    return stored.empty() ? text_number : text_to_int(stored);
  }

 private:
  const table& source;
  int column;
  bool is_int;
  std::string_view text;
  int32_t text_number;
};

// Each side has its own buffer, since two int attributes written into one would overwrite each
// other before the comparison. Texts must match exactly: a stored char value 05 does not equal the
// operand 5, though lte and gte both accept the pair.
bool texts_equal(const operand& left, const operand& right, int row) {
  int_digits left_digits;
  int_digits right_digits;
  return left.value(row, left_digits) == right.value(row, right_digits);
}

}  // namespace

Database::Database() = default;

Database::~Database() = default;

void Database::addtable(std::string_view header) {
  auto input = std::make_unique<table>();
  input->build(header);
  addtable(std::move(input));
}

// Takes ownership and returns the table's position. try_emplace keeps an existing entry, so when a
// name comes twice, lookup by name still finds the earlier table and the later one is reached by
// index. The name must be read before the pointer is moved away.
int Database::addtable(std::unique_ptr<table> finished) {
  const int index = static_cast<int>(tables.size());
  first_by_name.try_emplace(finished->getname(), index);
  tables.push_back(std::move(finished));
  return index;
}

// Works on the table added last, so one must have been added before.
std::vector<diagnostic> Database::addline(std::span<const std::string_view> lines) {
  return tables.back()->addlines(lines);
}

// The registry keeps ownership. The pointer stays valid as more tables are added, since a growing
// vector moves the unique_ptrs and not the tables.
table* Database::gettable(int index) const {
  if (index < 0 || index >= getnumoftables()) return nullptr;
  return tables[index].get();
}

table* Database::gettable(std::string_view name) const {
  const auto found = first_by_name.find(name);
  return found == first_by_name.end() ? nullptr : tables[found->second].get();
}

int Database::getnumoftables() const { return static_cast<int>(tables.size()); }

int Database::unionf(const table* first, const table* second) {
  if (second->getnumofrows() > 0 && second->getnumofcols() < first->getnumofcols()) {
    throw attribute_count_mismatch("union", *first, *second);
  }
  auto result = table_like(*first);
  if (first->sharesrows(*second)) {
    // Both hold rows of one table without equal rows: the union is a choice of its rows.
    row_marks in_first(*first);
    in_first.mark_all(*first);
    // With ids 0 and 2 in `first` and 2 and 5 in `second`, 2 is already marked and the result is
    // 0, 2, 5.
    row_ids ids = all_rowids(*first);
    ids.reserve(ids.size() + static_cast<size_t>(second->getnumofrows()));
    for (int r = 0; r < second->getnumofrows(); ++r) {
      if (!in_first.holds(*second, r)) ids.push_back(second->rowid(r));
    }
    result->takerows(*first, std::move(ids));
    return addtable(std::move(result));
  }
  result->createvectors();
  result->copyrows(*first);
  // A second table without rows may have fewer attributes than the first: it adds nothing.
  if (second->getnumofrows() > 0) {
    result->reserve(static_cast<size_t>(second->getnumofrows()), 0);
    // The column range covers as many columns as `first` has, so further attributes of the second
    // table are dropped.
    result->addrows(*second, column_range(first->getnumofcols()));
  }
  return addtable(std::move(result));
}

int Database::minus(const table* first, const table* second) {
  if (second->getnumofcols() > first->getnumofcols()) {
    throw attribute_count_mismatch("minus", *first, *second);
  }
  row_ids kept;
  // With shared rows the ids alone decide: 0, 2, 5 minus 2 leaves 0, 5. Otherwise rowsnotin picks
  // the rows. Either way `kept` must hold row ids of `first`, the table that takerows is given
  // below.
  if (first->sharesrows(*second)) {
    kept.reserve(static_cast<size_t>(first->getnumofrows()));
    row_marks in_second(*second);
    in_second.mark_all(*second);
    for (int r = 0; r < first->getnumofrows(); ++r) {
      if (!in_second.holds(*first, r)) kept.push_back(first->rowid(r));
    }
  } else {
    kept = first->rowsnotin(*second);
  }
  auto result = table_like(*first);
  result->takerows(*first, std::move(kept));
  return addtable(std::move(result));
}

// The attributes of `first` come before those of `second`, and equal names are kept: (id, name)
// with (id) gives id, name, id. Since getindex returns the first match, a later condition on id
// reads the column from `first`.
int Database::product(const table* first, const table* second) {
  auto names = first->getattrnames();
  auto types = first->getattrtypes();
  names.insert(names.end(), second->getattrnames().begin(), second->getattrnames().end());
  types.insert(types.end(), second->getattrtypes().begin(), second->getattrtypes().end());
  auto result = std::make_unique<table>();
  result->setattrnames(std::move(names));
  result->setattrtypes(std::move(types));
  result->createvectors();
  result->addproduct(*first, *second);
  return addtable(std::move(result));
}

int Database::project(const table* source, const std::vector<std::string_view>& names) {
  if (names.empty()) throw diagnostic{"project: no attribute names"};
  std::unordered_map<std::string_view, int> first_position;
  const auto& source_names = source->getattrnames();
  // Runs backwards so that the lowest position is written last and wins: for attributes a, b, a
  // the entry for a is 2, then 0. This agrees with getindex.
  for (int i = static_cast<int>(source_names.size()) - 1; i >= 0; --i) {
    first_position[source_names[i]] = i;
  }
  std::vector<int> positions;
  std::vector<std::string> types;
  for (std::string_view name : names) {
    const auto found = first_position.find(name);
    if (found == first_position.end()) {
      std::string schema;
      source->printattributes(schema);
      throw diagnostic{"project: no attribute \"" + std::string(name) + "\" in " + schema};
    }
    positions.push_back(found->second);
    types.push_back(source->getattrtypes()[found->second]);
  }
  auto result = std::make_unique<table>();
  result->setattrnames(std::vector<std::string>(names.begin(), names.end()));
  result->setattrtypes(std::move(types));
  result->createvectors();
  result->addrows(*source, positions);
  return addtable(std::move(result));
}

// The new names replace the old ones by position, so the counts must match exactly. A new name
// that is already registered does not displace the earlier table in lookups by name.
int Database::rename(std::string_view new_name, const table* source,
                     const std::vector<std::string_view>& names) {
  if (static_cast<int>(names.size()) != source->getnumofcols()) {
    throw diagnostic{"rename: " + count_of(names.size(), "name") + " for " +
                     count_of(source->getnumofcols(), "attribute")};
  }
  auto result = std::make_unique<table>();
  result->setname(std::string(new_name));
  result->setattrnames(std::vector<std::string>(names.begin(), names.end()));
  result->setattrtypes(source->getattrtypes());
  result->takerows(*source, all_rowids(*source));
  return addtable(std::move(result));
}

// The first match wins, and -1 means none; `operand` relies on that to treat its text as a
// constant.
int Database::getindex(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Shared by the six comparisons. `holds` is asked about each row in turn, and the accepted rows
// keep their order. It is given the row position, but the row id is what is kept, because takerows
// works on ids.
template <class Holds>
int Database::filter(const table* source, std::string_view left, std::string_view right,
                     Holds holds) {
  const operand left_operand(*source, left);
  const operand right_operand(*source, right);
  row_ids kept;
  kept.reserve(static_cast<size_t>(source->getnumofrows()));
  for (int r = 0; r < source->getnumofrows(); ++r) {
    if (holds(left_operand, right_operand, r)) kept.push_back(source->rowid(r));
  }
  auto result = table_like(*source);
  result->takerows(*source, std::move(kept));
  return addtable(std::move(result));
}

int Database::eq(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right,
                [](const operand& l, const operand& r, int row) { return texts_equal(l, r, row); });
}

// The exact complement of eq: each row of `source` passes one of the two.
int Database::neq(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right, [](const operand& l, const operand& r, int row) {
    return !texts_equal(l, r, row);
  });
}

// This and the three filters below compare numbers, so 9 comes before 10, whereas as texts 10
// would come first.
int Database::lt(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right, [](const operand& l, const operand& r, int row) {
    return l.number(row) < r.number(row);
  });
}

int Database::lte(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right, [](const operand& l, const operand& r, int row) {
    return l.number(row) <= r.number(row);
  });
}

int Database::gt(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right, [](const operand& l, const operand& r, int row) {
    return l.number(row) > r.number(row);
  });
}

int Database::gte(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right, [](const operand& l, const operand& r, int row) {
    return l.number(row) >= r.number(row);
  });
}

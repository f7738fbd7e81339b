// The six comparison filters: EQ, NEQ, LT, LTE, GT and GTE over the rows of one table. Each
// result is a view of the source's rows that pass.
#include "algebra/database.h"
#include "algebra/row_transfer.h"

namespace relalg {

namespace {

// A filter operand: the value of the first attribute of its name in each row, or, when no
// attribute has that name or the value is empty, the operand text itself.
class operand {
 public:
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

bool texts_equal(const operand& left, const operand& right, int row) {
  int_digits left_digits;
  int_digits right_digits;
  return left.value(row, left_digits) == right.value(row, right_digits);
}

}  // namespace

template <class Holds>
int Database::filter(const table* source, std::string_view left, std::string_view right,
                     Holds holds) {
  const operand left_operand(*source, left);
  const operand right_operand(*source, right);
  row_ids kept;
  kept.reserve(static_cast<size_t>(source->getnumofrows()));
  for (int r = 0; r < source->getnumofrows(); ++r) {
    if (holds(left_operand, right_operand, r)) kept.push_back(source->stored_row(r));
  }
  auto result = empty_like(*source);
  result->view_rows(*source, std::move(kept));
  return addtable(std::move(result));
}

int Database::eq(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right,
                [](const operand& l, const operand& r, int row) { return texts_equal(l, r, row); });
}

int Database::neq(const table* source, std::string_view left, std::string_view right) {
  return filter(source, left, right, [](const operand& l, const operand& r, int row) {
    return !texts_equal(l, r, row);
  });
}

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

}  // namespace relalg

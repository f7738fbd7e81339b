// The table registry of a run, and the relational operators that register derived tables. The
// registry is database.cpp; each operator lives with its row-moving loops in a file of its own:
// set_operations.cpp (union, minus), product.cpp, projection.cpp (project, rename) and
// filters.cpp (the comparisons).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "algebra/run_observer.h"
#include "base/not_copyable.h"
#include "relation/header_syntax.h"
#include "relation/line_fault.h"
#include "relation/table.h"

namespace relalg {

class Database : not_copyable {
 public:
  Database();
  ~Database();

  // Builds an input table from a header line read without fault and registers it.
  void addtable(const header_reading& header);
  // Registers a finished derived table; returns its table index.
  int addtable(std::unique_ptr<table> finished);
  // Adds data lines to the last registered table; returns what the inserter found in them
  // (row_inserter::add_data_lines).
  // REQUIRES: a table is registered.
  std::vector<line_fault> addlines(std::span<const std::string_view> lines);

  // The table at `index`, or null when no table has that index.
  table* gettable(int index) const;
  // The first table, in index order, whose name is `name`, or null when none is.
  table* gettable(std::string_view name) const;
  // The index of the first table whose name is `name`, or -1 when none is.
  int gettableindex(std::string_view name) const;
  int getnumoftables() const;
  // Forgets the tables from index `count` on, so that the registry holds what it held when it had
  // `count` tables.
  void truncate(int count);

  // Tells `watcher` (or nobody, when null) of every table registered from now on.
  void set_observer(run_observer* watcher) { observer = watcher; }
  run_observer* current_observer() const { return observer; }

  // Each operator below builds one table from registered tables, registers it and returns its
  // table index. Operands that an operator cannot give a meaning to (see messages/operand_faults.h)
  // are refused by the caller before the call. A table that would outgrow its limits throws
  // table_full; memory exhaustion throws std::bad_alloc.

  // The rows of `first`, then those of `second` not yet present, under `first`'s attributes;
  // `second` has rows only when it has at least first's attributes.
  int unionf(const table* first, const table* second);
  // The rows of `first` that `second` does not hold (compared over `second`'s attributes, which
  // are no more than first's).
  int minus(const table* first, const table* second);
  // Every row of `first` joined with every row of `second`, `first`'s rows in the outer loop.
  int product(const table* first, const table* second);
  // The attributes `names` of `source`, in that order; `names` is not empty and names attributes
  // of `source` only.
  int project(const table* source, const std::vector<std::string_view>& names);
  // `source` under the table name `new_name` and the attribute names `names`, one per attribute.
  int rename(std::string_view new_name, const table* source,
             const std::vector<std::string_view>& names);
  // Position of the first element of `names` equal to `name`, or -1 when there is none.
  static int getindex(const std::vector<std::string>& names, std::string_view name);

  // The comparison filters: the rows of `source` for which the comparison of the left and the
  // right operand holds. An operand that names an attribute stands for that attribute's value in
  // each row (unless the value is empty); any other operand stands for itself. EQ and NEQ compare
  // texts, the others atoi of both as 32-bit integers.
  int eq(const table* source, std::string_view left, std::string_view right);
  int neq(const table* source, std::string_view left, std::string_view right);
  int lt(const table* source, std::string_view left, std::string_view right);
  int lte(const table* source, std::string_view left, std::string_view right);
  int gt(const table* source, std::string_view left, std::string_view right);
  int gte(const table* source, std::string_view left, std::string_view right);

 private:
  int enroll(std::unique_ptr<table> registered);
  template <class Holds>
  int filter(const table* source, std::string_view left, std::string_view right, Holds holds);

  // Hashes names given as any kind of text, so that lookups need no std::string.
  struct name_hash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::vector<std::unique_ptr<table>> tables;
  std::unordered_map<std::string, int, name_hash, std::equal_to<>> first_by_name;
  run_observer* observer = nullptr;  // told of every table registered; null when nobody watches
};

}  // namespace relalg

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

#include "run_observer.h"
#include "table.h"

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Builds an input table from a header line and registers it. Throws the diagnostic of a
  // malformed header line; nothing is registered then.
  void addtable(std::string_view header);
  // Registers a finished derived table; returns its table index.
  int addtable(std::unique_ptr<table> finished);
  // Adds a data line to the last registered table, which must exist. Throws the diagnostic of a
  // line with too few values.
  void addline(std::string_view line);
  // Adds data lines to the last registered table, which must exist; returns the faults of the
  // lines with too few values, by their position in `lines`.
  std::vector<line_fault> addlines(std::span<const std::string_view> lines);

  // The table at `index`, or null when no table has that index.
  table* gettable(int index) const;
  // The first table, in index order, whose name is `name`, or null when none is.
  table* gettable(std::string_view name) const;
  // The index of the first table whose name is `name`, or -1 when none is.
  int gettableindex(std::string_view name) const;
  int getnumoftables() const;

  // Each operator below builds one table from registered tables, registers it and returns its
  // table index. Operand mismatches they cannot give a meaning to throw a diagnostic without a
  // place; the caller adds it.

  // The rows of `first`, then those of `second` not yet present, under `first`'s attributes.
  int unionf(const table* first, const table* second);
  // The rows of `first` that `second` does not hold (compared over `second`'s attributes).
  int minus(const table* first, const table* second);
  // Every row of `first` joined with every row of `second`, `first`'s rows in the outer loop.
  int product(const table* first, const table* second);
  // The attributes `names` of `source`, in that order.
  int project(const table* source, const std::vector<std::string_view>& names);
  // `source` under the table name `new_name` and the attribute names `names`.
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

 protected:
  // Told of every table registered; null when nobody watches.
  run_observer* observer = nullptr;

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
};

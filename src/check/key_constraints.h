// Keys and foreign keys that a teacher declares over the tables of a course: every database
// relalg-check generates or shrinks to keeps them, and a given database that breaks one is the
// teacher's error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_database.h"

namespace relalg {

// Some attributes of one table, by index.
struct attribute_list {
  int table = 0;
  std::vector<int> columns;
};

struct foreign_key {
  attribute_list child;   // the referring attributes
  attribute_list parent;  // the attributes whose values they must equal in some row
};

struct key_constraints {
  std::vector<attribute_list> keys;  // no two rows of the table agree on all of these
  std::vector<foreign_key> foreign_keys;

  bool empty() const { return keys.empty() && foreign_keys.empty(); }
};

// Reads a key, written "Member(mid)" or "Loan(mid, isbn)", over the tables of `db` into
// `constraints`; "" when it is understood, else what is wrong and how to write it.
std::string add_key(std::string_view text, const check_database& db, key_constraints& constraints);

// Reads a foreign key, written "Loan(mid) references Member(mid)", as add_key does.
std::string add_foreign_key(std::string_view text, const check_database& db,
                            key_constraints& constraints);

// A row that breaks a constraint: its row number in the database, and why, in words.
struct key_violation {
  int row = 0;
  std::string reason;
};

// The first row of `db` (of `choice` only, when given) that breaks a constraint.
std::optional<key_violation> first_violation(const check_database& db,
                                             const key_constraints& constraints,
                                             const row_choice* choice = nullptr);

// The rows of `choice` left when every row whose foreign key finds no row among them is dropped,
// repeatedly: the largest part of `choice` that keeps the foreign keys. In increasing order.
row_choice keeping_references(const check_database& db, const key_constraints& constraints,
                              const row_choice& choice);

// `db` with the rows dropped that repeat a key of an earlier row or whose foreign key finds no
// row, so that it keeps every constraint.
check_database made_to_keep(const check_database& db, const key_constraints& constraints);

}  // namespace relalg

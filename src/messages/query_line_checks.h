// Whether line 1 holds the query: the one message about a file whose query is missing from line 1,
// is written elsewhere, goes on over line 2, is not followed by a blank line before the first
// table, or cannot be read at all (UTF-16), and the lines whose errors follow from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostic.h"

namespace relalg {

// Line 1 of an input and the lines that tell what went wrong with it.
struct query_line_outline {
  std::string_view input;                     // the whole input
  std::string_view query;                     // line 1
  std::vector<std::string_view> first_block;  // lines 2, 3, ... up to the first blank line
  int query_like_line = 0;  // the last later line that starts like a query; 0: none
};

// What is wrong with line 1: the message, its line, and the lines whose errors it causes.
struct query_line_fault {
  std::string message;
  std::vector<diagnostic_log::line_range> caused;
  int line = 1;  // 2 when the query is right but line 2 starts a table without a blank line
};

// True when line 1 is not a query but may stand in the place of one (empty, a comment, SQL, a
// header line or a row): the input is then searched for a line that looks like the query.
bool is_other_than_query(std::string_view query);

// True when `line` starts like a call of a table function, as "project(" does.
bool starts_like_query(std::string_view line);

// What is wrong with line 1 of `outline`, if anything.
std::optional<query_line_fault> query_line_fault_of(const query_line_outline& outline);

}  // namespace relalg

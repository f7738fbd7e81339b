// The matching parentheses of the query line, found once, so that scanning a call's parameters
// never walks a nested call twice.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/big_allocator.h"

namespace relalg {

class paren_table {
 public:
  paren_table() = default;
  // Matches the parentheses of `query`.
  // REQUIRES: `query` outlives the table.
  explicit paren_table(std::string_view query);

  // The deepest nesting of parentheses in the query (its size, for a query of 4 GiB or more,
  // whose parentheses are not matched).
  size_t depth() const { return deepest; }

  // Where the "(" at `open` in `text` is closed, or npos when `text` ends first. `text` is the
  // query or a part of it, or any other text, which is then scanned.
  size_t closing_paren(std::string_view text, size_t open) const;

  // How many "(" of the query are never closed.
  size_t unclosed_count() const;
  // The name of the innermost call still open at the end of the query, trimmed: the text before
  // the last "(" that is never closed, back to the "(" or "," before it; "" when every "(" is
  // closed.
  std::string_view innermost_unclosed_call() const;

  // The 1-based column at which `text`, a part of the query, starts; 0 for any other text.
  int column_of(std::string_view text) const;

 private:
  std::string_view query;
  big_vector<uint32_t> closing;  // per byte of the query: where the ")" closing a "(" there is
  size_t deepest = 0;
};

}  // namespace relalg

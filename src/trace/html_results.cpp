// Comparing two results row by row, and showing both.
#include "trace/html_results.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "trace/html_text.h"

namespace relalg {

namespace {

// The values of a row as one text that tells rows apart exactly: each value after its length.
std::string row_key(const table& t, int row, int_digits& digits) {
  // The length in front keeps value boundaries apart: the values "a" and "bc" give "1:a2:bc",
  // while "ab" and "c" give "2:ab1:c". Joined without lengths, both rows would read "abc".
  std::string key;
  for (int column = 0; column < t.getnumofcols(); ++column) {
    // The view may point into `digits`, which the next call can overwrite, so the value is copied
    // into the key within the same pass.
    const std::string_view value = t.getvalue(row, column, digits);
    key += std::to_string(value.size());
    key += ':';
    key += value;
  }
  return key;
}

std::unordered_set<std::string> row_keys(const table& t) {
  // Keys hold value texts only, so an int 1 and a char value "1" give the same key; names and
  // types play no part here.
  std::unordered_set<std::string> keys;
  int_digits digits;
  for (int row = 0; row < t.getnumofrows(); ++row) keys.insert(row_key(t, row, digits));
  return keys;
}

// The rows of `t` that `other` lacks, in order.
std::vector<int> rows_lacking(const table& t, const std::unordered_set<std::string>& other) {
  // Row numbers come out ascending, and write_side lists the marked rows in this order.
  std::vector<int> rows;
  int_digits digits;
  for (int row = 0; row < t.getnumofrows(); ++row) {
    if (!other.contains(row_key(t, row, digits))) rows.push_back(row);
  }
  return rows;
}

// One result: its heading, then its rows, those the other result lacks first and marked.
void write_side(std::ostream& out, std::string_view word, html_tables& tables, int index,
                const std::vector<int>& only) {
  // `index` must not be negative: write_result_comparison returns before this for a run without a
  // result.
  const table& t = *tables.trace().tables()[static_cast<size_t>(index)].registered;
  out << "<section>\n<h3>" << word << " result: " << tables.heading(index) << "</h3>\n";
  out << "<div class=\"scroll\"><table class=\"rows\">" << html_names_row(t, true);
  std::vector<bool> marked(static_cast<size_t>(t.getnumofrows()), false);
  // The order starts with every row in `only`, then is filled up with unmarked rows from the top.
  // With 3 rows per table and row 5 alone in `only`, it becomes 5, 0, 1.
  std::vector<int> order = only;
  for (int row : only) marked[static_cast<size_t>(row)] = true;
  for (int row = 0;
       row < t.getnumofrows() && order.size() < static_cast<size_t>(tables.rows_per_table());
       ++row) {
    if (!marked[static_cast<size_t>(row)]) order.push_back(row);
  }
  int_digits digits;
  size_t written = 0;
  bool cut = false;  // by the cell limit
  for (int row : order) {
    // `only` by itself can be longer than the row limit, so the limit is tested again here.
    // Leaving this way keeps `cut` false, and the last line then says "more" instead of naming the
    // cell limit.
    if (written == static_cast<size_t>(tables.rows_per_table())) break;
    const bool only_here = marked[static_cast<size_t>(row)];
    // Unmarked rows get an empty first cell, which keeps their values under the right names: the
    // names row starts with an empty cell too.
    const std::string cells =
        (only_here ? "<tr class=\"only\"><td class=\"mark\">&ne;</td>" : "<tr><td></td>") +
        html_cells(t, row, digits);
    // The row is charged before it is written, so a refused row is counted among those left out.
    // The budget refuses every row after that one, so going on would be pointless.
    cut = !tables.cells().take_row(static_cast<size_t>(t.getnumofcols()), cells.size());
    if (cut) break;
    out << cells << "</tr>\n";
    ++written;
  }
  // Counted against the whole table, not against `order`: 10 rows with 3 written leave 7.
  const size_t left = static_cast<size_t>(t.getnumofrows()) - written;
  if (left > 0) {
    out << "<tr><td colspan=\"" << t.getnumofcols() + 1 << "\">&hellip; "
        << (cut ? html_escaped(tables.cells().left_out(static_cast<int>(left)))
                : std::to_string(left) + " more")
        << "</td></tr>\n";
  }
  out << "</table></div>\n</section>\n";
}

}  // namespace

void write_result_comparison(std::ostream& out, html_tables& first_tables, int first,
                             html_tables& second_tables, int second) {
  // Tested before the indices are used, since a negative one cast to size_t would be far out of
  // range.
  if (first < 0 || second < 0) {
    out << "<p class=\"summary\">"
        << (first < 0 && second < 0 ? "Both runs failed"
            : first < 0             ? "The first run failed"
                                    : "The second run failed")
        << ": there are no two results to compare.</p>\n";
    return;
  }
  const table& a = *first_tables.trace().tables()[static_cast<size_t>(first)].registered;
  const table& b = *second_tables.trace().tables()[static_cast<size_t>(second)].registered;
  // Each direction needs its own pass, because a row missing from one result says nothing about
  // rows missing from the other.
  const std::vector<int> only_first = rows_lacking(a, row_keys(b));
  const std::vector<int> only_second = rows_lacking(b, row_keys(a));
  out << "<p class=\"summary\">";
  if (only_first.empty() && only_second.empty()) {
    out << "Both results hold the same rows.";
  } else {
    out << count_of(only_first.size(), "row") << " only in the first result, "
        << count_of(only_second.size(), "row") << " only in the second; &ne; marks them.";
  }
  // Tested apart from the rows, which can agree as texts while attribute names or types differ.
  if (a.getattrnames() != b.getattrnames() || a.getattrtypes() != b.getattrtypes()) {
    out << " The headers differ.";
  }
  out << "</p>\n<div class=\"sides\">\n";
  write_side(out, "First", first_tables, first, only_first);
  write_side(out, "Second", second_tables, second, only_second);
  out << "</div>\n";
}

}  // namespace relalg

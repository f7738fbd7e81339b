// The table of matching parentheses, and positions in the query.
#include "query/paren_table.h"

#include <algorithm>
#include <limits>

namespace relalg {

namespace {

// Marks a "(" that is never closed, and every byte that is no "(".
constexpr uint32_t k_unclosed = std::numeric_limits<uint32_t>::max();

}  // namespace

paren_table::paren_table(std::string_view query) : query(query) {
  if (query.size() >= k_unclosed) {
    // Offsets must fit below the k_unclosed marker. Leaving `closing` empty sends closing_paren to
    // its scan and makes unclosed_count return 0.
    deepest = query.size();
    return;
  }
  closing.assign(query.size(), k_unclosed);
  big_vector<uint32_t> open;
  for (uint32_t i = 0; i < query.size(); ++i) {
    if (query[i] == '(') {
      open.push_back(i);
      deepest = std::max(deepest, open.size());
    } else if (query[i] == ')' && !open.empty()) {
      // The stack pairs each ")" with the latest open "(". In "f(g(x)" the ")" at 5 closes the "("
      // at 3, and the one at 1 keeps k_unclosed. A ")" that finds the stack empty is skipped.
      closing[open.back()] = i;
      open.pop_back();
    }
  }
}

size_t paren_table::closing_paren(std::string_view text, size_t open) const {
  const char* begin = query.data();
  // Compares addresses, not letters: only a view into the query itself can use the table.
  if (!closing.empty() && text.data() >= begin &&
      text.data() + text.size() <= begin + query.size()) {
    const auto offset = static_cast<size_t>(text.data() - begin);
    const uint32_t close = closing[offset + open];
    // The table holds offsets in the query, so they are shifted to `text`. For the part "g(x))" of
    // "f(g(x))", offset is 2 and open is 1: closing[3] is 5, which gives 3. A ")" beyond the end
    // of `text` counts as none.
    return close == k_unclosed || close >= offset + text.size() ? std::string_view::npos
                                                                : close - offset;
  }
  size_t nesting = 0;
  for (size_t i = open; i < text.size(); ++i) {
    // `open` must stand on a "(", which raises the nesting to 1 before a ")" can lower it.
    if (text[i] == '(') ++nesting;
    if (text[i] == ')' && --nesting == 0) return i;
  }
  return std::string_view::npos;
}

size_t paren_table::unclosed_count() const {
  size_t count = 0;
  // The query byte is tested too, because bytes that are no "(" also hold k_unclosed.
  for (size_t i = 0; i < closing.size(); ++i) count += query[i] == '(' && closing[i] == k_unclosed;
  return count;
}

std::string_view paren_table::innermost_unclosed_call() const {
  for (size_t i = closing.size(); i-- > 0;) {
    if (query[i] != '(' || closing[i] != k_unclosed) continue;
    // Starts the search before the "(" itself. In "select(union(R" the "(" at 12 is unclosed and
    // the one at 6 bounds the name "union".
    const size_t start = query.find_last_of("(,", i == 0 ? 0 : i - 1);
    const size_t from = start == std::string_view::npos || i == 0 ? 0 : start + 1;
    std::string_view name = query.substr(from, i - from);
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return query.substr(i, 0);
    name = name.substr(first);
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }
  return {};
}

int paren_table::column_of(std::string_view text) const {
  const char* begin = query.data();
  // The end of the query is allowed, so an empty view there gets the column after the last byte.
  if (text.data() < begin || text.data() > begin + query.size()) return 0;
  return static_cast<int>(text.data() - begin) + 1;
}

}  // namespace relalg

// Suggestions by letter case, then by edit distance.
#include "base/suggestion.h"

#include <algorithm>
#include <cctype>

namespace relalg {

namespace {

constexpr size_t k_most_edits = 2;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The edit distance of a and b, or k_most_edits + 1 when it is larger.
size_t edits_between(std::string_view a, std::string_view b) {
  const size_t longer = std::max(a.size(), b.size());
  if (longer - std::min(a.size(), b.size()) > k_most_edits) return k_most_edits + 1;
  std::vector<size_t> previous(b.size() + 1);
  std::vector<size_t> current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitute});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

template <class Name>
std::string_view closest(std::string_view name, std::span<const Name> known) {
  if (name.empty()) return {};
  for (const Name& candidate : known) {
    if (candidate != name && equal_ignoring_case(candidate, name)) return candidate;
  }
  // Short names are all within two edits of each other: the shorter, the fewer edits allowed.
  const size_t most = std::min(k_most_edits, name.size() <= 2 ? 0 : name.size() - 2);
  for (const Name& candidate : known) {
    if (candidate != name && edits_between(name, candidate) <= most) return candidate;
  }
  // A known name with more or fewer letters at the end: "projection" for "project".
  for (const Name& candidate : known) {
    const size_t shorter = std::min(candidate.size(), name.size());
    if (candidate != name && shorter >= 4 &&
        candidate.substr(0, shorter) == name.substr(0, shorter)) {
      return candidate;
    }
  }
  return {};
}

}  // namespace

bool is_near_name(std::string_view name, std::string_view known) {
  if (name == known) return false;
  return equal_ignoring_case(name, known) || (name.size() >= 4 && edits_between(name, known) == 1);
}

std::string_view closest_name(std::string_view name, std::span<const std::string> known) {
  return closest(name, known);
}

std::string_view closest_name(std::string_view name, std::span<const std::string_view> known) {
  return closest(name, known);
}

}  // namespace relalg

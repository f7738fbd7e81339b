// Evaluating both queries over one database and comparing their results.
#include "query_pair.h"

#include <algorithm>

namespace relalg {

std::vector<std::vector<std::string>> row_set(const query_result& result) {
  std::vector<std::vector<std::string>> rows = result.rows;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

result_match match_of(const query_result& reference, const query_result& answer) {
  if (!reference.ok) return result_match::reference_fails;
  if (!answer.ok) return result_match::answer_fails;
  if (reference.attribute_types != answer.attribute_types) return result_match::differ;
  if (row_set(reference) != row_set(answer)) return result_match::differ;
  if (reference.attribute_names != answer.attribute_names) return result_match::other_names;
  return result_match::same;
}

pair_outcome query_pair::compare(const check_database& db, const row_choice* choice) const {
  loaded_tables tables(input_text(db, "", choice), db.source);
  pair_outcome outcome;
  outcome.reference = tables.evaluate(reference_query);
  outcome.answer = tables.evaluate(answer_query);
  outcome.match = match_of(outcome.reference, outcome.answer);
  return outcome;
}

bool query_pair::differ(const check_database& db, const row_choice& choice) const {
  return compare(db, &choice).match == result_match::differ;
}

}  // namespace relalg

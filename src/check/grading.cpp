// Grading one answer: the given databases first, then the search, then shrinking.
#include "grading.h"

#include <algorithm>
#include <memory>

#include "choice_shapes.h"
#include "query_constants.h"
#include "shrink_start.h"
#include "text.h"
#include "value_conversions.h"

namespace relalg {

namespace {

// The first warning of `log`, or null.
const diagnostic* first_warning(const diagnostic_log& log) {
  for (const diagnostic& fault : log.all()) {
    if (fault.is_warning) return &fault;
  }
  return nullptr;
}

// `names` joined by ", ".
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The comparison operands of both queries; `complete` tells whether all were read.
std::vector<std::string> operands_of(const query_pair& pair, bool& complete) {
  bool answer_complete = true;
  std::vector<std::string> operands = comparison_operands(pair.reference(), complete);
  for (std::string& operand : comparison_operands(pair.answer(), answer_complete)) {
    operands.push_back(std::move(operand));
  }
  complete = complete && answer_complete;
  return operands;
}

// The shapes of choices of rows of `db` for the queries of `pair`; none when the operands could
// not all be read or values may be cut.
shape_of shapes_of(const check_database& db, const query_pair& pair) {
  bool complete = true;
  auto shapes = std::make_shared<choice_shapes>(
      db, operands_of(pair, complete), narrowest_cut(db, {pair.reference(), pair.answer()}));
  if (!complete || !shapes->usable()) return {};
  return [shapes](const row_choice& rows) { return shapes->key(rows); };
}

// The reason of a wrong answer: what differs, on how many rows, and whether that is smallest.
std::string difference_reason(const found_difference& found) {
  const counterexample& shrunk = found.shrunk;
  const int rows = static_cast<int>(shrunk.rows.size());
  std::string reason =
      "the results differ on " + count_of(rows, "row") + " of " + found.tables.source + " (";
  if (shrunk.smallest) {
    reason += "smallest";
  } else {
    reason += "none of fewer than " + count_of(shrunk.lower_bound, "row") + " differs";
  }
  reason += "): ";
  const query_result& reference = found.outcome.reference;
  const query_result& answer = found.outcome.answer;
  if (reference.attribute_types != answer.attribute_types) {
    return reason + "other attribute types";
  }
  const auto theirs = row_set(reference);
  const auto ours = row_set(answer);
  size_t missing = 0;
  for (const auto& row : theirs)
    missing += std::binary_search(ours.begin(), ours.end(), row) ? 0 : 1;
  size_t extra = 0;
  for (const auto& row : ours)
    extra += std::binary_search(theirs.begin(), theirs.end(), row) ? 0 : 1;
  return reason + count_of(missing, "row") + " missing, " + count_of(extra, "row") + " too many";
}

// The answer found wrong on `db`, where the results are those of `outcome`: its counterexample,
// shrunk.
void mark_wrong(graded_answer& graded, const check_database& db, const query_pair& pair,
                const pair_outcome& outcome, const shrink_limits& limits) {
  found_difference found;
  found.shrunk = shrink(
      db.row_count(), start_rows(db, pair, outcome),
      [&](const row_choice& rows) { return pair.differ(db, rows); }, limits, shapes_of(db, pair));
  found.tables = db.only(found.shrunk.rows);
  found.outcome = pair.compare(found.tables);
  graded.kind = verdict::wrong;
  graded.reason = difference_reason(found);
  graded.difference = std::move(found);
}

}  // namespace

const char* verdict_name(verdict kind) {
  switch (kind) {
    case verdict::right:
      return "right";
    case verdict::wrong:
      return "wrong";
    case verdict::names:
      return "names";
    case verdict::error:
      return "error";
  }
  return "";
}

graded_answer grade(std::vector<given_database>& databases, const std::string& reference,
                    std::string file, std::string query, const grading_options& options) {
  graded_answer graded;
  graded.file = std::move(file);
  graded.query = std::move(query);
  const query_pair pair(reference, graded.query);
  std::string names_reason;
  for (given_database& given : databases) {
    const check_database& db = given.rows;
    pair_outcome outcome{result_match::same, given.reference_result,
                         given.tables->evaluate(graded.query)};
    outcome.match = match_of(outcome.reference, outcome.answer);
    if (&given == &databases.front()) graded.diagnostics = outcome.answer.diagnostics;
    if (outcome.match == result_match::answer_fails) {
      graded.diagnostics = std::move(outcome.answer.diagnostics);
      graded.kind = verdict::error;
      graded.reason = "the query fails on " + db.source;
      return graded;
    }
    if (const diagnostic* warning = first_warning(outcome.answer.diagnostics);
        warning != nullptr && options.warnings_fail) {
      graded.kind = verdict::wrong;
      graded.reason = "warning: " + warning->message;
      return graded;
    }
    if (outcome.match == result_match::differ) {
      mark_wrong(graded, db, pair, outcome, options.shrink);
      return graded;
    }
    if (outcome.match == result_match::other_names && names_reason.empty()) {
      names_reason = "same rows, other attribute names: (" +
                     joined(outcome.answer.attribute_names) + ") where the reference has (" +
                     joined(outcome.reference.attribute_names) + "); ";
    }
  }
  bool complete = true;
  const search_outcome searched =
      search_databases(databases.front().rows, pair, operands_of(pair, complete), options.search);
  graded.searched = searched.tried;
  if (searched.found) {
    mark_wrong(graded, searched.database, pair, pair.compare(searched.database), options.shrink);
    return graded;
  }
  graded.kind = names_reason.empty() ? verdict::right : verdict::names;
  graded.reason = names_reason + "same results on " + count_of(databases.size(), "database") +
                  " given and " + std::to_string(searched.tried) + " generated";
  return graded;
}

graded_answer ungraded(std::string file, std::string reason) {
  graded_answer graded;
  graded.file = std::move(file);
  graded.kind = verdict::error;
  graded.reason = std::move(reason);
  return graded;
}

}  // namespace relalg

// Grading one answer: the given databases first, then the search, then shrinking; an answer
// wrong only in the order of its attributes is then graded again in the reference's order.
#include "check/grading.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "base/text.h"
#include "check/choice_shapes.h"
#include "check/query_constants.h"
#include "check/shrink_start.h"
#include "check/value_conversions.h"
#include "check/work_meter.h"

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

// How many rows of the sorted `rows` the sorted `others` lack.
size_t lacked(const std::vector<std::string_view>& rows,
              const std::vector<std::string_view>& others) {
  size_t count = 0;
  for (const auto& row : rows)
    count += std::binary_search(others.begin(), others.end(), row) ? 0 : 1;
  return count;
}

// "N rows of SOURCE (smallest)", or with the size below which no choice was found.
std::string where_found(const found_difference& found) {
  const counterexample& shrunk = found.shrunk;
  std::string text = count_of(shrunk.rows.size(), "row") + " of " + found.tables.source + " (";
  if (shrunk.smallest) return text + "smallest)";
  return text + "none of fewer than " + count_of(shrunk.lower_bound, "row") + " does)";
}

// The reason of a wrong answer: what differs, on how many rows, and whether that is smallest.
std::string difference_reason(const found_difference& found) {
  std::string reason = "the results differ on " + where_found(found) + ": ";
  const query_result& reference = found.outcome.reference;
  const query_result& answer = found.outcome.answer;
  if (reference.attribute_types != answer.attribute_types) return reason + "other attribute types";
  const auto theirs = row_set(reference);
  const auto ours = row_set(answer);
  return reason + count_of(lacked(theirs, ours), "row") + " missing, " +
         count_of(lacked(ours, theirs), "row") + " too many";
}

// The least bound on the work of the queries on one generated database, in rows: far more than
// course queries need on small tables.
constexpr int64_t k_least_work_bound = 1000000;

// The bound on the work of both queries on a database other than those given: in proportion to
// what they take on the first database given (`answer_work` the answer's), and never below
// k_least_work_bound.
int64_t bound_of_work(const given_database& first, int64_t answer_work) {
  return std::max(k_least_work_bound, 4 * (first.reference_work + answer_work));
}

// The answer `query` of `file`, before any verdict.
graded_answer unjudged(std::string file, std::string query) {
  graded_answer graded;
  graded.file = std::move(file);
  graded.query = std::move(query);
  return graded;
}

// What grading needs of one answer.
struct grading_context {
  const std::vector<given_database>& databases;
  const query_pair& pair;
  const grading_options& options;
  // The answer's result on the first database given, when it is evaluated already: taken once.
  std::optional<query_result>* first_answer = nullptr;

  // The answer's result on `given`.
  query_result answer_on(const given_database& given, const std::string& query) const {
    if (first_answer != nullptr && first_answer->has_value() && &given == &databases.front()) {
      query_result taken = std::move(**first_answer);
      first_answer->reset();
      return taken;
    }
    return given.tables->evaluate(query);
  }

  // The largest part of a choice of rows of `db` that keeps the foreign keys.
  kept_part keep(const check_database& db) const {
    if (options.constraints.foreign_keys.empty()) return {};
    return [&db, this](const row_choice& rows) {
      return keeping_references(db, options.constraints, rows);
    };
  }
};

// `choice` of `db` as `keep` leaves it.
row_choice kept(const kept_part& keep, const row_choice& choice) {
  return keep ? keep(choice) : choice;
}

// The answer found wrong on `db`, where the results are those of `outcome`: its counterexample,
// shrunk.
void mark_wrong(graded_answer& graded, const check_database& db, const grading_context& context,
                const pair_outcome& outcome) {
  const kept_part keep = context.keep(db);
  const differs differ = [&](const row_choice& rows) {
    return context.pair.differ(db, kept(keep, rows));
  };
  graded.kind = verdict::wrong;
  found_difference found;
  found.shrunk = shrink(db.row_count(), start_rows(db, differ, outcome), differ,
                        context.options.shrink, shapes_of(db, context.pair), keep);
  found.tables = db.only(found.shrunk.rows);
  found.outcome = context.pair.compare(found.tables);
  if (found.outcome.match != result_match::differ) {
    // Every step of shrinking keeps a difference of the written rows, but the rows it starts
    // from are not written until now: a difference they do not show is said, not shown.
    graded.reason =
        "the results differ on " + db.source +
        ", but not on its rows written as an input file: no counterexample can be shown";
    return;
  }
  graded.reason = difference_reason(found);
  graded.difference = std::move(found);
}

// The answer's query fails on `db`: the fewest of its rows on which it still fails. Without
// rows it fails everywhere, and only its messages are shown.
void mark_fails(graded_answer& graded, const check_database& db, const grading_context& context) {
  const kept_part keep = context.keep(db);
  const differs fails = [&](const row_choice& rows) {
    return context.pair.compare(db, &rows).match == result_match::answer_fails;
  };
  found_difference found;
  found.answer_fails = true;
  found.shrunk = fails({}) ? counterexample{{}, true, 0}
                           : shrink(db.row_count(), kept(keep, db.all_rows()), fails,
                                    context.options.shrink, shapes_of(db, context.pair), keep);
  found.tables = db.only(found.shrunk.rows);
  found.outcome = context.pair.compare(found.tables);
  graded.kind = verdict::error;
  graded.diagnostics = found.outcome.answer.diagnostics;
  if (found.shrunk.rows.empty()) {
    graded.reason = "the query fails on " + db.source;
    return;
  }
  graded.reason = "the query fails on " + where_found(found) + ", though it runs on fewer rows";
  graded.difference = std::move(found);
}

// The verdict on the rows alone: over the databases given, then the generated ones.
graded_answer grade_rows(graded_answer graded, const grading_context& context) {
  std::string names_reason;
  for (const given_database& given : context.databases) {
    pair_outcome outcome{result_match::same, given.reference_result,
                         context.answer_on(given, graded.query)};
    context.pair.arrange(outcome.answer);
    outcome.match = match_of(outcome.reference, outcome.answer);
    if (&given == &context.databases.front()) graded.diagnostics = outcome.answer.diagnostics;
    if (outcome.match == result_match::answer_fails) {
      mark_fails(graded, given.rows, context);
      return graded;
    }
    if (outcome.match == result_match::differ) {
      mark_wrong(graded, given.rows, context, outcome);
      return graded;
    }
    if (outcome.match == result_match::other_names && names_reason.empty()) {
      names_reason = "same rows, other attribute names: (" +
                     joined(outcome.answer.attribute_names) + ") where the reference has (" +
                     joined(outcome.reference.attribute_names) + "); ";
    }
  }
  bool complete = true;
  const search_outcome searched = search_databases(
      context.databases.front().rows, context.pair, operands_of(context.pair, complete),
      context.options.constraints, context.options.search);
  graded.searched = searched.tried;
  switch (searched.end) {
    case search_end::differ:
      mark_wrong(graded, searched.database, context, context.pair.compare(searched.database));
      return graded;
    case search_end::answer_fails:
      mark_fails(graded, searched.database, context);
      return graded;
    case search_end::cut:
      graded.kind = verdict::undecided;
      graded.reason = "the search was cut by its time limit after " +
                      count_of(searched.tried, "generated database") + " of " +
                      std::to_string(context.options.search.databases + 1) +
                      ": the results agree on those";
      return graded;
    case search_end::none_differ:
      break;
  }
  graded.kind = names_reason.empty() ? verdict::right : verdict::names;
  graded.reason = names_reason + "same results on " +
                  count_of(context.databases.size(), "database") + " given and " +
                  std::to_string(searched.tried) + " generated";
  if (searched.reference_failures > 0) {
    graded.reason += " (the reference's query fails on " +
                     std::to_string(searched.reference_failures) + " of them, left out)";
  }
  if (searched.over_work_bound > 0) {
    graded.reason += " (" + std::to_string(searched.over_work_bound) +
                     " of them left out: the queries would make more than " +
                     std::to_string(context.options.search.work_bound) + " rows on each)";
  }
  return graded;
}

// The answer graded again with its attributes in the reference's order, when on the database
// that told them apart another order gives the reference's rows: `columns` when that is right.
void try_other_order(graded_answer& graded, const grading_context& context) {
  if (graded.kind != verdict::wrong || !graded.difference || graded.difference->answer_fails) {
    return;
  }
  const pair_outcome& outcome = graded.difference->outcome;
  const std::optional<std::vector<int>> order = column_order(outcome.reference, outcome.answer);
  if (!order) return;
  const query_pair reordered(context.pair.reference(), context.pair.answer(), *order);
  graded_answer again = grade_rows(unjudged(graded.file, graded.query),
                                   {context.databases, reordered, context.options});
  if (again.kind != verdict::right && again.kind != verdict::names) return;
  again.reason = "same rows with the attributes in another order: (" +
                 joined(graded.difference->outcome.answer.attribute_names) +
                 ") where the reference has (" + joined(outcome.reference.attribute_names) + "); " +
                 again.reason;
  again.kind = verdict::columns;
  graded = std::move(again);
}

// With --warnings-fail, a warning makes the answer wrong; the verdict on the rows stays in the
// reason, with the counterexample of rows that are wrong.
void fail_on_warning(graded_answer& graded, const grading_options& options) {
  const diagnostic* warning = first_warning(graded.diagnostics);
  if (!options.warnings_fail || warning == nullptr || graded.kind == verdict::error) return;
  if (graded.kind == verdict::wrong) {
    graded.reason += "; also a warning: " + warning->message;
    return;
  }
  graded.reason = "warning: " + warning->message + " (the rows are " + verdict_name(graded.kind) +
                  ": " + graded.reason + ")";
  graded.kind = verdict::wrong;
}

}  // namespace

const char* verdict_name(verdict kind) {
  static constexpr const char* k_names[] = {"right", "names", "columns",
                                            "wrong", "error", "undecided"};
  static_assert(std::size(k_names) == k_verdict_count);
  return k_names[static_cast<size_t>(kind)];
}

graded_answer grade(const std::vector<given_database>& databases, const std::string& reference,
                    std::string file, std::string query, const grading_options& options) {
  try {
    graded_answer graded = unjudged(file, std::move(query));
    const query_pair pair(reference, graded.query);
    work_meter meter;
    std::optional<query_result> first_answer =
        databases.front().tables->evaluate(graded.query, &meter);
    grading_options limited = options;
    limited.search.work_bound = bound_of_work(databases.front(), meter.rows());
    using clock = std::chrono::steady_clock;
    limited.search.deadline = limited.shrink.deadline =
        clock::now() + std::chrono::duration_cast<clock::duration>(
                           std::chrono::duration<double>(std::min(options.seconds, 1e9)));
    const grading_context context{databases, pair, limited, &first_answer};
    graded = grade_rows(std::move(graded), context);
    try_other_order(graded, context);
    fail_on_warning(graded, options);
    return graded;
  } catch (const std::bad_alloc&) {
    return ungraded(std::move(file),
                    "grading it ran out of memory: its query builds tables too "
                    "large for this machine");
  }
}

graded_answer ungraded(std::string file, std::string reason) {
  graded_answer graded;
  graded.file = std::move(file);
  graded.kind = verdict::error;
  graded.reason = std::move(reason);
  return graded;
}

}  // namespace relalg

// The page's way into relalg-check: an exercise sheet opened for practice, and a student's answer
// to one of its exercises evaluated over the sheet's first database and graded as relalg-check
// --sheet grades it. What it hands the page never holds a reference query. Built into the page's
// module only.
#include <emscripten/emscripten.h>

#include <new>
#include <sstream>
#include <string>

#include "check/check_options.h"
#include "check/check_report.h"
#include "check/feedback_text.h"
#include "check/grading.h"
#include "check/grading_choices.h"
#include "check/sheet_course.h"
#include "page_json.h"
#include "trace/trace_html.h"
#include "trace/trace_json.h"
#include "trace/trace_recorder.h"

using namespace relalg;

namespace {

// The rows per table on the trace page of a counterexample, which is small.
constexpr int k_trace_rows = 100;

// The sheet open, when it could be read; and the last reply, kept for the page to read.
std::unique_ptr<course> opened;
std::string reply;

// The answer file of `exercise` in a submission, which its messages name.
std::string answer_file(const sheet_exercise& exercise) { return exercise.name + ".txt"; }

std::string points_json(const verdict_points& points) {
  std::ostringstream out;
  const char* separator = "{";
  for (const verdict kind : k_verdicts) {
    out << separator << '"' << verdict_name(kind) << "\":" << points.of(kind);
    separator = ",";
  }
  out << "}";
  return out.str();
}

std::string table_json(const check_table& t) {
  return "{\"name\":" + json_string(t.name) + ",\"table\":" +
         rows_json(t.attribute_names, t.attribute_types, static_cast<int>(t.rows.size()),
                   [&](int row) { return t.rows[static_cast<size_t>(row)]; }) +
         "}";
}

std::string tables_json(const check_database& db) {
  std::string list = "[";
  for (const check_table& t : db.tables) list += (list.size() > 1 ? "," : "") + table_json(t);
  return list + "]";
}

// {"exercises": [{"name", "text", "points"}], "databases": [{"name", "tables", "input"}]}: the
// sheet as a student sees it, without its queries.
std::string overview_json(const course& ready) {
  std::string exercises = "[";
  for (const sheet_exercise& exercise : ready.sheet.exercises) {
    exercises += (exercises.size() > 1 ? "," : "") + std::string("{\"name\":") +
                 json_string(exercise.name) + ",\"text\":" + json_string(exercise.text) +
                 ",\"points\":" + points_json(exercise.points) + "}";
  }
  std::string databases = "[";
  for (size_t d = 0; d < ready.sheet.databases.size(); ++d) {
    const check_database& rows = ready.databases[d];
    databases += (databases.size() > 1 ? "," : "") + std::string("{\"name\":") +
                 json_string(ready.sheet.databases[d].name) + ",\"tables\":" + tables_json(rows) +
                 ",\"input\":" + json_string(input_text(rows, "")) + "}";
  }
  return "{\"exercises\":" + exercises + "],\"databases\":" + databases + "]}";
}

// The messages of a query as relalg prints them, naming the answer's file.
std::string messages_of(const diagnostic_log& log, const std::string& file,
                        const std::string& query) {
  std::ostringstream messages;
  loaded_tables::print_diagnostics(messages, log, file, query);
  return messages.str();
}

// rows_json of `result` with "lacking": for each row listed, whether `other` lacks it.
std::string marked_result_json(const query_result& result, const query_result& other) {
  std::string json = result_json(result);
  if (json == "null") return json;
  const std::vector<bool> lacking = rows_lacking(result, other);
  std::string marks = "[";
  for (size_t r = 0; r < std::min(lacking.size(), static_cast<size_t>(k_page_rows)); ++r) {
    marks += (r > 0 ? "," : "") + std::string(lacking[r] ? "true" : "false");
  }
  json.pop_back();
  return json + ",\"lacking\":" + marks + "]}";
}

// The page of relalg-trace --html for the counterexample file `input`.
std::string trace_page(const std::string& input, const std::string& file) {
  trace_recorder trace;
  std::ostringstream discarded;
  const file_run run(input, discarded, file, &trace);
  std::ostringstream page;
  write_html_trace(page, trace, file, run.query(), trace.index_of(run.result()), run.diagnostics(),
                   {k_trace_rows});
  return page.str();
}

std::string counterexample_json(const graded_answer& answer) {
  if (!answer.difference) return "null";
  const found_difference& found = *answer.difference;
  const std::string input = counterexample_file(answer);
  return "{\"source\":" + json_string(found.tables.source) +
         ",\"rows\":" + std::to_string(found.shrunk.rows.size()) +
         ",\"smallest\":" + (found.shrunk.smallest ? "true" : "false") +
         ",\"answer_fails\":" + (found.answer_fails ? "true" : "false") +
         ",\"tables\":" + tables_json(found.tables) + ",\"input\":" + json_string(input) +
         ",\"expected\":" + marked_result_json(found.outcome.reference, found.outcome.answer) +
         ",\"yours\":" + marked_result_json(found.outcome.answer, found.outcome.reference) +
         ",\"trace\":" + json_string(trace_page(input, answer.file)) + "}";
}

// {"verdict", "words", "counts_as_right", "reason", "searched", "messages", "faults",
// "counterexample"} of the answer `query` to exercise `e`.
std::string verdict_json(const course& ready, size_t e, const std::string& query) {
  const sheet_exercise& exercise = ready.sheet.exercises[e];
  const check_options defaults;
  const graded_answer answer = grade(ready.given[e], exercise.query, answer_file(exercise), query,
                                     grading_of(defaults, ready.constraints));
  std::ostringstream messages;
  print_answer_diagnostics(answer, messages);
  return "{\"verdict\":\"" + std::string(verdict_name(answer.kind)) +
         "\",\"words\":" + json_string(verdict_words(answer.kind)) +
         ",\"counts_as_right\":" + (counts_as_right(answer, defaults) ? "true" : "false") +
         ",\"reason\":" + json_string(answer.reason) +
         ",\"searched\":" + std::to_string(answer.searched) +
         ",\"messages\":" + json_string(messages.str()) +
         ",\"faults\":" + faults_json(answer.diagnostics, answer.file, answer.query, query) +
         ",\"counterexample\":" + counterexample_json(answer) + "}";
}

// {"result", "messages", "faults"} of the answer `query` to exercise `e`, over the sheet's first
// database.
std::string evaluation_json(course& ready, size_t e, const std::string& query) {
  const std::string file = answer_file(ready.sheet.exercises[e]);
  const query_result result = ready.given[e].front().tables->evaluate(query);
  return "{\"result\":" + result_json(result) +
         ",\"messages\":" + json_string(messages_of(result.diagnostics, file, query)) +
         ",\"faults\":" + faults_json(result.diagnostics, file, query, query) + "}";
}

// Runs `make`, turning memory running out into {"failure"}.
template <class Make>
const char* replied(Make&& make) {
  reply.clear();
  try {
    reply = make();
  } catch (const std::bad_alloc&) {
    reply = "{\"failure\":\"out of memory\"}";
  }
  return reply.c_str();
}

// Runs make() on exercise `e` of the open sheet, or says there is none.
template <class Make>
const char* replied_on(int e, Make&& make) {
  if (!opened || e < 0 || static_cast<size_t>(e) >= opened->sheet.exercises.size()) {
    reply = "{\"failure\":\"no such exercise on an open sheet\"}";
    return reply.c_str();
  }
  return replied([&] { return make(static_cast<size_t>(e)); });
}

std::string query_of(const char* text, int length) {
  return std::string(text, static_cast<size_t>(length));
}

}  // namespace

extern "C" {

// Opens the sheet `text`, `length` bytes, read as the file `file`, and returns {"ok", "messages":
// the teacher's errors as relalg-check prints them, "sheet": the overview, or null}.
EMSCRIPTEN_KEEPALIVE const char* sheet_open(const char* text, int length, const char* file) {
  return replied([&] {
    auto ready = std::make_unique<course>();
    std::ostringstream err;
    const bool ok =
        prepare_course(std::string_view(text, static_cast<size_t>(length)), file, *ready, err);
    opened = ok ? std::move(ready) : nullptr;
    return "{\"ok\":" + std::string(ok ? "true" : "false") +
           ",\"messages\":" + json_string(err.str()) +
           ",\"sheet\":" + (ok ? overview_json(*opened) : "null") + "}";
  });
}

// The answer `query`, `length` bytes, to exercise `exercise` of the open sheet, evaluated over
// the sheet's first database.
EMSCRIPTEN_KEEPALIVE const char* sheet_evaluate(int exercise, const char* query, int length) {
  return replied_on(exercise,
                    [&](size_t e) { return evaluation_json(*opened, e, query_of(query, length)); });
}

// The verdict on the answer `query`, `length` bytes, to exercise `exercise` of the open sheet.
EMSCRIPTEN_KEEPALIVE const char* sheet_check(int exercise, const char* query, int length) {
  return replied_on(exercise,
                    [&](size_t e) { return verdict_json(*opened, e, query_of(query, length)); });
}

// 1 when `name` can name a student's folder of answers.
EMSCRIPTEN_KEEPALIVE int sheet_plain_name(const char* name) { return plain_name(name) ? 1 : 0; }
}

// The trace as one JSON document, for scripts and graders.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostic.h"
#include "trace/cell_budget.h"
#include "trace/trace_recorder.h"

namespace relalg {

struct json_trace_options {
  int rows = -1;                   // rows listed per table; -1 for all
  size_t cells = k_default_cells;  // the cells of rows listed over all tables
};

// Writes {"input", "tables", "cell_limit", "cell_limit_reached", "result", "diagnostics"} for a run
// of `input_name`, whose query line is `query` and whose result is table `result` (-1 when the run
// failed). A table whose attributes equal an earlier table's has "attributes_of" with that table's
// index in place of "attributes"; one whose rows were not all listed has "rows_omitted".
void write_json_trace(std::ostream& out, const trace_recorder& trace, std::string_view input_name,
                      std::string_view query, int result, const diagnostic_log& log,
                      const json_trace_options& options);

// The attributes as a JSON list of {"name", "type"}, the type as a header line declares it.
void write_json_attributes(std::ostream& out, const std::vector<std::string>& names,
                           const std::vector<std::string>& types);

// The errors and warnings of `log`, then the counts of warnings not kept, as a JSON list of
// {"severity", "line", "column", "message"}; columns of `query` count characters.
void write_json_diagnostics(std::ostream& out, const diagnostic_log& log, std::string_view query);

// `text` as a JSON string, quotes included: each byte that is not valid UTF-8 becomes U+FFFD, and
// the characters that would act on a terminal (controls, bidirectional controls) are escaped as
// "\u001B", so that the document can be shown as it is.
std::string json_string(std::string_view text);

// `text` as json_string writes it when it is valid UTF-8; else, so that its bytes are not lost,
// the object {"text": json_string(text), "bytes": its bytes in lower-case hex}.
std::string json_text(std::string_view text);

}  // namespace relalg

// The query of a run on a trace page: its line with each call's index beside the call, and the
// tree of its calls, each with its table directly under it. Both are written without recursion.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "trace/html_tables.h"

namespace relalg {

// Writes the query line `query` with the index of each call's table after the call's "(" (a "✗"
// at the call that failed) and of each reference after it, and a chance to wrap before each call.
void write_query_line(std::ostream& out, const html_tables& tables, std::string_view query);

// Writes the tree of calls: the top call first, each call's parameters after it in the order
// written, marked where they were evaluated in another order; under each call its table, the
// tables it registered on the way folded in a <details>, and at the call that failed, `fault`
// (HTML) under the id `failed_id`.
void write_call_tree(std::ostream& out, html_tables& tables, const std::string& fault,
                     std::string_view failed_id);

}  // namespace relalg

// The trace pages: the head with one small style sheet, the summary of a run, the input tables,
// the query and its tree, the registry and the messages.
#include "trace/trace_html.h"

#include <algorithm>
#include <tuple>

#include "base/text.h"
#include "trace/html_results.h"
#include "trace/html_tables.h"
#include "trace/html_text.h"
#include "trace/html_tree.h"
#include "trace/tree_walk.h"

namespace relalg {

namespace {

// Writes whole HTML pages to a stream, one for a single run and one that sets two runs side by
// side. Each page function writes the head, sets up one cell_budget for the page and one
// run_sections per run, and then calls the section methods in page order. The sections of a run
// share one html_tables, so the ids they link to and the tables they have shown agree from section
// to section. In the comparison, input_shown_elsewhere has to come before the second run's summary
// and messages, because it changes which diagnostics they count and list.
constexpr std::string_view k_style = R"(
body { font: 16px/1.45 system-ui, sans-serif; margin: 1rem auto; max-width: 62rem;
       padding: 0 .75rem; color: #1b1b1b; background: #fff; overflow-wrap: break-word; }
body.wide { max-width: 100rem; }
h1 { font-size: 1.45rem; } h2 { font-size: 1.2rem; margin: 1.4rem 0 .4rem; }
h3 { font-size: 1.05rem; }
code, pre, table { font-family: ui-monospace, Menlo, Consolas, monospace; }
pre { white-space: pre-wrap; }
.legend code, .note code { background: #e4e4de; padding: 0 .25em; border-radius: 3px; }
pre.query { overflow-wrap: normal; overflow-x: auto; background: #f5f5f2; padding: .6rem;
            line-height: 1.9; font-size: 1.05rem; margin: .3rem 0; }
.tag { unicode-bidi: isolate; direction: ltr; font-size: .78em; color: #0b4a8b; background: #e6eff9;
       border: 1px solid #8fb3d9; border-radius: 3px; padding: 0 .15em; margin: 0 .1em;
       user-select: none; }
.tag.ref { color: #555; background: #f0f0f0; border-color: #c8c8c8; }
a.tag { text-decoration: none; }
.tag.failed, .failed { color: #aa2222; font-weight: 600; }
.legend { border-left: 4px solid #4477aa; padding: .2rem .6rem; background: #f3f7fb; }
.summary { font-size: 1.05rem; }
pre.fault { color: #aa2222; background: #fdf2f2; padding: .4rem .6rem; overflow-x: auto;
            overflow-wrap: normal; margin: .3rem 0; }
pre.fault .quote { display: block; white-space: pre; overflow-x: auto; }
details.call, .ref, .call.deep { margin: .2rem 0 .2rem .9rem; }
details.call > summary, .call.deep > .line { margin-left: -.9rem; }
details.steps { margin: .2rem 0 .3rem 0; color: #333; }
details.steps > summary { font-size: .95em; color: #444; }
.step { margin: .3rem 0 0; font-size: .95em; }
summary { cursor: pointer; }
.index { color: #115599; font-weight: 600; }
.order { font-size: .85em; color: #775500; background: #fff6dd; padding: 0 .25em; }
.caption { margin: .3rem 0 0; font-size: .92em; color: #333; }
.note { font-size: .92em; color: #555; }
.scroll { overflow-x: auto; max-width: 100%; }
.rows { border-collapse: collapse; margin: .2rem 0 .5rem; font-size: .85em; }
.rows td, .rows th { border: 1px solid #ccc; padding: .1rem .45rem; text-align: left;
                     unicode-bidi: plaintext; }
.rows tr.only td { background: #fff1c2; font-weight: 600; }
.rows td.mark { color: #aa5500; }
.warning { color: #775500; } .error { color: #aa2222; }
.shown { color: #aa5500; background: #fff1e0; }
.sides { display: grid; grid-template-columns: repeat(auto-fit, minmax(min(100%, 26rem), 1fr));
         gap: 0 1.5rem; }
.sides > section { min-width: 0; }
@media (max-width: 40rem) {
  body { padding: 0 .4rem; }
  details.call, .ref, .call.deep { margin-left: .3rem; }
  details.call > summary, .call.deep > .line { margin-left: -.3rem; }
}
@media print {
  body { max-width: none; font-size: 11pt; }
  summary, .caption, .step, h2 { break-after: avoid; }
  .table, .ref { break-inside: avoid; }
  .scroll, pre.query, pre.fault, pre.fault .quote { overflow: visible; }
  .tag { border-color: #0b4a8b; }
}
)";

// `title` goes into the page as it is, so callers escape the file names in it first. The body
// element is left open here, and the function that writes the page closes it.
void write_head(std::ostream& out, const std::string& title, bool wide) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << title << "</title>\n<style>" << k_style << "</style>\n</head>\n<body"
      << (wide ? " class=\"wide\"" : "") << ">\n";
}

constexpr std::string_view k_legend =
    "<p class=\"legend\">A number in a query names a table by its index: <code>2</code> is #2. "
    "In the query below, each call shows the index of the table it gives "
    "<span class=\"tag\">#3</span> after its <code>(</code>, and each name the table "
    "it stands for; each index leads to its table.</p>\n";

// The errors of a run, each with the query line and a caret under its place when it is in the
// query; when `query_only`, only those in the query, if there are any.
std::string fault_html(const traced_run& run, bool query_only) {
  std::vector<const diagnostic*> errors;
  for (const diagnostic& fault : run.log.all()) {
    if (!fault.is_warning && (!query_only || fault.line == 1)) errors.push_back(&fault);
  }
  // Without an error in the query, the errors from other lines are shown instead of an empty
  // block. The inner call passes false, so it cannot come back here.
  if (errors.empty() && query_only) return fault_html(run, false);
  // Five errors give three entries and then a count of the other 2.
  constexpr size_t k_shown = 3;
  std::string html = "<pre class=\"fault\" dir=\"ltr\">";
  for (size_t i = 0; i < errors.size() && i < k_shown; ++i) {
    const diagnostic& fault = *errors[i];
    html += html_escaped(terminal_diagnostic(fault, run.input_name, run.query)) + "\n";
    // A column of 0 means that no place is known, so the message stands without a quoted line.
    if (fault.line == 1 && fault.column > 0) {
      // Line by line: the line ends are the layout's, not characters to show. The query line
      // and its caret are one block that scrolls and never wraps, so they never part.
      const std::string context = query_context(run.query, fault.column);
      // The view points into `context`, which is a named local so that the text outlives the loop.
      std::string_view context_lines = context;
      html += "<span class=\"quote\">";
      // Each pass writes the text before the next line end and drops both from the view: "ab\n
      // ^\n" gives "ab" and then " ^", and the empty rest ends the loop.
      for (size_t end; (end = context_lines.find('\n')) != std::string_view::npos;) {
        html += html_escaped(context_lines.substr(0, end)) + "\n";
        context_lines.remove_prefix(end + 1);
      }
      html += "</span>";
    }
  }
  if (errors.size() > k_shown) html += "and " + count_of(errors.size() - k_shown, "more error");
  return html + "</pre>\n";
}

// Walks the tree for its side effect on `found` alone: the int that the walk passes along is not
// needed, so the visit returns 0 and the last callback is empty.
bool has_failed_call(const trace_recorder& trace) {
  bool found = false;
  walk_tree(
      trace.query(), 0, [](const trace_node& n) { return n.children; },
      [&](const trace_node& n, const tree_place&, int) {
        // Joined with the old value, so that a later node that did not fail cannot clear what an
        // earlier one set.
        found = found || n.failed;
        return 0;
      },
      [](const trace_node&, const tree_place&, int) {});
  return found;
}

// The sections of a page about one run; `failed_id` is the id of its failed call.
class run_sections {
 public:
  // A deep query registers tens of thousands of tables, each of which the tree shows already.
  static constexpr size_t k_registry_entries = 1000;

  // `prefix` starts the ids of this run, so two runs on one page do not clash: "a-" gives
  // "a-failed" and "b-" gives "b-failed". `run` is kept by reference and has to outlive this
  // object.
  run_sections(const traced_run& run, cell_budget& budget, int rows, const std::string& prefix)
      : run(run),
        tables(run.trace, budget, rows, prefix),
        failed_id(prefix + "failed"),
        messages_id(prefix + "messages") {}

  void summary(std::ostream& out) {
    // Index 0 is a valid result, so the test is for a negative index and not for zero.
    if (run.result >= 0) {
      out << "<p class=\"summary\">Result: " << tables.heading(run.result) << "." << warnings_note()
          << "</p>\n";
      // Its rows at the top, unless they are an input table's, which the next section lists.
      if (run.trace.tables()[static_cast<size_t>(run.result)].line == 0) {
        tables.show(out, run.result, false);
      }
      return;
    }
    out << "<div class=\"summary\"><p><span class=\"failed\">The run failed</span>";
    // A run can fail while its tree is still empty. The link is then left out, since no entry in
    // the tree would carry the id it leads to.
    if (has_failed_call(run.trace)) {
      out << " at the call marked <span class=\"tag failed\">&#10007;</span> (<a href=\"#"
          << failed_id << "\">in the tree</a>)";
    }
    // Passing false lists the errors of input lines too, while the tree prefers those in the
    // query.
    out << ":</p>\n" << fault_html(run, false);
    if (const std::string note = warnings_note(); !note.empty()) out << "<p>" << note << "</p>";
    out << "</div>\n";
  }

  void input_tables(std::ostream& out) {
    out << "<h2>Input tables</h2>\n";
    bool any = false;
    for (const traced_table& entry : run.trace.tables()) {
      if (entry.line == 0) continue;
      tables.show(out, entry.index, true);
      any = true;
    }
    if (!any) out << "<p>The input holds no table.</p>\n";
  }

  // For a page whose input tables, and the messages about its input lines, another run's
  // sections show: links to the tables find them there.
  void input_shown_elsewhere() {
    // Marks the tables without writing them, which relies on the other run's sections showing the
    // same input tables on this page.
    for (const traced_table& entry : run.trace.tables()) {
      if (entry.line > 0) tables.mark_shown(entry.index);
    }
    query_messages_only = true;
  }

  void query(std::ostream& out) { write_query_line(out, tables, run.query); }

  void tree(std::ostream& out) {
    // The root gets a child as soon as a call starts or a reference is resolved, so no child means
    // that evaluation never began.
    if (run.trace.query().children.empty()) {
      out << "<p>The query was not evaluated.</p>\n";
      return;
    }
    out << "<p class=\"note\">The top call's table is the result. Under each call stand its "
           "table, the tables it registered on the way, then its parameters in the order "
           "written, each marked where it was evaluated in another order.</p>\n";
    // The fault text is built before the tree is walked, even for a run that succeeded;
    // `failed_id` has to be the same id that summary links to.
    write_call_tree(out, tables, fault_html(run, true), failed_id);
  }

  // The first k_registry_entries tables, each with its origin.
  void registry(std::ostream& out) {
    const std::vector<traced_table>& all = run.trace.tables();
    // With exactly 1000 tables all are listed and the note is left out. With 1001 the note appears
    // and #1000 has no entry.
    if (all.size() > k_registry_entries) {
      out << "<p class=\"note\">The first " << k_registry_entries << " of " << all.size()
          << " tables; every table stands in the tree above.</p>\n";
    }
    // Counts from 0 so that the list numbers match the table indices, which holds while the tables
    // stand in index order without gaps.
    out << "<ol start=\"0\">\n";
    for (const traced_table& entry : all) {
      if (static_cast<size_t>(entry.index) == k_registry_entries) break;
      // The suffix keeps this id apart from the table's plain id, as an id may occur once in a
      // page.
      out << "<li id=\"" << tables.id(entry.index) << "-entry\">" << tables.heading(entry.index)
          << ", " << tables.origin(entry)
          << (entry.index == run.result ? " <strong>(the result)</strong>" : "") << "</li>\n";
    }
    out << "</ol>\n";
  }

  void messages(std::ostream& out) {
    const std::vector<const diagnostic*> shown = shown_messages();
    // warnings_note links here only when this same list holds a warning, so leaving out the
    // heading does not leave that link without a target.
    if (shown.empty()) return;
    out << "<h2 id=\"" << messages_id << "\">Messages</h2>\n<ul>\n";
    for (const diagnostic* fault : shown) {
      out << "<li class=\"" << (fault->is_warning ? "warning" : "error") << "\"><code>"
          << html_escaped(terminal_diagnostic(*fault, run.input_name, run.query))
          << "</code></li>\n";
    }
    out << "</ul>\n";
  }

  // Gives out the run's own html_tables by reference, so that the comparison of results works with
  // the same ids and shown tables as the sections written after it.
  html_tables& shown_tables() { return tables; }

 private:
  // " 2 warnings under Messages.", with a link; "" without warnings.
  std::string warnings_note() const {
    // Counts in the list that messages() writes, so the number matches what stands under the link.
    const auto shown = shown_messages();
    const auto warnings = std::count_if(shown.begin(), shown.end(),
                                        [](const diagnostic* fault) { return fault->is_warning; });
    if (warnings == 0) return "";
    // Starts with a space because summary puts the note right after a full stop.
    std::string note = " ";
    note += count_of(static_cast<size_t>(warnings), "warning");
    note += " under <a href=\"#";
    note += messages_id;
    return note + "\">Messages</a>.";
  }

  // The diagnostics under Messages.
  std::vector<const diagnostic*> shown_messages() const {
    std::vector<const diagnostic*> shown;
    for (const diagnostic& fault : run.log.all()) {
      if (!query_messages_only || fault.line == 1) shown.push_back(&fault);
    }
    return shown;
  }

  const traced_run& run;
  html_tables tables;
  std::string failed_id;
  std::string messages_id;
  bool query_messages_only = false;
};

}  // namespace

void write_html_trace(std::ostream& out, const trace_recorder& trace, std::string_view input_name,
                      std::string_view query, int result, const diagnostic_log& log,
                      const html_trace_options& options) {
  // Holds references and views to the arguments, so it must not be kept beyond this call.
  const traced_run run{trace, input_name, query, result, log};
  write_head(out, "relalg-trace: " + html_escaped(input_name, false), false);
  out << "<h1>relalg-trace: <code>" << input_html(input_name) << "</code></h1>\n";
  // One budget serves the page, and sections draw on it in the order written: a large result in
  // the summary leaves fewer cells for the input tables below.
  cell_budget budget(options.cells);
  run_sections page(run, budget, options.rows, "");
  page.summary(out);
  out << k_legend;
  page.input_tables(out);
  out << "<h2>Query</h2>\n";
  page.query(out);
  out << "<h2>Evaluation</h2>\n";
  page.tree(out);
  out << "<h2>Registry</h2>\n";
  page.registry(out);
  page.messages(out);
  out << "</body>\n</html>\n";
}

void write_html_comparison(std::ostream& out, const traced_run& first, const traced_run& second,
                           const html_trace_options& options) {
  write_head(out,
             "relalg-trace: " + html_escaped(first.input_name, false) + " and " +
                 html_escaped(second.input_name, false),
             true);
  out << "<h1>relalg-trace: <code>" << input_html(first.input_name) << "</code> and <code>"
      << input_html(second.input_name) << "</code></h1>\n";
  // Both runs draw on this budget, so cells spent on the left side are gone for the right side.
  cell_budget budget(options.cells);
  run_sections left(first, budget, options.rows, "a-");
  run_sections right(second, budget, options.rows, "b-");
  out << k_legend;
  left.input_tables(out);
  right.input_shown_elsewhere();
  out << "<h2>Results</h2>\n";
  // Written before the two columns, so the results draw on the cells left by the input tables
  // ahead of the trees. A failed run passes -1 here.
  write_result_comparison(out, left.shown_tables(), first.result, right.shown_tables(),
                          second.result);
  out << "<div class=\"sides\">\n";
  // The tuples hold pointers, so the loop works on `left` and `right` themselves, with the marks
  // already set on them. The left section is finished before the right one starts.
  for (auto [sections, run, word] :
       {std::tuple{&left, &first, "First"}, std::tuple{&right, &second, "Second"}}) {
    out << "<section>\n<h2>" << word << " query: <code>" << input_html(run->input_name)
        << "</code></h2>\n";
    sections->summary(out);
    sections->query(out);
    sections->tree(out);
    sections->messages(out);
    out << "</section>\n";
  }
  out << "</div>\n</body>\n</html>\n";
}

}  // namespace relalg

// HTML for the trace: escaped text, nested details elements, and one small style sheet that
// reads on a phone and in print.
#include "trace_html.h"

#include <algorithm>
#include <map>

#include "display_text.h"
#include "shown_headers.h"
#include "table_printer.h"
#include "text.h"

namespace relalg {

namespace {

constexpr std::string_view k_style = R"(
body { font: 15px/1.45 system-ui, sans-serif; margin: 1rem auto; max-width: 60rem;
       padding: 0 1rem; color: #1b1b1b; background: #fff; }
code, pre, table { font-family: ui-monospace, Menlo, Consolas, monospace; }
pre.query { white-space: pre-wrap; word-break: break-all; background: #f5f5f2; padding: .6rem; }
pre.query { line-height: 2.2; }
pre.query span { border-bottom: 2px solid #4477aa; }
details { margin: .15rem 0 .15rem 1.1rem; }
summary { cursor: pointer; }
.index { color: #115599; font-weight: 600; }
.failed { color: #aa2222; font-weight: 600; }
.caption { margin: .3rem 0 0 1.1rem; font-size: 13px; color: #444; }
.rows { border-collapse: collapse; margin: .2rem 0 .5rem 1.1rem; font-size: 13px; }
.rows td, .rows th { border: 1px solid #ccc; padding: .1rem .45rem; text-align: left; }
.warning { color: #775500; } .error { color: #aa2222; }
.shown { color: #aa5500; background: #fff1e0; }
@media print { details { break-inside: avoid; } summary { list-style: none; } }
)";

// `text` for HTML: markup characters escaped, bytes that are not UTF-8 as U+FFFD, the characters
// that would act on a terminal or reorder text escaped as relalg's messages escape them ("\x1B",
// "\u202E"), in a span that marks them unless the text goes where no markup may (an attribute,
// the title).
std::string escaped(std::string_view text, bool spans = true) {
  static constexpr std::pair<std::string_view, std::string_view> k_entities[] = {
      {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}};
  std::string html;
  for_each_character(text, [&](std::string_view character) {
    for (const auto& [markup, entity] : k_entities) {
      if (character == markup) {
        html += entity;
        return;
      }
    }
    if (is_invalid_byte(character)) {
      html += "\xEF\xBF\xBD";
    } else if (is_unsafe_character(character)) {
      if (spans) html += "<span class=\"shown\">";
      append_escape(character, html);
      if (spans) html += "</span>";
    } else {
      html += character;
    }
  });
  return html;
}

class page_writer {
 public:
  page_writer(std::ostream& out, const trace_recorder& trace, const html_trace_options& options)
      : out(out), trace(trace), rows(options.rows), budget(options.cells) {}

  void query(std::string_view line) {
    // Where each call opens and closes its link, by byte position in the query line.
    std::multimap<size_t, std::string> marks;
    collect_marks(trace.query(), 0, marks);
    out << "<h2>Query</h2>\n<pre class=\"query\">";
    // By characters: the marks stand at the starts of names, which are character boundaries.
    for (size_t at = 0; at <= line.size();) {
      const auto [first, last] = marks.equal_range(at);
      for (auto mark = first; mark != last; ++mark) out << mark->second;
      if (at == line.size()) break;
      const size_t length = character_length(line, at);
      out << escaped(line.substr(at, length));
      at += length;
    }
    out << "</pre>\n";
  }

  void tree() {
    out << "<h2>Evaluation</h2>\n<p>Calls in the order they are evaluated; each opens to the "
           "table it registered.</p>\n";
    if (trace.query().children.empty()) out << "<p>The query was not evaluated.</p>\n";
    for (const trace_node* child : trace.query().children) node(*child, 0);
  }

  void registry(int result) {
    out << "<h2>Registry</h2>\n<ol start=\"0\">\n";
    for (const traced_table& entry : trace.tables()) {
      out << "<li id=\"t" << entry.index << "\"><a href=\"#n" << entry.index << "\">"
          << heading(entry.index) << "</a> " << origin(entry)
          << (entry.index == result ? " <strong>(the result)</strong>" : "") << "</li>\n";
    }
    out << "</ol>\n";
  }

  void diagnostics(const diagnostic_log& log, std::string_view input, std::string_view query) {
    if (log.all().empty()) return;
    out << "<h2>Messages</h2>\n<ul>\n";
    for (const diagnostic& fault : log.all()) {
      out << "<li class=\"" << (fault.is_warning ? "warning" : "error") << "\"><code>"
          << escaped(format_diagnostic(fault, input, query)) << "</code></li>\n";
    }
    out << "</ul>\n";
  }

 private:
  // Each call of the query is underlined, the ones nested deeper lower down.
  void collect_marks(const trace_node& n, int depth,
                     std::multimap<size_t, std::string>& marks) const {
    if (n.is_call && n.byte_column > 0) {
      const auto start = static_cast<size_t>(n.byte_column - 1);
      const std::string gives =
          n.result >= 0 ? "registers #" + std::to_string(n.result) : "did not finish";
      marks.emplace(start, "<span style=\"padding-bottom:" + std::to_string(2 + 3 * depth) +
                               "px\" title=\"" + escaped(n.name, false) + " " + gives + "\">");
      marks.emplace(start + n.text.size(), "</span>");
    }
    for (const trace_node* child : n.children) {
      collect_marks(*child, n.is_call ? depth + 1 : depth, marks);
    }
  }

  // "#4 (a int, b char(5)), 3 rows"
  std::string heading(int index) {
    const int count = trace.tables()[index].registered->getnumofrows();
    return "<span class=\"index\">#" + std::to_string(index) + "</span> " +
           escaped(headers.of(trace, index)) + ", " + count_of(static_cast<size_t>(count), "row");
  }

  std::string origin(const traced_table& entry) const {
    if (entry.line > 0) return "input table, line " + std::to_string(entry.line);
    std::string text = "by " + escaped(entry.call);
    if (!entry.step.empty()) text += " (" + escaped(entry.step) + ")";
    if (entry.operands.empty()) return text;
    text += " of";
    for (int operand : entry.operands) text += " #" + std::to_string(operand);
    return text;
  }

  // Levels shown nested; deeper calls are listed one after another and say their depth.
  static constexpr int k_nested_levels = 32;

  void node(const trace_node& n, int depth) {
    const std::string_view name = n.is_call && n.children.empty() ? n.text : n.name;
    if (!n.is_call) {
      out << "<div>" << escaped(name) << " &rarr; <a href=\"#n" << n.result << "\">"
          << heading(n.result) << "</a></div>\n";
      return;
    }
    const bool nested = depth < k_nested_levels;
    out << (nested ? "<details open" : "<div") << (n.failed ? " id=\"failed\"" : "") << ">"
        << (nested ? "<summary>" : "<p>depth " + std::to_string(depth) + ": ") << "<code>"
        << escaped(name) << "</code> ";
    if (n.failed) {
      out << "<span class=\"failed\">&#10007; failed here</span>";
    } else if (n.unfinished) {
      out << "(stopped by the fault below)";
    } else if (n.result >= 0) {
      out << "&rarr; " << heading(n.result);
    } else {
      out << "&rarr; a reference, resolved by the caller";
    }
    out << (nested ? "</summary>\n" : "</p>\n");
    if (nested) {
      for (const trace_node* child : n.children) node(*child, depth + 1);
    }
    for (int index : n.registered) table_rows(index);
    out << (nested ? "</details>\n" : "</div>\n");
    if (!nested) {
      for (const trace_node* child : n.children) node(*child, depth + 1);
    }
  }

  // The table's attribute names and rows, as far as the budget goes: the names take cells too.
  void table_rows(int index) {
    const table& t = *trace.tables()[index].registered;
    out << "<div class=\"caption\" id=\"n" << index << "\">" << heading(index) << ", "
        << origin(trace.tables()[index]) << "</div>\n";
    std::string names = "<table class=\"rows\"><tr>";
    for (const std::string& name : t.getattrnames()) names += "<th>" + escaped(name) + "</th>";
    names += "</tr>\n";
    if (!budget.take_row(static_cast<size_t>(t.getnumofcols()), names.size())) {
      if (t.getnumofrows() == 0) return;
      out << "<p class=\"caption\">&hellip; " << escaped(budget.left_out(t.getnumofrows()))
          << "</p>\n";
      return;
    }
    out << names;
    int_digits digits;
    const auto written = budget.write_rows(out, t, rows, [&](int row) {
      std::string cells = "<tr>";
      for (int column = 0; column < t.getnumofcols(); ++column) {
        cells += "<td>" + escaped(t.getvalue(row, column, digits)) + "</td>";
      }
      return cells + "</tr>\n";
    });
    const int left = t.getnumofrows() - written.count;
    if (left > 0) {
      out << "<tr><td colspan=\"" << t.getnumofcols() << "\">&hellip; "
          << (written.cut ? escaped(budget.left_out(left)) : std::to_string(left) + " more")
          << "</td></tr>\n";
    }
    out << "</table>\n";
  }

  std::ostream& out;
  const trace_recorder& trace;
  int rows;
  cell_budget budget;
  shown_headers headers;
};

}  // namespace

void write_html_trace(std::ostream& out, const trace_recorder& trace, std::string_view input_name,
                      std::string_view query, int result, const diagnostic_log& log,
                      const html_trace_options& options) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>relalg-trace: " << escaped(input_name, false) << "</title>\n<style>" << k_style
      << "</style>\n</head>\n<body>\n<h1>relalg-trace: <code>" << escaped(input_name)
      << "</code></h1>\n";
  page_writer page(out, trace, options);
  page.query(query);
  page.tree();
  page.registry(result);
  page.diagnostics(log, input_name, query);
  out << "<p>Result: "
      << (result >= 0
              ? "<a href=\"#n" + std::to_string(result) + "\">#" + std::to_string(result) + "</a>"
              : std::string("none, the run failed"))
      << "</p>\n</body>\n</html>\n";
}

}  // namespace relalg

// The text tree, drawn with box-drawing branches, in the order the calls are evaluated. Every
// text from the input is shown terminal-safe.
#include "trace_text.h"

#include "display_text.h"
#include "shown_headers.h"
#include "table_printer.h"
#include "text.h"

namespace relalg {

namespace {

// "#4". Built with += : GCC 12 warns falsely about "#" + std::string.
std::string index_text(int index) {
  std::string text = "#";
  text += std::to_string(index);
  return text;
}

class text_writer {
 public:
  text_writer(std::ostream& out, const trace_recorder& trace, const text_trace_options& options)
      : out(out), trace(trace), options(options), budget(options.cells) {}

  void tables_of_input() {
    out << paint("Input tables", k_bold) << '\n';
    for (const traced_table& entry : trace.tables()) {
      if (entry.line == 0) continue;
      out << "  " << table_line(entry.index) << "  line " << entry.line << '\n';
      rows_of(entry.index, "    ");
    }
  }

  void query(std::string_view query_line) {
    out << '\n' << paint("Query", k_bold) << "  " << terminal_safe(query_line) << '\n';
    const auto& top = trace.query().children;
    if (top.empty()) out << "  (not evaluated)\n";
    for (size_t i = 0; i < top.size(); ++i) node(*top[i], "  ", i + 1 == top.size(), 0);
  }

  void result(int index) {
    out << '\n' << paint("Result", k_bold) << "  ";
    if (index < 0) {
      out << paint("none: the run failed", k_red) << '\n';
      return;
    }
    out << table_line(index) << '\n';
  }

 private:
  static constexpr std::string_view k_bold = "\x1b[1m";
  static constexpr std::string_view k_cyan = "\x1b[36m";
  static constexpr std::string_view k_red = "\x1b[31m";

  std::string paint(std::string_view text, std::string_view colour) const {
    if (!options.colour) return std::string(text);
    return std::string(colour) + std::string(text) + "\x1b[0m";
  }

  // "#2 (a int, b char(5))  3 rows"
  std::string table_line(int index) {
    const int rows = trace.tables()[index].registered->getnumofrows();
    return paint(index_text(index), k_cyan) + " " + terminal_safe(headers.of(trace, index)) + "  " +
           count_of(static_cast<size_t>(rows), "row");
  }

  void rows_of(int index, std::string_view indent) {
    const table& t = *trace.tables()[index].registered;
    const auto written = budget.write_rows(out, t, options.rows, [&](int row) {
      std::string text;
      print_row(t, row, text);
      return std::string(indent) + "| " + terminal_safe(text) + '\n';
    });
    if (written.cut) {
      out << indent << "| ... " << budget.left_out(t.getnumofrows() - written.count) << '\n';
    } else if (written.count > 0 && written.count < t.getnumofrows()) {
      out << indent << "| ...\n";
    }
  }

  // Levels drawn indented; deeper ones stay at this indentation and say their depth.
  static constexpr int k_indented_levels = 32;

  void node(const trace_node& n, const std::string& indent, bool last, int depth) {
    const bool top = depth == 0;
    const std::string branch = top ? "" : (last ? "\u2514\u2500 " : "\u251c\u2500 ");
    const bool flat = depth >= k_indented_levels;
    const std::string below = flat ? indent : indent + (top ? "" : (last ? "   " : "\u2502  "));
    out << indent << branch << (flat ? "[depth " + std::to_string(depth) + "] " : "") << label(n)
        << '\n';
    const bool steps = n.registered.size() > 1;
    const bool more = steps || !n.children.empty();
    if (n.result >= 0 && !n.failed && !n.unfinished)
      rows_of(n.result, below + (more ? "\u2502  " : "   "));
    for (size_t i = 0; i < n.children.size(); ++i) {
      node(*n.children[i], below, !steps && i + 1 == n.children.size(), depth + 1);
    }
    if (!steps) return;
    for (size_t i = 0; i < n.registered.size(); ++i) {
      const bool last_step = i + 1 == n.registered.size();
      out << below << (last_step ? "\u2514\u2500 " : "\u251c\u2500 ") << step_line(n.registered[i])
          << '\n';
    }
  }

  std::string label(const trace_node& n) {
    if (!n.is_call) return terminal_safe(n.name) + " \u2192 " + table_line(n.result);
    const bool comparison = n.children.empty() && n.registered.size() == 1;
    const std::string name = terminal_safe(comparison ? n.text : n.name);
    if (n.failed) return name + "  " + paint("\u2717 failed here", k_red);
    if (n.unfinished) return name + "  (stopped by the fault below)";
    if (n.result < 0) return name + " \u2192 a reference, resolved by the caller";
    return name + " \u2192 " + table_line(n.result);
  }

  // "#4 (a int)  1 row  = #2 minus #3  (first minus second)": a step of AND.
  std::string step_line(int index) {
    const traced_table& entry = trace.tables()[index];
    const bool is_union = entry.step.starts_with("union");
    const std::string formula = index_text(entry.operands[0]) + (is_union ? " union " : " minus ") +
                                index_text(entry.operands[1]);
    const std::string what = entry.step.empty() ? "the rows in both" : entry.step;
    return table_line(index) + "  = " + formula + "  (" + what + ")";
  }

  std::ostream& out;
  const trace_recorder& trace;
  const text_trace_options& options;
  cell_budget budget;
  shown_headers headers;
};

}  // namespace

void write_text_trace(std::ostream& out, const trace_recorder& trace, std::string_view query,
                      int result, const text_trace_options& options) {
  text_writer writer(out, trace, options);
  writer.tables_of_input();
  writer.query(query);
  writer.result(result);
}

}  // namespace relalg

// The text tree, drawn with box-drawing branches, in the order the calls are evaluated, without
// recursion. Every text from the input is shown terminal-safe.
#include "trace/trace_text.h"

#include <algorithm>

#include "base/display_text.h"
#include "base/text.h"
#include "relation/table_printer.h"
#include "trace/shown_headers.h"
#include "trace/tree_walk.h"

namespace relalg {

namespace {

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
    if (trace.query().children.empty()) out << "  (not evaluated)\n";
    walk_tree(
        trace.query(), std::string("  "), [](const trace_node& n) { return n.children; },
        [&](const trace_node& n, const tree_place& place, const std::string& indent) {
          return &n == &trace.query() ? indent : enter(n, place, indent);
        },
        [&](const trace_node& n, const tree_place&, const std::string& below) {
          if (&n != &trace.query()) steps_of(n, below);
        });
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

  static bool has_steps(const trace_node& n) { return n.registered.size() > 1; }

  // Writes the line of `n` and its rows; returns the indentation of what stands below it.
  std::string enter(const trace_node& n, const tree_place& place, const std::string& indent) {
    const int depth = place.depth - 1;  // the top call, below the root, is at depth 0
    const bool top = depth == 0;
    const bool last = place.position + 1 == place.count && !has_steps(*place.parent);
    const std::string branch = top ? "" : (last ? "\u2514\u2500 " : "\u251c\u2500 ");
    const bool flat = depth >= k_indented_levels;
    std::string below = flat ? indent : indent + (top ? "" : (last ? "   " : "\u2502  "));
    out << indent << branch << (flat ? "[depth " + std::to_string(depth) + "] " : "")
        << (flat ? "" : order_note(n, place)) << label(n) << '\n';
    const bool more = has_steps(n) || !n.children.empty();
    if (n.result >= 0 && !n.failed && !n.unfinished)
      rows_of(n.result, below + (more ? "\u2502  " : "   "));
    return below;
  }

  // "2nd operand, evaluated 1st: " before a call's operand when the call evaluates its operands
  // in another order than they are written (union, minus, product and OR), else "". Levels
  // listed flat, without branches, leave it out.
  static std::string order_note(const trace_node& n, const tree_place& place) {
    if (place.parent == nullptr || place.count < 2) return "";
    const auto& siblings = place.parent->children;
    bool reordered = false;
    size_t written = 0;  // the place of `n` among its siblings as written
    for (size_t i = 0; i < siblings.size(); ++i) {
      const size_t before_i = static_cast<size_t>(std::count_if(
          siblings.begin(), siblings.end(),
          [&](const trace_node* other) { return other->byte_column < siblings[i]->byte_column; }));
      reordered = reordered || before_i != i;
      if (siblings[i] == &n) written = before_i;
    }
    if (!reordered) return "";
    return ordinal_number(written + 1) + " operand, evaluated " +
           ordinal_number(place.position + 1) + ": ";
  }

  // The tables of AND's steps, after its children.
  void steps_of(const trace_node& n, const std::string& below) {
    if (!has_steps(n)) return;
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
    const std::string formula = index_text(entry.operands[0]) + " " +
                                std::string(step_operator(entry)) + " " +
                                index_text(entry.operands[1]);
    return table_line(index) + "  = " + formula + "  (" + std::string(step_meaning(entry)) + ")";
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

// Tables on a trace page: ids, headings, and rows within the cell limit.
#include "trace/html_tables.h"

#include "base/text.h"
#include "trace/html_text.h"

namespace relalg {

// With `marks`, the extra empty cell stands above the column in which write_side puts its mark.
std::string html_names_row(const table& t, bool marks) {
  std::string names = marks ? "<tr><th></th>" : "<tr>";
  for (const std::string& name : t.getattrnames()) names += "<th>" + html_escaped(name) + "</th>";
  return names + "</tr>\n";
}

std::string html_cells(const table& t, int row, int_digits& digits) {
  std::string cells;
  for (int column = 0; column < t.getnumofcols(); ++column) {
    // html_escaped returns a new string, so `digits` is free to be reused for the next column.
    cells += "<td>" + html_escaped(t.getvalue(row, column, digits)) + "</td>";
  }
  return cells;
}

// `shown` gets its size here, once, so the trace must already hold every table that will be asked
// about. The trace and the budget are kept as references and must outlive this object.
html_tables::html_tables(const trace_recorder& trace, cell_budget& budget, int rows,
                         std::string prefix)
    : run(trace),
      budget(budget),
      rows(rows),
      prefix(std::move(prefix)),
      shown(trace.tables().size(), false) {}

std::string html_tables::id(int index) const {
  // A line number above 0 means an input table, whose id stays plain. With the prefix "b-", table
  // 3 is "n3" as an input and "b-n3" when derived.
  const bool input = run.tables()[static_cast<size_t>(index)].line > 0;
  std::string text = input ? "n" : prefix + "n";
  text += std::to_string(index);
  return text;
}

std::string html_tables::link(int index) const {
  // The link is written whether or not its target is on the page yet; show, or the caller that
  // uses mark_shown, has to provide the id.
  return "<a class=\"index\" href=\"#" + id(index) + "\">" + index_text(index) + "</a>";
}

std::string html_tables::heading(int index, bool as_link) {
  const int count = run.tables()[static_cast<size_t>(index)].registered->getnumofrows();
  const std::string number =
      as_link ? link(index) : "<span class=\"index\">" + index_text(index) + "</span>";
  return number + " " + input_html(headers.of(run, index)) + ", " +
         count_of(static_cast<size_t>(count), "row");
}

std::string html_tables::origin(const traced_table& entry) const {
  if (entry.line > 0) return "input table, line " + std::to_string(entry.line);
  std::string text = "by " + input_html(entry.call);
  if (!entry.step.empty()) text += " (" + html_escaped(entry.step) + ")";
  // A table without operands ends here, so no dangling " of" is written.
  if (entry.operands.empty()) return text;
  text += " of";
  for (int operand : entry.operands) {
    text += ' ';
    text += link(operand);
  }
  return text;
}

std::string html_tables::operands(int index) const {
  const std::vector<int>& read = run.tables()[static_cast<size_t>(index)].operands;
  std::string text;
  for (size_t i = 0; i < read.size(); ++i) {
    text += i == 0 ? " from " : ", ";
    text += link(read[i]);
  }
  return text;
}

bool html_tables::show(std::ostream& out, int index, bool captioned, bool with_rows) {
  if (shown[static_cast<size_t>(index)]) return false;
  // Set even when `with_rows` is false: a later call writes nothing, which keeps the id unique on
  // the page, but also means the rows are not added afterwards.
  shown[static_cast<size_t>(index)] = true;
  out << "<div class=\"table\" id=\"" << id(index) << "\">";
  if (captioned) {
    // The index is plain text here, as a link would point to the element it stands in.
    out << "<div class=\"caption\">" << heading(index, false) << ", "
        << origin(run.tables()[static_cast<size_t>(index)]) << "</div>";
  }
  if (with_rows) write_rows(out, index);
  out << "</div>\n";
  return true;
}

// The attribute names and rows, as far as the budget goes: the names take cells too.
void html_tables::write_rows(std::ostream& out, int index) {
  const table& t = *run.tables()[static_cast<size_t>(index)].registered;
  // Built before the budget is asked, because its length in bytes is part of the cost.
  const std::string names =
      "\n<div class=\"scroll\"><table class=\"rows\">" + html_names_row(t, false);
  // Once the names are refused, every later row would be too, so only the note is written, and
  // nothing at all for an empty table.
  if (!budget.take_row(static_cast<size_t>(t.getnumofcols()), names.size())) {
    if (t.getnumofrows() > 0) {
      out << "<p class=\"note\">&hellip; " << html_escaped(budget.left_out(t.getnumofrows()))
          << "</p>";
    }
    return;
  }
  out << names;
  int_digits digits;
  // The text includes the row's tags, so markup counts towards the byte cost as well.
  const auto written = budget.write_rows(
      out, t, rows, [&](int row) { return "<tr>" + html_cells(t, row, digits) + "</tr>\n"; });
  // Rows remain either because of the limit per table or because of the budget. With 10 rows and a
  // limit of 4, a sufficient budget gives "6 more"; `cut` selects the other wording.
  const int left = t.getnumofrows() - written.count;
  if (left > 0) {
    out << "<tr><td colspan=\"" << t.getnumofcols() << "\">&hellip; "
        << (written.cut ? html_escaped(budget.left_out(left)) : std::to_string(left) + " more")
        << "</td></tr>\n";
  }
  out << "</table></div>";
}

}  // namespace relalg

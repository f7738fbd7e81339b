// The query line with indices and the tree of calls on a trace page.
#include "trace/html_tree.h"

#include <algorithm>
#include <map>

#include "base/display_text.h"
#include "base/text.h"
#include "trace/html_text.h"
#include "trace/tree_walk.h"

namespace relalg {

namespace {

std::vector<const trace_node*> evaluation_order(const trace_node& n) { return n.children; }

// The children in the order they stand in the query.
std::vector<const trace_node*> written_order(const trace_node& n) {
  std::vector<const trace_node*> children = n.children;
  std::stable_sort(children.begin(), children.end(), [](const trace_node* a, const trace_node* b) {
    return a->byte_column < b->byte_column;
  });
  return children;
}

// What stands beside one node in the query line: a chance to wrap before a call, the index after
// a call's "(" and after a reference, a link to that table. Nothing where the node's name is not
// where it says.
void add_marks(const trace_node& n, std::string_view query, const html_tables& tables,
               std::multimap<size_t, std::string>& marks) {
  if (n.byte_column <= 0) return;
  const auto start = static_cast<size_t>(n.byte_column - 1);
  if (start > query.size() || query.substr(start, n.name.size()) != n.name) return;
  const auto tag = [&](std::string_view kind) {
    return "<a class=\"tag" + std::string(kind) + "\" href=\"#" + tables.id(n.result) + "\">" +
           index_text(n.result) + "</a>";
  };
  if (!n.is_call) {
    if (n.result >= 0) marks.emplace(start + n.name.size(), tag(" ref"));
    return;
  }
  marks.emplace(start, "<wbr>");
  const size_t open = query.find('(', start);
  if (open == std::string_view::npos) return;
  if (n.failed) {
    marks.emplace(open + 1, "<span class=\"tag failed\">&#10007;</span>");
  } else if (n.result >= 0 && !n.unfinished) {
    marks.emplace(open + 1, tag(""));
  }
}

class tree_writer {
 public:
  tree_writer(std::ostream& out, html_tables& tables, const std::string& fault,
              std::string_view failed_id)
      : out(out), tables(tables), fault(fault), failed_id(failed_id) {}

  void write() {
    const trace_node& root = tables.trace().query();
    walk_tree(
        root, 0, written_order,
        [&](const trace_node& n, const tree_place& place, int) {
          if (&n != &root) enter(n, place);
          return 0;
        },
        [&](const trace_node& n, const tree_place& place, int) {
          if (&n != &root && n.is_call && nested(place)) out << "</details>\n";
        });
  }

 private:
  // Levels shown nested; deeper calls are listed one after another and say their depth.
  static constexpr int k_nested_levels = 32;

  static int depth_of(const tree_place& place) { return place.depth - 1; }
  static bool nested(const tree_place& place) { return depth_of(place) < k_nested_levels; }

  void enter(const trace_node& n, const tree_place& place) {
    if (!n.is_call) {
      out << "<div class=\"ref\"><code>" << input_html(n.name) << "</code> &rarr; "
          << (n.result >= 0 ? tables.heading(n.result) : std::string("?")) << order_note(n, place)
          << "</div>\n";
      return;
    }
    if (!nested(place) && !deep_note_written) {
      out << "<p class=\"note\">Calls nested deeper than " << k_nested_levels
          << " levels are listed one after another, each with its depth and without its "
             "rows.</p>\n";
      deep_note_written = true;
    }
    const bool open = nested(place);
    out << (open ? "<details open class=\"call\"" : "<div class=\"call deep\"");
    if (n.failed) out << " id=\"" << failed_id << "\"";
    out << (open ? "><summary>"
                 : "><p class=\"line\">depth " + std::to_string(depth_of(place)) + ": ");
    const std::string_view name = n.children.empty() ? n.text : n.name;
    out << "<code>" << input_html(name) << "</code> " << outcome(n, open) << order_note(n, place)
        << (open ? "</summary>\n" : "</p>\n");
    if (n.failed) out << fault;
    if (n.result >= 0 && !n.failed && !n.unfinished && !tables.show(out, n.result, false, open) &&
        open) {
      // A condition's table is its select's, the result's stands at the top: say where.
      out << "<p class=\"note\">Its rows: " << tables.link(n.result) << ", shown above.</p>\n";
    }
    registered_on_the_way(n, open);
    if (!open) out << "</div>\n";
  }

  // "→ #4 (a int), 2 rows from #2, #3" (without the operands unless `in_full`), or what stopped
  // the call.
  std::string outcome(const trace_node& n, bool in_full) {
    if (n.failed) return "<span class=\"failed\">&#10007; failed here</span>";
    if (n.unfinished) return "(stopped by the fault below)";
    if (n.result < 0) return "&rarr; a reference, resolved by the caller";
    const bool own = in_full && n.registered.size() == 1 && n.registered[0] == n.result;
    return "&rarr; " + tables.heading(n.result) + (own ? tables.operands(n.result) : "");
  }

  // " evaluated 2nd" where the node's place among its siblings as written is not the place in
  // which it was evaluated.
  static std::string order_note(const trace_node& n, const tree_place& place) {
    const auto& evaluated = place.parent->children;
    const auto at =
        static_cast<size_t>(std::find(evaluated.begin(), evaluated.end(), &n) - evaluated.begin());
    if (at == place.position) return "";
    return " <span class=\"order\">evaluated " + ordinal_number(at + 1) + "</span>";
  }

  // The tables a call registered besides its result: AND's steps, folded; with their rows when
  // `with_rows`.
  void registered_on_the_way(const trace_node& n, bool with_rows) {
    const std::vector<int>& registered = n.registered;
    if (registered.size() == 1 && registered[0] != n.result) {
      tables.show(out, registered[0], true, with_rows);
    }
    if (registered.size() < 2) return;
    const traced_table& last = tables.trace().tables()[static_cast<size_t>(registered.back())];
    out << "<details class=\"steps\"><summary>" << registered.size()
        << " tables: " << index_text(registered.front()) << " &hellip; "
        << index_text(registered.back()) << ", " << html_escaped(step_meaning(last))
        << "</summary>\n";
    for (int index : registered) {
      const traced_table& entry = tables.trace().tables()[static_cast<size_t>(index)];
      const bool above = tables.was_shown(index);
      out << "<div class=\"step\">" << tables.heading(index, above) << " = ";
      if (entry.operands.size() == 2) {
        out << tables.link(entry.operands[0]) << " " << step_operator(entry) << " "
            << tables.link(entry.operands[1]) << " ";
      }
      out << "(" << html_escaped(step_meaning(entry)) << ")" << (above ? ", shown above" : "")
          << "</div>\n";
      tables.show(out, index, false, with_rows);
    }
    out << "</details>\n";
  }

  std::ostream& out;
  html_tables& tables;
  const std::string& fault;
  std::string_view failed_id;
  bool deep_note_written = false;
};

}  // namespace

void write_query_line(std::ostream& out, const html_tables& tables, std::string_view query) {
  std::multimap<size_t, std::string> marks;
  walk_tree(
      tables.trace().query(), 0, evaluation_order,
      [&](const trace_node& n, const tree_place&, int) {
        add_marks(n, query, tables, marks);
        return 0;
      },
      [](const trace_node&, const tree_place&, int) {});
  out << "<pre class=\"query\" dir=\"ltr\">";
  // By characters: the marks stand at the starts of names and after "(", character boundaries.
  for (size_t at = 0; at <= query.size();) {
    const auto [first, last] = marks.equal_range(at);
    for (auto mark = first; mark != last; ++mark) out << mark->second;
    if (at == query.size()) break;
    const size_t length = character_length(query, at);
    out << html_escaped(query.substr(at, length));
    at += length;
  }
  out << "</pre>\n";
}

void write_call_tree(std::ostream& out, html_tables& tables, const std::string& fault,
                     std::string_view failed_id) {
  tree_writer(out, tables, fault, failed_id).write();
}

}  // namespace relalg

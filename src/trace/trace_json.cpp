// JSON text for tables, their rows and the run's diagnostics.
#include "trace/trace_json.h"

#include "base/display_text.h"
#include "relation/table_printer.h"
#include "trace/written_once.h"

namespace relalg {

namespace {

// The attributes of `t` as a text that tells lists apart exactly: each name and type after its
// length.
std::string attributes_key(const table& t) {
  // The lengths keep neighbours apart: "ab" then "c" gives "2:ab1:c", while "a" then "bc" gives
  // "1:a2:bc", though both join to "abc".
  std::string key;
  for (int i = 0; i < t.getnumofcols(); ++i) {
    for (const std::string_view text :
         {std::string_view(t.getattrnames()[i]), std::string_view(t.getattrtypes()[i])}) {
      key += std::to_string(text.size());
      key += ':';
      key += text;
    }
  }
  return key;
}

// `["1", "x"]`, after ", " for any row but the first.
std::string row_json(const table& t, int row, int_digits& digits) {
  // The separator goes in front because a row cannot tell whether another follows: the cell budget
  // may end the list early.
  std::string json = row > 0 ? ", [" : "[";
  for (int column = 0; column < t.getnumofcols(); ++column) {
    if (column > 0) json += ", ";
    json += json_text(t.getvalue(row, column, digits));
  }
  return json + "]";
}

// Writes table objects that depend on those before them: the cell budget and the attribute lists
// carry over from table to table. One writer therefore has to write all tables of a document, in
// order, so that "attributes_of" points back to a list already written.
class table_writer {
 public:
  table_writer(std::ostream& out, std::string_view query, const json_trace_options& options)
      : out(out), columns(query), budget(options.cells), rows(options.rows) {}

  void write(const traced_table& entry) {
    const table& t = *entry.registered;
    out << "{\"index\": " << entry.index << ", \"name\": " << json_text(t.getname());
    // A negative writer means that this list is new, so it is written in full and later tables
    // with an equal list can name this index.
    const int writer = lists.of(entry.index, [&] { return attributes_key(t); }).writer;
    if (writer >= 0) {
      out << ", \"attributes_of\": " << writer;
    } else {
      out << ", \"attributes\": ";
      write_json_attributes(out, t.getattrnames(), t.getattrtypes());
    }
    out << ", \"row_count\": " << t.getnumofrows() << ", \"rows\": [";
    int_digits digits;
    // A negative limit asks for all rows; the cell budget can still stop the list before that.
    const int wanted = rows < 0 ? t.getnumofrows() : rows;
    const int written =
        budget.write_rows(out, t, wanted, [&](int row) { return row_json(t, row, digits); }).count;
    out << ']';
    // Uses the rows really written, so both limits count: 100 rows with 10 written give 90
    // omitted.
    if (written < t.getnumofrows()) out << ", \"rows_omitted\": " << t.getnumofrows() - written;
    origin(entry);
    out << '}';
  }

  const cell_budget& cells() const { return budget; }

 private:
  // A table has either an input line or a call as its origin, and a line above 0 decides for the
  // first; a reader can tell them apart by which key is present.
  void origin(const traced_table& entry) {
    if (entry.line > 0) {
      out << ", \"line\": " << entry.line;
      return;
    }
    out << ", \"call\": " << json_text(entry.call)
        << ", \"column\": " << columns.of(entry.byte_column) << ", \"operands\": [";
    for (size_t i = 0; i < entry.operands.size(); ++i) {
      out << (i > 0 ? ", " : "") << entry.operands[i];
    }
    out << ']';
    if (!entry.step.empty()) out << ", \"step\": " << json_text(entry.step);
  }

  std::ostream& out;
  // Built once from the query, as each table made by a call needs its byte column turned into a
  // character column.
  const character_columns columns;
  cell_budget budget;
  written_once lists;
  int rows;
};

void write_diagnostic(std::ostream& out, const diagnostic& fault, std::string_view query) {
  out << "{\"severity\": \"" << (fault.is_warning ? "warning" : "error") << "\", \"line\": ";
  if (fault.line > 0) {
    out << fault.line;
  } else {
    out << "null";
  }
  out << ", \"column\": ";
  if (fault.line == 1 && fault.column > 0) {
    out << character_column(query, fault.column);
  } else {
    out << "null";
  }
  out << ", \"message\": " << json_text(fault.message) << '}';
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string json = "\"";
  // Quotes and backslashes are tested first, as JSON needs them escaped even though they are
  // harmless to a terminal.
  for_each_character(text, [&](std::string_view character) {
    if (character == "\"" || character == "\\") {
      json += '\\';
      json += character;
    } else if (is_invalid_byte(character)) {
      // These three bytes are U+FFFD in UTF-8.
      json += "\xEF\xBF\xBD";
    } else if (is_unsafe_character(character)) {
      append_unicode_escape(code_point(character), json);
    } else {
      json += character;
    }
  });
  return json + "\"";
}

std::string json_text(std::string_view text) {
  if (is_valid_utf8(text)) return json_string(text);
  constexpr char k_digits[] = "0123456789abcdef";
  std::string bytes;
  for (const char c : text) {
    // The cast matters where char is signed: byte 0xE9 would be negative and give an index outside
    // the digits. As unsigned it gives 14 and 9, "e9".
    bytes += k_digits[static_cast<unsigned char>(c) >> 4];
    bytes += k_digits[static_cast<unsigned char>(c) & 0xF];
  }
  return "{\"text\": " + json_string(text) + ", \"bytes\": \"" + bytes + "\"}";
}

void write_json_trace(std::ostream& out, const trace_recorder& trace, std::string_view input_name,
                      std::string_view query, int result, const diagnostic_log& log,
                      const json_trace_options& options) {
  out << "{\"input\": " << json_text(input_name) << ",\n \"tables\": [";
  table_writer tables(out, query, options);
  for (size_t i = 0; i < trace.tables().size(); ++i) {
    out << (i > 0 ? ",\n  " : "\n  ");
    tables.write(trace.tables()[i]);
  }
  // Stands after the tables because whether the limit was reached is known only once their rows
  // are written.
  out << "],\n \"cell_limit\": " << tables.cells().limit()
      << ", \"cell_limit_reached\": " << (tables.cells().reached() ? "true" : "false")
      << ",\n \"result\": ";
  if (result >= 0) {
    out << result;
  } else {
    out << "null";
  }
  out << ",\n \"diagnostics\": ";
  write_json_diagnostics(out, log, query);
  out << "}\n";
}

void write_json_attributes(std::ostream& out, const std::vector<std::string>& names,
                           const std::vector<std::string>& types) {
  out << '[';
  // `types` is read at the same positions as `names`, so it needs at least as many entries.
  for (size_t i = 0; i < names.size(); ++i) {
    out << (i > 0 ? ", " : "") << "{\"name\": " << json_text(names[i])
        << ", \"type\": " << json_text(type_text(types[i])) << "}";
  }
  out << ']';
}

void write_json_diagnostics(std::ostream& out, const diagnostic_log& log, std::string_view query) {
  out << '[';
  // A copy, since the summaries are appended to it and the log is const.
  std::vector<diagnostic> all = log.all();
  const std::vector<diagnostic> summaries = log.summaries();
  all.insert(all.end(), summaries.begin(), summaries.end());
  for (size_t i = 0; i < all.size(); ++i) {
    out << (i > 0 ? ",\n  " : "\n  ");
    write_diagnostic(out, all[i], query);
  }
  out << ']';
}

}  // namespace relalg

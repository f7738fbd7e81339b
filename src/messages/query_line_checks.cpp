// Line 1 as a learner may have written it instead of the query, and what to do about it.
#include "messages/query_line_checks.h"

#include <algorithm>
#include <limits>

#include "base/text.h"
#include "messages/language_names.h"
#include "messages/lecture_notation.h"
#include "messages/sql_shape.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

constexpr size_t k_npos = std::string_view::npos;
// What line 1 holds when it holds no query.
enum class line_one { query, empty, comment, sql, header, row };

bool is_function_name(std::string_view name) {
  // Letter case is ignored so that a call written as Project(...) is still taken for a query and
  // not for a header line.
  return is_one_of(lower_case(name), k_table_functions);
}

// A header line: a name that is no table function nor starts with an operator sign of the lectures
// (π, σ, ρ), then declarations of a name without parentheses and a type.
bool is_header_line(std::string_view text) {
  const size_t open = text.find('(');
  // The order matters: an empty text has no "(" and leaves before `back()`, which needs at least
  // one character. The text must come trimmed, as a space after the ")" would rule it out.
  if (open == 0 || open == k_npos || text.back() != ')') return false;
  const header_reading reading = read_header(text);
  const std::string_view name = trim_spaces(reading.name);
  // A header such as R(a int) passes. A parenthesis in an attribute's name points to a nested
  // call, so such a line stays a query with an unknown function.
  return reading.fault == header_fault::none && name.find_first_of(" ,") == k_npos &&
         !is_function_name(name) && !starts_with_operator_sign(name) &&
         std::none_of(reading.attributes.begin(), reading.attributes.end(),
                      [](const attribute_declaration& attribute) {
                        return attribute.name.find_first_of("()") != k_npos;
                      });
}

// The order of the tests decides between kinds that overlap. SQL such as SELECT a, b FROM R has a
// comma and no parentheses, so it must be recognized before the test for a row. Whatever fits no
// kind counts as a query.
line_one what_line_one_is(std::string_view query) {
  const std::string_view text = trim_spaces(query);
  if (text.empty()) return line_one::empty;
  if (text.starts_with("--") || text.starts_with("//") || text.starts_with('#')) {
    return line_one::comment;
  }
  if (is_sql_statement(text)) return line_one::sql;
  if (is_header_line(text)) return line_one::header;
  if (text.find(',') != k_npos && text.find_first_of("()") == k_npos) return line_one::row;
  return line_one::query;
}

// "FF FE" when the input starts with a UTF-16 byte order mark, "every other byte is zero" when
// its first bytes alternate with zero bytes, "" otherwise.
std::string utf16_sign(std::string_view input) {
  if (input.starts_with("\xFF\xFE")) return "it starts with the byte order mark FF FE";
  if (input.starts_with("\xFE\xFF")) return "it starts with the byte order mark FE FF";
  // At most 64 bytes are looked at, and clearing the lowest bit makes the length even, so that
  // each step below has both bytes of its pair: 7 bytes are read as 6. Fewer than 4 bytes are too
  // few to judge.
  const size_t length = std::min<size_t>(input.size(), 64) & ~size_t{1};
  if (length < 4) return "";
  // `zero` is the place of the zero byte within each pair: 0 for the high byte first, 1 for the
  // low byte first. The other byte must not be zero, so a run of zero bytes is not taken for text.
  for (size_t zero = 0; zero < 2; ++zero) {
    bool alternates = true;
    for (size_t at = 0; at < length && alternates; at += 2) {
      alternates = input[at + zero] == '\0' && input[at + 1 - zero] != '\0';
    }
    if (alternates) return "every other byte is zero";
  }
  return "";
}

// True when line 2 goes on with the query of line 1: line 1 leaves a "(" open, or line 2 closes
// one that it did not open.
bool goes_on(std::string_view query, std::string_view second) {
  if (std::count(query.begin(), query.end(), '(') > std::count(query.begin(), query.end(), ')')) {
    return true;
  }
  // The running depth finds a ")" with no "(" before it on this line, even if a later "(" evens
  // out the count. R(a int) goes to 1 and back to 0, so a header line is not taken for the rest of
  // a query.
  int depth = 0;
  for (const char c : second) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth < 0) return true;
  }
  return false;
}

// "lines 2 to 4", or "line 2".
std::string lines_from_two(int last) {
  return last == 2 ? "line 2" : "lines 2 to " + std::to_string(last);
}

std::string misplaced_query_message(line_one kind, const query_line_outline& outline) {
  if (kind == line_one::sql) {
    return "line 1 is SQL, but a query here is written as calls of table functions: " +
           sql_as_calls(outline.query);
  }
  // Indexed by the value of line_one, so the entries must keep the order of that enum. The empty
  // ones are the query, for which no message is asked, and SQL, which has returned above.
  static constexpr std::string_view k_what[] = {"",
                                                "line 1 is empty",
                                                "line 1 is a comment (the input has no comments)",
                                                "",
                                                "line 1 looks like a header line",
                                                "line 1 looks like a row of a table"};
  std::string message = std::string(k_what[static_cast<int>(kind)]) +
                        ", but it must hold the query, with a blank line after it: ";
  // A line that looks like the query is a better answer than an example, so the example is built
  // only when there is none.
  if (outline.query_like_line > 0) {
    return message + "move the query from line " + std::to_string(outline.query_like_line) +
           " to line 1";
  }
  std::string example = "project(R, a)";
  // The example uses the reader's own table: for R(a int, b int) it is project(R, a). The header
  // is read again because what_line_one_is returns only the kind of line.
  if (kind == line_one::header) {
    const header_reading reading = read_header(trim_spaces(outline.query));
    example = "project(" + std::string(trim_spaces(reading.name)) + ", " +
              std::string(reading.attributes.front().name) + ")";
  }
  return message + "write it there, as in " + example;
}

}  // namespace

bool is_other_than_query(std::string_view query) {
  return what_line_one_is(query) != line_one::query;
}

bool starts_like_query(std::string_view line) {
  const std::string_view text = trim_spaces(line);
  return std::any_of(
      k_table_functions.begin(), k_table_functions.end(), [&](std::string_view function) {
        // The "(" must follow the name at once, so neither a longer word that begins like a
        // function nor a space before the "(" counts. Unlike is_function_name, this does not
        // ignore letter case.
        return text.starts_with(function) && text.substr(function.size()).starts_with('(');
      });
}

std::optional<query_line_fault> query_line_fault_of(const query_line_outline& outline) {
  const std::string sign = utf16_sign(outline.input);
  if (!sign.empty()) {
    return query_line_fault{
        "the file is UTF-16 text (" + sign + "), which relalg does not read: save it as UTF-8",
        {{1, std::numeric_limits<int>::max()}}};
  }
  const int block_end = 1 + static_cast<int>(outline.first_block.size());
  const line_one kind = what_line_one_is(outline.query);
  if (kind != line_one::query) {
    query_line_fault fault{misplaced_query_message(kind, outline), {{1, block_end}}};
    // A query found inside the block is already covered by the range above; one further down needs
    // a range of its own.
    if (outline.query_like_line > block_end) {
      fault.caused.push_back({outline.query_like_line, outline.query_like_line});
    }
    return fault;
  }
  // Nothing stands right below the query, which is the proper form. The return also protects the
  // uses of `first_block[0]` below.
  if (outline.first_block.empty()) return {};
  if (goes_on(outline.query, outline.first_block[0])) {
    return query_line_fault{"the query goes on over " + lines_from_two(block_end) +
                                ", but it must stand on line 1 alone: join lines 1 " +
                                (block_end == 2 ? "and 2" : "to " + std::to_string(block_end)),
                            {{1, block_end}}};
  }
  // A second line that neither goes on with the query nor looks like a header gets no fault from
  // this check.
  if (!is_header_line(trim_spaces(outline.first_block[0]))) return {};
  return query_line_fault{
      "line 2 looks like a header line, but a table starts only after a "
      "blank line: put one between the query and line 2",
      {{2, block_end}},
      2};
}

}  // namespace relalg

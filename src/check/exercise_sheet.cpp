// Reading an exercise sheet line by line.
#include "check/exercise_sheet.h"

#include <algorithm>

#include "base/text.h"
#include "check/decimal_number.h"
#include "relation/header_syntax.h"

namespace relalg {

namespace {

// Turns the text of a sheet into its databases, keys and exercises, and gathers faults instead of
// stopping at the first. read_sheet cuts the text into lines numbered from 1 and hands them to
// read_line, which decides by the state `at` whether a line is a table row, a keyword line or a
// table header. Table lines wait in database_lines until finish builds the input text of each
// database from them. So finish comes once, after the last line, and it also adds the faults that
// only the whole sheet can show.
constexpr char k_line_kinds[] =
    "a line of a sheet starts with database, key, foreign key, points, exercise, text or query, "
    "or # for a comment; tables follow a database line";

// Where the reader is: outside the databases, among the tables of one, or in a table's rows.
enum class place { top, tables, rows };

// Fills the caller's sheet, held by reference, so that sheet must outlive the reader. Entry d of
// database_lines belongs to entry d of sheet.databases, which holds because the `database` branch
// appends to both.
class sheet_reader {
 public:
  explicit sheet_reader(exercise_sheet& sheet) : sheet(sheet) {}

  void read_line(std::string_view line, int number);
  std::vector<diagnostic> finish(int lines);

 private:
  void keyword_line(std::string_view word, std::string_view rest, int number);
  void exercise_line(std::string_view name, int number);
  void points_line(std::string_view rest, int number);
  void table_line(std::string_view line, int number);
  sheet_exercise* current_exercise(std::string_view word, int number);
  void fault(int number, std::string message) { faults.push_back({std::move(message), number}); }

  exercise_sheet& sheet;
  std::vector<std::vector<std::pair<int, std::string>>> database_lines;  // by database
  // Copied into each exercise when it is added; a later points line then changes the exercise's
  // own copy.
  verdict_points default_points;
  place at = place::top;
  std::vector<diagnostic> faults;
};

bool is_keyword(std::string_view word) {
  return word == "database" || word == "key" || word == "foreign" || word == "points" ||
         word == "exercise" || word == "text" || word == "query";
}

// Sets the points of the verdict `name` in `points`; false when there is no such verdict.
bool set_points(std::string_view name, double value, verdict_points& points) {
  for (const verdict kind : k_verdicts) {
    if (name == verdict_name(kind)) {
      points.set(kind, value);
      return true;
    }
  }
  return false;
}

void sheet_reader::read_line(std::string_view line, int number) {
  // Without this, a blank line of a file with \r\n line ends would not be empty and would not end
  // a table.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string_view trimmed = trim_spaces(line);
  const std::string_view word = trimmed.substr(0, trimmed.find(' '));
  // A keyword ends a table even without a blank line before it. The word runs up to the first
  // space, so the row "text, 1" stays a row (its word is "text,"), while "text 1" is taken as a
  // keyword line.
  if (at == place::rows && !is_keyword(word)) {
    // Only a truly empty line ends the rows; a line of spaces is kept as a row.
    if (line.empty()) {
      at = place::tables;
    } else {
      database_lines.back().emplace_back(number, line);
    }
    return;
  }
  // Reached only outside rows: among the rows of a table, a line starting with # is data.
  if (trimmed.empty() || trimmed.starts_with('#')) return;
  if (is_keyword(word)) {
    keyword_line(word, trim_spaces(trimmed.substr(word.size())), number);
  } else {
    table_line(line, number);
  }
}

void sheet_reader::keyword_line(std::string_view word, std::string_view rest, int number) {
  // Every keyword closes the current database, so a table header after a `key` line is a fault
  // until the next `database` line.
  at = place::top;
  if (word == "database") {
    // An unnamed database is named by its position: the second of the sheet becomes "2".
    const std::string name =
        rest.empty() ? std::to_string(sheet.databases.size() + 1) : std::string(rest);
    sheet.databases.push_back({name, number, ""});
    database_lines.emplace_back();
    at = place::tables;
  } else if (word == "key") {
    sheet.keys.push_back({std::string(rest), number, false});
  } else if (word == "foreign") {
    // The word is only "foreign", so `rest` must still begin with "key "; the four characters are
    // cut off below.
    if (!rest.starts_with("key "))
      return fault(number,
                   "a foreign key is written as: foreign "
                   "key Loan(mid) references Member(mid)");
    sheet.keys.push_back({std::string(trim_spaces(rest.substr(4))), number, true});
  } else if (word == "points") {
    points_line(rest, number);
  } else if (word == "exercise") {
    // Only `text` and `query` are left here. When no exercise is open, current_exercise has
    // already recorded the fault and the line is dropped.
    exercise_line(rest, number);
  } else if (sheet_exercise* exercise = current_exercise(word, number)) {
    if (word == "text") {
      // Several text lines make one text, joined by spaces.
      if (!exercise->text.empty()) exercise->text += ' ';
      // A query_line of 0 means that no query was read yet, which works because sheet lines count
      // from 1.
      exercise->text += rest;
    } else if (exercise->query_line > 0) {
      fault(number, std::string("exercise ") + exercise->name + " has a query already, on line " +
                        std::to_string(exercise->query_line) + ": keep one");
    } else if (rest.empty()) {
      fault(number,
            std::string("the query of exercise ") + exercise->name + " is missing after \"query\"");
    } else {
      exercise->query = std::string(rest);
      exercise->query_line = number;
    }
  }
}

void sheet_reader::exercise_line(std::string_view name, int number) {
  if (!plain_name(name)) {
    return fault(number,
                 "an exercise needs a name of letters, digits, \"-\" and \"_\", such "
                 "as e1: its answers are the files named so");
  }
  for (const sheet_exercise& other : sheet.exercises) {
    if (other.name == name) {
      return fault(number, "exercise " + other.name + " is on line " + std::to_string(other.line) +
                               " already: give each exercise its own name");
    }
  }
  sheet.exercises.push_back({std::string(name), number, "", "", 0, default_points});
}

void sheet_reader::points_line(std::string_view rest, int number) {
  // Before the first exercise a points line sets the defaults of the exercises to come; after it,
  // only the points of the latest exercise.
  verdict_points& points = sheet.exercises.empty() ? default_points : sheet.exercises.back().points;
  std::vector<std::string_view> pieces;
  split_values(rest, pieces);
  for (std::string_view piece : pieces) {
    // "right 2" gives the name "right" and the value "2". Without a space the whole piece is the
    // name and the value is empty, which read_decimal refuses.
    const size_t space = piece.find(' ');
    const std::string_view name = piece.substr(0, space);
    const std::string_view value =
        trim_spaces(space == std::string_view::npos ? "" : piece.substr(space));
    double amount = 0;
    // The number is read first, so set_points runs only with a valid amount. Pieces before a
    // faulty one keep their effect.
    if (!read_decimal(value, amount) || !set_points(name, amount, points)) {
      return fault(number, quoted(piece) +
                               " is not a verdict and its points: write them as "
                               "points right 2, names 2, columns 1, wrong 0");
    }
  }
}

void sheet_reader::table_line(std::string_view line, int number) {
  // The name is what stands before "(", or the whole line without one. A space inside it marks a
  // line that is no table header, such as a misspelt keyword with words after it.
  const std::string_view name = trim_spaces(line.substr(0, line.find('(')));
  if (at != place::tables || name.find(' ') != std::string_view::npos) {
    return fault(number, quoted(trim_spaces(line)) + " is not understood here: " + k_line_kinds);
  }
  database_lines.back().emplace_back(number, line);
  at = place::rows;
}

sheet_exercise* sheet_reader::current_exercise(std::string_view word, int number) {
  if (!sheet.exercises.empty()) return &sheet.exercises.back();
  fault(number, "a " + std::string(word) +
                    " line belongs to an exercise: write \"exercise "
                    "NAME\" before it");
  return nullptr;
}

std::vector<diagnostic> sheet_reader::finish(int lines) {
  for (size_t d = 0; d < sheet.databases.size(); ++d) {
    std::vector<std::string> input(static_cast<size_t>(lines) + k_sheet_line_offset);
    input[0] = "tables";
    for (auto& [number, line] : database_lines[d]) {
      // Moves the stored line out, so a second call would find the lines gone.
      input[number - 1 + k_sheet_line_offset] = std::move(line);
    }
    for (const std::string& line : input) sheet.databases[d].input += line + '\n';
  }
  if (sheet.databases.empty()) {
    fault(1, "the sheet has no tables: write \"database\", then the tables as in an input file");
  }
  if (sheet.exercises.empty()) {
    fault(lines, "the sheet has no exercise: write \"exercise e1\", a text line and a query line");
  }
  for (const sheet_exercise& exercise : sheet.exercises) {
    if (exercise.query_line == 0) {
      fault(exercise.line, "exercise " + exercise.name +
                               " has no query: write \"query\" and the "
                               "reference query on a line after it");
    }
  }
  // The faults found above come after those of the reading, whatever their lines. A stable sort
  // keeps faults of the same line in the order they were found.
  std::stable_sort(faults.begin(), faults.end(),
                   [](const diagnostic& a, const diagnostic& b) { return a.line < b.line; });
  // The move is needed because a member, unlike a local variable, would be copied on return.
  return std::move(faults);
}

}  // namespace

std::vector<diagnostic> read_sheet(std::string_view text, exercise_sheet& sheet) {
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first word.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  sheet_reader reader(sheet);
  int number = 0;
  // A final line end adds no empty line: "a\nb\n" is two lines. The min below covers a last line
  // without a line end.
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    reader.read_line(text.substr(start, end - start), ++number);
    start = end + 1;
  }
  return reader.finish(std::max(number, 1));
}

bool plain_name(std::string_view name) {
  // The size is in bytes. Refusing a leading "." also rules out "." and "..", which matter because
  // names serve as file names.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace relalg

// Writing the gradebook.
#include "check/gradebook.h"

#include <algorithm>
#include <sstream>

#include "base/display_text.h"

namespace relalg {

namespace {

// `amount` as a short decimal: "2", "1.5".
std::string points_text(double amount) {
  std::ostringstream text;
  // The stream's default format keeps six significant digits and drops trailing zeros, so 0.1 +
  // 0.2 shows as "0.3" and 2.0 as "2".
  text << amount;
  return text.str();
}

// Adds up, by position in the sheet, what each exercise gives for the student's verdict. Both
// `missing` and `answers` are indexed by the sheet's exercises, so they must follow its order and
// cover it.
double points_of(const exercise_sheet& sheet, const student_grades& grades) {
  double points = 0;
  for (size_t e = 0; e < sheet.exercises.size(); ++e) {
    // A default graded_answer has the kind right, so an entry left at its defaults would earn
    // points without this test.
    if (!grades.missing[e]) points += sheet.exercises[e].points.of(grades.answers[e].kind);
  }
  return points;
}

// The best total counts exercises a student left out too, so the "of" column is the same in every
// row.
double most_points(const exercise_sheet& sheet) {
  double most = 0;
  for (const sheet_exercise& exercise : sheet.exercises) most += exercise.points.most();
  return most;
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the field is doubled: a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The rows of the gradebook as cells, the header first.
std::vector<std::vector<std::string>> cells(const exercise_sheet& sheet,
                                            const std::vector<student_grades>& grades) {
  std::vector<std::vector<std::string>> rows(1, {"student"});
  for (const sheet_exercise& exercise : sheet.exercises) rows[0].push_back(exercise.name);
  rows[0].insert(rows[0].end(), {"points", "of"});
  for (const student_grades& student : grades) {
    // The reference holds only until the next emplace_back, which may move the rows, so the row is
    // filled before another is added.
    auto& row = rows.emplace_back(1, student.name);
    for (size_t e = 0; e < sheet.exercises.size(); ++e) row.push_back(cell_of(student, e));
    row.push_back(points_text(points_of(sheet, student)));
    row.push_back(points_text(most_points(sheet)));
  }
  return rows;
}

}  // namespace

std::string cell_of(const student_grades& grades, size_t exercise) {
  return grades.missing[exercise] ? "missing" : verdict_name(grades.answers[exercise].kind);
}

std::string gradebook_csv(const exercise_sheet& sheet, const std::vector<student_grades>& grades) {
  std::string csv;
  for (const auto& row : cells(sheet, grades)) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) csv += ',';
      csv += csv_field(row[i]);
    }
    csv += '\n';
  }
  return csv;
}

std::string gradebook_table(const exercise_sheet& sheet,
                            const std::vector<student_grades>& grades) {
  auto rows = cells(sheet, grades);
  std::vector<size_t> widths;
  for (auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      // Cells are made safe before they are measured, since the width must be that of the text
      // printed.
      row[i] = terminal_safe(row[i]);
      widths.resize(std::max(widths.size(), i + 1));
      widths[i] = std::max(widths[i], character_count(row[i]));
    }
  }
  std::string table;
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // With a widest cell of 7, "Ann" gets 7 - 3 + 2 = 6 spaces. The width is the largest of its
      // column, so the subtraction cannot wrap; the last cell gets no padding.
      if (i + 1 < row.size()) line += std::string(widths[i] - character_count(row[i]) + 2, ' ');
    }
    table += line + '\n';
  }
  return table;
}

}  // namespace relalg

// Reading a folder of students' answers.
#include "check/answer_folder.h"

#include <algorithm>
#include <filesystem>

namespace relalg {

namespace {

namespace fs = std::filesystem;

// The entries of `folder`, sorted by name; false, with the reason, when it cannot be read.
bool sorted_entries(const fs::path& folder, std::vector<fs::directory_entry>& entries,
                    std::string& problem) {
  std::error_code failure;
  // The overloads that take an error_code report through `failure` instead of throwing, on opening
  // the folder and on each step. An error on a step ends the loop as well, so it is looked at
  // once, below it; `entries` may then already hold a part of the folder.
  for (fs::directory_iterator it(folder, failure), end; !failure && it != end;
       it.increment(failure)) {
    entries.push_back(*it);
  }
  if (failure) {
    problem = "cannot read the folder: " + failure.message();
    return false;
  }
  // A directory iterator gives entries in no specified order. Sorting by name fixes the order of
  // students and notes, and which of two answers to one exercise counts as the first.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return true;
}

// The exercise a file of a student's folder answers: its name up to the last ".".
std::string exercise_of(const fs::path& file) {
  const std::string name = file.filename().string();
  const size_t dot = name.rfind('.');
  // Only the last extension goes: "2.a.txt" gives "2.a". A name without a dot stays whole, and so
  // does one whose only dot comes first, such as ".txt", which would otherwise become "".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The names of the exercises of `sheet`, joined by ", ".
std::string exercise_names(const exercise_sheet& sheet) {
  std::string names;
  for (const sheet_exercise& exercise : sheet.exercises) {
    names += (names.empty() ? "" : ", ") + exercise.name;
  }
  return names;
}

// Files one student's answers: each file of `folder` that names an exercise.
student_answers read_student(const fs::path& folder, const exercise_sheet& sheet,
                             std::vector<std::string>& notes) {
  // One slot for each exercise of the sheet, in its order, so that a position in sheet.exercises
  // is also a position in `answers`. A slot left with an empty path means no answer.
  student_answers student{folder.filename().string(),
                          std::vector<answer_file>(sheet.exercises.size())};
  std::vector<fs::directory_entry> entries;
  std::string problem;
  if (!sorted_entries(folder, entries, problem)) {
    // The failure is put on every exercise, with the folder as the path, so that the student stays
    // in the results and the other students are still read.
    for (answer_file& answer : student.answers) answer = {folder.string(), problem};
    return student;
  }
  for (const fs::directory_entry& entry : entries) {
    const std::string exercise = exercise_of(entry.path());
    const auto found = std::find_if(sheet.exercises.begin(), sheet.exercises.end(),
                                    [&](const sheet_exercise& e) { return e.name == exercise; });
    if (found == sheet.exercises.end()) {
      notes.push_back(entry.path().string() + ": answers no exercise of the sheet (" +
                      exercise_names(sheet) + "): left out");
      continue;
    }
    answer_file& answer = student.answers[found - sheet.exercises.begin()];
    // A path already set means that an earlier entry named the same exercise: "1.ra" comes first,
    // then "1.txt" lands here. The first path stays, but the problem marks the slot as one that
    // cannot be graded. A third file would replace the message with one that names the first and
    // the third.
    if (!answer.path.empty()) {
      answer.problem = "two answers to exercise " + exercise + ", " + answer.path + " and " +
                       entry.path().string() + ": keep one";
      continue;
    }
    answer.path = entry.path().string();
    std::error_code failure;
    // With an error_code, is_directory gives false when the entry cannot be examined; `problem`
    // then stays empty here.
    if (entry.is_directory(failure)) answer.problem = "it is a folder, not a file";
  }
  return student;
}

}  // namespace

bool read_answer_folder(const std::string& folder, const exercise_sheet& sheet,
                        std::vector<student_answers>& students, std::vector<std::string>& notes,
                        std::string& problem) {
  std::vector<fs::directory_entry> entries;
  // Only the outer folder makes the whole call fail; a student's folder that cannot be read is
  // recorded in that student's answers by read_student.
  if (!sorted_entries(folder, entries, problem)) return false;
  for (const fs::directory_entry& entry : entries) {
    std::error_code failure;
    if (entry.is_directory(failure)) {
      students.push_back(read_student(entry.path(), sheet, notes));
    } else {
      notes.push_back(entry.path().string() +
                      ": not a student's folder (answers go in ANSWERS/STUDENT/EXERCISE.txt): "
                      "left out");
    }
  }
  return true;
}

}  // namespace relalg

// Reading the sheet and the answers, grading them, writing the gradebook and the feedback.
#include "check/course_run.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/diagnostic.h"
#include "base/display_text.h"
#include "check/answer_files.h"
#include "check/answer_folder.h"
#include "check/check_report.h"
#include "check/exercise_sheet.h"
#include "check/feedback_text.h"
#include "check/given_databases.h"
#include "check/gradebook.h"
#include "check/grading_choices.h"
#include "check/output_folder.h"
#include "check/sheet_course.h"
#include "trace/trace_json.h"

namespace relalg {

namespace {

constexpr char k_program[] = "relalg-check: ";

// The file one answer's feedback goes to, under the output folder.
std::string feedback_path(const student_answers& student, const sheet_exercise& exercise) {
  // planned_files and write_course both take their paths from here, so the conflict check looks at
  // the very files that are written later.
  return "feedback/" + file_name_of(student.name) + "/" + exercise.name + ".txt";
}

// Grades one answer file of a student.
graded_answer grade_answer(const answer_file& answer, const std::vector<given_database>& given,
                           const sheet_exercise& exercise, const grading_options& grading) {
  // A file already known to have a problem is not graded; the problem becomes the reason of its
  // verdict.
  if (!answer.problem.empty()) return ungraded(answer.path, answer.problem);
  return grade_file(answer.path, given, exercise.query, grading);
}

// Grades every answer of every student.
std::vector<student_grades> grade_course(const course& ready,
                                         const std::vector<student_answers>& students,
                                         const grading_options& grading) {
  // Exercises are matched by index: student.answers, ready.given and ready.sheet.exercises must
  // run in the same order, and each row of grades gets one entry per exercise in that order.
  std::vector<student_grades> grades;
  for (const student_answers& student : students) {
    student_grades& row = grades.emplace_back();
    row.name = student.name;
    for (size_t e = 0; e < ready.sheet.exercises.size(); ++e) {
      const answer_file& answer = student.answers[e];
      // An empty path is how an answer that was not handed in is told from one that could not be
      // used.
      const bool missing = answer.path.empty();
      row.missing.push_back(missing);
      // A missing answer still gets an entry, so that answers[e] and missing[e] stay in step with
      // exercise e for the gradebook, the feedback and the JSON.
      row.answers.push_back(
          missing ? ungraded("", "no file " + ready.sheet.exercises[e].name +
                                     ".txt in the "
                                     "folder of " +
                                     student.name)
                  : grade_answer(answer, ready.given[e], ready.sheet.exercises[e], grading));
    }
  }
  return grades;
}

// The files the run writes, under the output folder.
std::vector<std::string> planned_files(const exercise_sheet& sheet,
                                       const std::vector<student_answers>& students) {
  // Has to name everything write_course writes, since output_conflict sees only this list. Two
  // students and three exercises give 1 + 2 * 3 = 7 files.
  std::vector<std::string> files{"gradebook.csv"};
  for (const student_answers& student : students) {
    for (const sheet_exercise& exercise : sheet.exercises) {
      files.push_back(feedback_path(student, exercise));
    }
  }
  return files;
}

// Writes the gradebook and every feedback file; false after printing why one was not written.
bool write_course(const std::string& folder, const course& ready,
                  const std::vector<student_answers>& students,
                  const std::vector<student_grades>& grades, std::ostream& err) {
  // An empty problem means success so far. Both loops test it, so the first failure ends the
  // writing and is the one printed; files written before it are not removed here.
  std::string problem = write_into(folder, "gradebook.csv", gradebook_csv(ready.sheet, grades));
  for (size_t s = 0; s < students.size() && problem.empty(); ++s) {
    for (size_t e = 0; e < ready.sheet.exercises.size() && problem.empty(); ++e) {
      const sheet_exercise& exercise = ready.sheet.exercises[e];
      problem = write_into(folder, feedback_path(students[s], exercise),
                           feedback_text(exercise, grades[s].answers[e], grades[s].missing[e]));
    }
  }
  if (problem.empty()) return true;
  err << k_program << terminal_safe(problem) << '\n';
  return false;
}

// The JSON report of every exercise, references included: for the teacher.
void write_course_json(std::ostream& out, const std::string& sheet_file, const course& ready,
                       const std::vector<student_grades>& grades) {
  out << "{\"sheet\": " << json_string(sheet_file) << ", \"exercises\": [";
  // Grades are kept by student but reported by exercise, so the loops run the other way round than
  // in grade_course.
  for (size_t e = 0; e < ready.sheet.exercises.size(); ++e) {
    std::vector<graded_answer> answers;
    for (const student_grades& student : grades) {
      // Missing answers are left out, so an exercise that nobody handed in has an empty list of
      // answers.
      if (!student.missing[e]) answers.push_back(student.answers[e]);
    }
    out << (e > 0 ? ",\n" : "\n") << "{\"exercise\": " << json_string(ready.sheet.exercises[e].name)
        << ", \"report\": ";
    // The sheet takes the place of the reference file, as the reference query comes from it.
    write_json_report(out, sheet_file, ready.sheet.exercises[e].query, answers);
    out << '}';
  }
  out << "]}\n";
}

// True when `inner` is `outer` or a folder inside it.
bool is_within(const std::string& inner, const std::string& outer) {
  namespace fs = std::filesystem;
  std::error_code failure;
  // weakly_canonical also takes a path whose last parts do not exist yet, as the output folder may
  // not. It resolves links and "..", so two spellings of one folder compare equal.
  const fs::path a = fs::weakly_canonical(inner, failure);
  const fs::path b = fs::weakly_canonical(outer, failure);
  // The paths are compared part by part, not as text. With `outer` /work/answers,
  // /work/answers/out is within it because every part of `outer` is matched, while /work/answers2
  // is not, as its second part differs.
  const auto [left, right] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return !failure && left == b.end();
}

}  // namespace

// Whatever can refuse the run is tested before grading, which may search for long, and before the
// first file is written. A refusal at those steps therefore leaves the output folder as it was.
int run_course(const check_options& options, std::ostream& out, std::ostream& err) {
  // `answers` must not be empty here: front() of an empty vector is undefined.
  const std::string& folder = options.answers.front();
  if (is_within(options.out_folder, folder)) {
    err << k_program << "--out " << terminal_safe(options.out_folder)
        << " is inside the answers folder " << terminal_safe(folder)
        << ": choose a folder outside it, or it is read as a student's\n";
    return 2;
  }
  course ready;
  std::string problem;
  const std::optional<std::string> sheet = read_text(options.sheet, problem);
  if (!sheet) {
    err << k_program << terminal_safe(options.sheet) << ": " << problem << '\n';
    return 2;
  }
  // prepare_course reports on `err` itself, unlike the readers around it, which hand back a
  // problem to print.
  if (!prepare_course(*sheet, options.sheet, ready, err)) return 2;
  std::vector<student_answers> students;
  std::vector<std::string> notes;
  if (!read_answer_folder(folder, ready.sheet, students, notes, problem)) {
    err << k_program << terminal_safe(folder) << ": " << problem << '\n';
    return 2;
  }
  // Notes do not stop the run and do not change the exit status.
  for (const std::string& note : notes)
    err << k_program << "warning: " << terminal_safe(note) << '\n';
  // options.overwrite decides whether files of an earlier run count as a conflict.
  problem =
      output_conflict(options.out_folder, planned_files(ready.sheet, students), options.overwrite);
  if (!problem.empty()) {
    err << k_program << terminal_safe(problem) << '\n';
    return 2;
  }
  const std::vector<student_grades> grades =
      grade_course(ready, students, grading_of(options, ready.constraints));
  bool all_right = true;
  for (const student_grades& student : grades) {
    for (size_t e = 0; e < student.answers.size(); ++e) {
      // A missing answer makes the status 1 whatever counts_as_right would say of its entry. The
      // loop goes on after the first wrong answer, because the notes of all the others are still
      // to be printed.
      all_right = all_right && !student.missing[e] && counts_as_right(student.answers[e], options);
      const graded_answer& answer = student.answers[e];
      if (!answer.note.empty()) {
        err << k_program << terminal_safe(answer.file) << ": " << terminal_safe(answer.note)
            << '\n';
      }
    }
  }
  // The files come before the report, so when one cannot be written `out` stays empty and only the
  // message and status 2 remain. run_check does it the other way round.
  if (!write_course(options.out_folder, ready, students, grades, err)) return 2;
  if (options.json) {
    write_course_json(out, options.sheet, ready, grades);
  } else {
    out << gradebook_table(ready.sheet, grades);
  }
  // With no students all_right is never cleared, and the status is 0.
  return all_right ? 0 : 1;
}

}  // namespace relalg

// Reading the files relalg-check is given.
#include "check/answer_files.h"

#include <cstring>
#include <system_error>

#include "base/input_file.h"

namespace relalg {

std::optional<std::string> read_text(const std::string& path, std::string& problem) {
  file_bytes bytes;
  try {
    read_file(path.c_str(), bytes);
  } catch (const std::system_error& failure) {
    problem = std::string("cannot read it: ") + std::strerror(failure.code().value());
    return std::nullopt;
  }
  return std::string(bytes.text());
}

std::string first_line(const std::string& text) {
  // Without a '\n', find gives npos and substr takes the whole text. "R\r\nS" gives "R\r" here,
  // and the next line drops the CR.
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string answer_query(const std::string& text, std::string& note) {
  constexpr std::string_view k_byte_order_mark = "\xEF\xBB\xBF";
  if (!text.starts_with(k_byte_order_mark)) return first_line(text);
  note =
      "warning: the file starts with a byte order mark (U+FEFF), read as absent; save it as "
      "UTF-8 without one";
  return first_line(text.substr(k_byte_order_mark.size()));
}

graded_answer grade_file(const std::string& path, const std::vector<given_database>& databases,
                         const std::string& reference, const grading_options& options) {
  std::string problem;
  const std::optional<std::string> text = read_text(path, problem);
  if (!text) return ungraded(path, problem);
  std::string note;
  std::string query = answer_query(*text, note);
  graded_answer graded = query.empty()
                             ? ungraded(path, "line 1 is empty: it must hold the answer's query")
                             : grade(databases, reference, path, std::move(query), options);
  graded.note = std::move(note);
  return graded;
}

}  // namespace relalg

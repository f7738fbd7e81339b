// Reading the files relalg-check is given.
#include "answer_files.h"

#include <cstring>

#include "input_file.h"

namespace relalg {

std::optional<std::string> read_text(const std::string& path, std::string& problem) {
  file_bytes bytes;
  if (const int error = read_file(path.c_str(), bytes)) {
    problem = std::string("cannot read it: ") + std::strerror(error);
    return std::nullopt;
  }
  return std::string(bytes.text());
}

std::string first_line(const std::string& text) {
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

}  // namespace relalg

// Reading the files relalg-check is given: their text, and an answer's query on line 1, graded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/grading.h"

namespace relalg {

// The text of the file at `path`; nothing, with the reason in `problem`, when it cannot be read.
std::optional<std::string> read_text(const std::string& path, std::string& problem);

// The first line of `text`, without its line end.
std::string first_line(const std::string& text);

// The query on line 1 of an answer file's `text`. A UTF-8 byte order mark before it, which old
// editors write, is read as absent, and `note` then says so.
std::string answer_query(const std::string& text, std::string& note);

// Grades the answer in the file at `path` against `reference` over `databases`; an error when the
// file cannot be read or its line 1 is empty.
graded_answer grade_file(const std::string& path, const std::vector<given_database>& databases,
                         const std::string& reference, const grading_options& options);

}  // namespace relalg

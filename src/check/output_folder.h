// Writing the files of a run into its output folder without reaching past it: every file is
// written beside its place under a fresh name and renamed into place, so that a link planted in
// the folder is replaced, never followed, and an interrupted run leaves the earlier file whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace relalg {

// `name` with every character other than letters, digits, ".", "-" and "_" written as "_", and a
// leading "." too: a name that can stand in a path as one file name.
std::string file_name_of(std::string_view name);

// Why the files `relatives` (paths under `folder`, "/" between plain names) cannot be written:
// two of them name one file (also where only the case of their letters differs), or, unless
// `overwrite`, one is there already; "" when they can.
std::string output_conflict(const std::string& folder, const std::vector<std::string>& relatives,
                            bool overwrite);

// Writes `text` as the file `relative` under `folder`, making the folders on its way; "" when
// written, else why not.
std::string write_into(const std::string& folder, const std::string& relative,
                       std::string_view text);

}  // namespace relalg

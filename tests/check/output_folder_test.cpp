// Writing into the output folder: names made safe, conflicts found before anything is written, and
// a link planted in the folder replaced rather than followed.
#include "check/output_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty text, so a comparison with text that is not empty
// also shows that the file exists.
std::string read_all(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class OutputFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the name, so the folder is cleared first.
    root = fs::temp_directory_path() / ("relalg-output-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  // remove_all deletes a link itself and not its target, so the link back to root made in one test
  // does no harm here.
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(OutputFolder, NamesBecomeSafeFileNames) {
  EXPECT_EQ(relalg::file_name_of("anna"), "anna");
  EXPECT_EQ(relalg::file_name_of("Anna Berg"), "Anna_Berg");
  // The slash becomes "_", giving ".._x", and a name that starts with a dot then gets a "_" in
  // front.
  EXPECT_EQ(relalg::file_name_of("../x"), "_.._x");
  EXPECT_EQ(relalg::file_name_of(".hidden"), "_.hidden");
  EXPECT_EQ(relalg::file_name_of("\x1b]0;title\x07"), "__0_title_");
  EXPECT_EQ(relalg::file_name_of(""), "_");
}

TEST_F(OutputFolder, ConflictsAreFoundBeforeWriting) {
  const std::string out = (root / "out").string();
  EXPECT_EQ(relalg::output_conflict(out, {"a/e1.txt", "b/e1.txt"}, false), "");
  // The paths differ only in the case of one letter, which makes them one file where the file
  // system ignores case. Permission to overwrite does not lift this conflict.
  EXPECT_EQ(relalg::output_conflict(out, {"feedback/Anna/e1.txt", "feedback/anna/e1.txt"}, true),
            out + "/feedback/Anna/e1.txt and " + out +
                "/feedback/anna/e1.txt would be one file: rename one of the two");
  ASSERT_EQ(relalg::write_into(out, "gradebook.csv", "old\n"), "");
  EXPECT_EQ(relalg::output_conflict(out, {"gradebook.csv"}, false),
            out +
                "/gradebook.csv: is there already, from an earlier run: give --overwrite to "
                "replace the files, or another --out folder");
  EXPECT_EQ(relalg::output_conflict(out, {"gradebook.csv"}, true), "");
}

TEST_F(OutputFolder, ALinkInTheFolderIsReplacedNotFollowed) {
  const fs::path outside = root / "outside.txt";
  std::ofstream(outside) << "keep me\n";
  const fs::path out = root / "out";
  fs::create_directories(out / "feedback");
  fs::create_symlink(outside, out / "gradebook.csv");
  ASSERT_EQ(relalg::write_into(out.string(), "gradebook.csv", "new\n"), "");
  EXPECT_EQ(read_all(outside), "keep me\n");
  EXPECT_FALSE(fs::is_symlink(out / "gradebook.csv"));
  EXPECT_EQ(read_all(out / "gradebook.csv"), "new\n");
  // Here the link stands for a folder on the way to the file. Following it would put e1.txt
  // straight into root, which the last check rules out.
  fs::create_directory_symlink(root, out / "feedback" / "anna");
  EXPECT_EQ(relalg::write_into(out.string(), "feedback/anna/e1.txt", "x"),
            (out / "feedback" / "anna").string() + ": is not a folder (a link or a file is there)");
  EXPECT_FALSE(fs::exists(root / "e1.txt"));
}

TEST_F(OutputFolder, AFailedWriteSaysWhy) {
  const fs::path blocker = root / "file";
  // A plain file where a parent folder is needed makes creating the folder fail.
  std::ofstream(blocker) << "";
  EXPECT_EQ(relalg::write_into((blocker / "out").string(), "x.txt", "x"),
            (blocker / "out").string() + ": cannot make the folder: Not a directory");
}

}  // namespace

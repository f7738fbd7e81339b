// Runs the relalg binary on every folder of tests/cases and compares what it did with what the
// folder expects. A folder holds:
//   input.txt     the input file (or input.py, a python3 script that prints it)
//   expected.txt  the exact bytes of the output file (or expected.py); without either, the run
//                 must not create the output file
//   status        the expected exit status (default 0)
//   stderr        a text that standard error must contain (default: standard error is empty)
//   stdout        the exact bytes of standard output (default: empty)
//   memory_limit  an address-space limit in KiB for the run (skipped in sanitizer builds, which
//                 need vast address ranges)
//   stack_limit   a stack size limit in KiB for the run
//   pipe_input    (empty) the input file reaches the program through a pipe on standard input
//   program       "relalg-trace" or "relalg-check" to run that program instead of relalg
//   files/        files and folders copied into the folder the program runs in, beside the input
//                 file (the answer files, databases and answer folders of relalg-check)
//   written/      files the run must write, by their path in that folder, with these exact bytes
//   args          the arguments (default "{in} {out}"; "..." quotes one with spaces); {in} is the
//                 input file, {out} the output file, {tmp} the folder they are in, {symlink} and
//                 {hardlink} links to {in}; the program runs in that folder, so that {in} is the
//                 file name "input.txt"
//   web_skip      why the WebAssembly programs are not run on the folder (see below)
//   sanitizer_skip  why the sanitizer build does not run the folder
// In every case the input file must come out unchanged. Built with the WebAssembly programs
// (RELALG_WEB_BINARY), each folder is also run through them, without its limits, which node cannot
// run under, and everything they do must be what the native programs do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/sanitizer_build.h"

using namespace relalg;

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr auto k_time_limit = std::chrono::seconds(120);

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_bytes(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// The exit status of `args` run in `folder`, with its standard output and error sent to files; -1
// when it had to be killed after the time limit, -2 for any other signal.
int run_process(const std::vector<std::string>& args, const fs::path& folder,
                const fs::path& stdout_path, const fs::path& stderr_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, stdout_path.c_str(), O_WRONLY | O_CREAT, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT, 0644);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -3;
  const auto deadline = std::chrono::steady_clock::now() + k_time_limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// The content of `name` in the case folder: the file itself, or what its .py script prints.
bool case_content(const fs::path& folder, const std::string& name, const fs::path& scratch,
                  std::string& content) {
  const fs::path file = folder / (name + ".txt");
  if (fs::exists(file)) {
    content = read_bytes(file);
    return true;
  }
  const fs::path script = folder / (name + ".py");
  if (!fs::exists(script)) return false;
  const fs::path printed = scratch / (name + ".generated");
  const int status = run_process({"/usr/bin/env", "python3", script.string()}, scratch, printed,
                                 scratch / (name + ".generator-errors"));
  EXPECT_EQ(status, 0) << "generator " << script;
  content = read_bytes(printed);
  return true;
}

// The programs a folder runs, and whether the folder's limits apply.
struct programs {
  const char* relalg;
  const char* trace;
  const char* check;
  bool limited;
};

constexpr programs k_native{RELALG_BINARY, RELALG_TRACE_BINARY, RELALG_CHECK_BINARY, true};

// The program that `folder` runs, of `run`.
const char* case_program(const fs::path& folder, const programs& run) {
  const std::string program =
      fs::exists(folder / "program") ? read_bytes(folder / "program") : "relalg";
  if (program.starts_with("relalg-trace")) return run.trace;
  if (program.starts_with("relalg-check")) return run.check;
  return run.relalg;
}

// The shell command that runs "$@" under the folder's limits, with the input piped if asked;
// empty when the binary runs directly.
std::string shell_command(const fs::path& folder, bool limited) {
  std::string command;
  const std::pair<const char*, const char*> limits[] = {{"memory_limit", "-v"},
                                                        {"stack_limit", "-s"}};
  for (const auto& [file, flag] : limits) {
    if (!limited || !fs::exists(folder / file)) continue;
    const std::string limit = read_bytes(folder / file);
    command += std::string("ulimit ") + flag + " " + limit.substr(0, limit.find('\n')) + " && ";
  }
  if (fs::exists(folder / "pipe_input")) return command + "cat input.txt | \"$@\"";
  return command.empty() ? command : command + "exec \"$@\"";
}

std::vector<std::string> case_args(const fs::path& folder, const fs::path& tmp,
                                   const programs& run) {
  std::vector<std::string> args;
  const std::string command = shell_command(folder, run.limited);
  if (!command.empty()) args = {"/bin/sh", "-c", command, "sh"};
  std::string words_text = "{in} {out}";
  if (fs::exists(folder / "args")) words_text = read_bytes(folder / "args");
  const std::pair<std::string, std::string> places[] = {
      {"{in}", "input.txt"},      {"{out}", "output.txt"}, {"{symlink}", "symlink"},
      {"{hardlink}", "hardlink"}, {"{tmp}", tmp.string()},
  };

  args.push_back(case_program(folder, run));
  std::istringstream words(words_text);
  for (std::string word; words >> std::quoted(word);) {
    for (const auto& [place, path] : places) {
      for (size_t at = word.find(place); at != std::string::npos; at = word.find(place)) {
        word.replace(at, place.size(), path);
      }
    }
    args.push_back(word);
  }
  return args;
}

// What a run of a folder did, with the path of its scratch folder written as {tmp}.
struct case_outcome {
  int status = 0;
  std::string out;
  std::string err;
  bool wrote_output = false;
  std::string output;
  std::string input;        // the input file as the folder gives it
  std::string input_after;  // the input file after the run
  // The files of written/ as the run left them, by their path; absent when not written.
  std::map<fs::path, std::string> written;
};

std::string without_tmp(std::string text, const std::string& tmp) {
  for (size_t at = text.find(tmp); at != std::string::npos; at = text.find(tmp, at)) {
    text.replace(at, tmp.size(), "{tmp}");
  }
  return text;
}

case_outcome run_case(const fs::path& folder, const programs& run) {
  char pattern[] = "/tmp/relalg-case-XXXXXX";
  EXPECT_NE(mkdtemp(pattern), nullptr);
  const fs::path tmp = pattern;
  const fs::path input = tmp / "input.txt";
  case_outcome outcome;
  if (case_content(folder, "input", tmp, outcome.input)) {
    write_bytes(input, outcome.input);
    fs::create_symlink("input.txt", tmp / "symlink");
    fs::create_hard_link(input, tmp / "hardlink");
  }
  if (fs::exists(folder / "files")) fs::copy(folder / "files", tmp, fs::copy_options::recursive);

  outcome.status = run_process(case_args(folder, tmp, run), tmp, tmp / "stdout", tmp / "stderr");

  outcome.out = without_tmp(read_bytes(tmp / "stdout"), tmp.string());
  outcome.err = without_tmp(read_bytes(tmp / "stderr"), tmp.string());
  outcome.wrote_output = fs::exists(tmp / "output.txt");
  outcome.output = read_bytes(tmp / "output.txt");
  outcome.input_after = read_bytes(input);
  if (fs::exists(folder / "written")) {
    for (const auto& entry : fs::recursive_directory_iterator(folder / "written")) {
      const fs::path place = fs::relative(entry.path(), folder / "written");
      if (entry.is_regular_file() && fs::exists(tmp / place)) {
        outcome.written[place] = read_bytes(tmp / place);
      }
    }
  }
  fs::remove_all(tmp);
  return outcome;
}

class Case : public testing::TestWithParam<fs::path> {};

TEST_P(Case, BehavesAsExpected) {
  const fs::path folder = GetParam();
#ifdef RELALG_SANITIZER_BUILD
  if (fs::exists(folder / "memory_limit")) GTEST_SKIP() << "address-space limits and sanitizers";
  if (fs::exists(folder / "sanitizer_skip")) GTEST_SKIP() << read_bytes(folder / "sanitizer_skip");
#endif
  const case_outcome run = run_case(folder, k_native);

  const std::string expected_status =
      fs::exists(folder / "status") ? read_bytes(folder / "status") : "0";
  EXPECT_EQ(std::to_string(run.status), expected_status.substr(0, expected_status.find('\n')))
      << "stderr: " << run.err.substr(0, 2000);
  if (fs::exists(folder / "stderr")) {
    std::string fragment = read_bytes(folder / "stderr");
    if (!fragment.empty() && fragment.back() == '\n') fragment.pop_back();
    EXPECT_NE(run.err.find(fragment), std::string::npos)
        << "stderr lacks: " << fragment << "\nstderr: " << run.err.substr(0, 2000);
  } else {
    EXPECT_EQ(run.err, "");
  }
  const std::string expected_stdout =
      fs::exists(folder / "stdout") ? read_bytes(folder / "stdout") : "";
  EXPECT_EQ(run.out, expected_stdout);
  char scratch[] = "/tmp/relalg-expected-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  std::string expected_output;
  if (case_content(folder, "expected", scratch, expected_output)) {
    EXPECT_EQ(run.output, expected_output);
  } else {
    EXPECT_FALSE(run.wrote_output) << "the output file was created";
  }
  fs::remove_all(scratch);
  EXPECT_EQ(run.input_after, run.input) << "the input file changed";
  if (fs::exists(folder / "written")) {
    for (const auto& entry : fs::recursive_directory_iterator(folder / "written")) {
      if (!entry.is_regular_file()) continue;
      const fs::path place = fs::relative(entry.path(), folder / "written");
      const auto found = run.written.find(place);
      ASSERT_NE(found, run.written.end()) << place << " was not written";
      EXPECT_EQ(found->second, read_bytes(entry.path())) << place;
    }
  }
}

#ifdef RELALG_WEB_BINARY
constexpr programs k_web{RELALG_WEB_BINARY, RELALG_WEB_TRACE_BINARY, RELALG_WEB_CHECK_BINARY,
                         false};

// The WebAssembly programs under node do byte for byte what the native programs do.
TEST_P(Case, SameInWebAssembly) {
  const fs::path folder = GetParam();
  if (fs::exists(folder / "web_skip")) GTEST_SKIP() << read_bytes(folder / "web_skip");
  const case_outcome native = run_case(folder, k_native);
  const case_outcome web = run_case(folder, k_web);
  EXPECT_EQ(web.status, native.status) << "stderr: " << web.err.substr(0, 2000);
  EXPECT_EQ(web.err, native.err);
  EXPECT_EQ(web.out, native.out);
  EXPECT_EQ(web.wrote_output, native.wrote_output);
  EXPECT_TRUE(web.output == native.output) << "the output files differ";
  EXPECT_EQ(web.input_after, web.input) << "the input file changed";
  EXPECT_TRUE(web.written == native.written) << "the files written differ";
}
#endif

std::vector<fs::path> case_folders() {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(CASES_DIR)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

INSTANTIATE_TEST_SUITE_P(Cases, Case, testing::ValuesIn(case_folders()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.filename().string();
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace

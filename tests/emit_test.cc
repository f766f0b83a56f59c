// Whole runs over small projects (tests/testdata/emit/*): the generated
// file, the diagnostic and the exit status, as the reference generator gave
// them. A case directory holds api.go, impl/, optionally "args" (one argument
// a line; default -d api.go -u impl -o out.go) and an "out.go" that exists
// before the run, and the expected want.go (absent: no file is made),
// want.stderr (the message without its "file:line: " prefix) and want.status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kCases = TESTDATA_DIR "/emit";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  std::string err;
  int status = -1;
};

// Runs the binary in dir with args; standard error is collected in a file.
Outcome run(const fs::path& dir, const std::vector<std::string>& args) {
  fs::path errfile = dir.parent_path() / "stderr";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  posix_spawn_file_actions_addopen(&fa, 2, errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv_s = {STUBSMITH_BIN};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  Outcome r;
  if (posix_spawn(&pid, STUBSMITH_BIN, &fa, nullptr, argv.data(), environ) != 0) return r;
  posix_spawn_file_actions_destroy(&fa);
  int ws = 0;
  waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  r.err = slurp(errfile);
  return r;
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kCases))
    if (e.is_directory()) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// One case; the fixture directories are listed when the test runs, so a new
// directory needs no rebuild.
void check_case(const std::string& name) {
  SCOPED_TRACE(name);
  const fs::path src = kCases / name;
  char tmpl[] = "/tmp/emit_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path tmp = tmpl;
  const fs::path work = tmp / "case";
  fs::create_directory(work);
  for (const auto& e : fs::directory_iterator(src)) {
    std::string entry = e.path().filename();
    if (entry == "args" || entry.rfind("want.", 0) == 0) continue;
    fs::copy(e.path(), work / entry, fs::copy_options::recursive);
  }
  std::vector<std::string> args = {"-d", "api.go", "-u", "impl", "-o", "out.go"};
  if (fs::exists(src / "args")) {
    args.clear();
    std::istringstream in(slurp(src / "args"));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) args.push_back(line);
  }

  Outcome r = run(work, args);

  EXPECT_EQ(r.status, std::stoi(slurp(src / "want.status")));
  // Our diagnostic names our own source file and line; the message must match.
  std::smatch m;
  std::string want_err = slurp(src / "want.stderr");
  if (want_err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    ASSERT_TRUE(std::regex_match(r.err, m, std::regex("([A-Za-z_]+\\.cc:[0-9]+: )([^]*)")))
        << r.err;
    EXPECT_EQ(m[2].str(), want_err);
  }
  if (fs::exists(src / "want.go")) {
    ASSERT_TRUE(fs::exists(work / "out.go"));
    EXPECT_EQ(slurp(work / "out.go"), slurp(src / "want.go"));
  } else {
    EXPECT_FALSE(fs::exists(work / "out.go"));
  }
  fs::remove_all(tmp);
}

TEST(Emit, ProjectsMatchReference) {
  std::vector<std::string> names = case_names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) check_case(name);
}

// A created output file gets 0666 less the process's file-creation mask.
TEST(Emit, CreatedFileHonoursUmask) {
  char tmpl[] = "/tmp/emit_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path tmp = tmpl;
  fs::copy(kCases / "no-methods", tmp / "case", fs::copy_options::recursive);
  mode_t old = umask(027);
  Outcome r = run(tmp / "case", {"-d", "api.go", "-u", "impl", "-o", "fresh.go"});
  umask(old);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat((tmp / "case" / "fresh.go").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  fs::remove_all(tmp);
}

// The demo command (the example's //go:generate line, run in its lspimpl
// directory) reproduces the committed stubs.go, which the README shows.
TEST(Emit, ExampleProjectReproducesCommittedStubs) {
  const fs::path example = TESTDATA_DIR "/../../examples/langserver";
  char tmpl[] = "/tmp/emit_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path tmp = tmpl;
  fs::copy(example, tmp / "langserver", fs::copy_options::recursive);
  const fs::path stubs = tmp / "langserver/lspimpl/stubs.go";
  Outcome r = run(tmp / "langserver/lspimpl",
                  {"-d", "../internal/lsp/protocol/server.go", "-u", ".", "-o", "stubs.go"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string want = slurp(example / "lspimpl/stubs.go");
  EXPECT_EQ(slurp(stubs), want);
  const std::string readme = slurp(TESTDATA_DIR "/../../README.md");
  const std::string intro = "writes `stubs.go`:\n\n```go\n";
  size_t at = readme.find(intro);
  ASSERT_NE(at, std::string::npos);
  at += intro.size();
  EXPECT_EQ(readme.substr(at, readme.find("```", at) - at), want);
  fs::remove_all(tmp);
}

}  // namespace

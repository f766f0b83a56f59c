// The whole-run fixtures under testdata/projects: each project is copied to
// a fresh directory and run; exit status, diagnostics, the dump and the
// generated file must be what the reference tool gave (recorded in want/ by
// tools/gen_projects.py record). A case directory holds
//   in/     the project (absent: an empty directory)
//   args    the arguments, one a line; $ROOT stands for the fresh directory
//   cwd     (optional) the working directory of the run, relative to it
//   env     (optional) NAME=VALUE lines set in the run's environment, $ROOT
//           standing for the fresh directory; GOOS, GOARCH, CGO_ENABLED and
//           GOFLAGS are unset unless given there, so that the tester's own
//           do not count
//   want/   status, stderr (each line without its "file:line: " prefix),
//           ast (absent: the run leaves the dump alone) and out (the file
//           -o names, absent when the run leaves no regular file there or
//           the arguments name none).
#include <gtest/gtest.h>

#include <algorithm>

#include "helpers.h"

namespace {

using namespace helpers;

const fs::path kProjects = fs::path(TESTDATA_DIR) / "projects";

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kProjects)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class Project : public testing::TestWithParam<std::string> {};

TEST_P(Project, BehavesAsRecorded) {
  const fs::path c = kProjects / GetParam();
  TempDir tmp;
  const fs::path root = tmp.path() / "p";
  if (fs::exists(c / "in")) {
    fs::copy(c / "in", root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  } else {
    fs::create_directories(root);
  }
  std::vector<std::string> args;
  std::istringstream lines(slurp(c / "args").value());
  for (std::string a; std::getline(lines, a);) {
    replaceAll(a, "$ROOT", root.string());
    args.push_back(a);
  }
  fs::path cwd = root;
  if (auto sub = slurp(c / "cwd")) {
    cwd /= sub->substr(0, sub->find('\n'));
    fs::create_directories(cwd);
  }
  std::vector<std::string> set = {"GOOS", "GOARCH", "CGO_ENABLED", "GOFLAGS"};
  for (const std::string& name : set) unsetenv(name.c_str());
  std::istringstream env(slurp(c / "env").value_or(""));
  for (std::string line; std::getline(env, line);) {
    size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << "env: " << line;
    std::string value = line.substr(eq + 1);
    replaceAll(value, "$ROOT", root.string());
    set.push_back(line.substr(0, eq));
    setenv(set.back().c_str(), value.c_str(), 1);
  }
  const fs::path ast = tmp.path() / "ast";
  spit(ast, kStale);

  RunResult r = runStubsmith(args, cwd, "stubsmith", {}, ast);
  for (const std::string& name : set) unsetenv(name.c_str());

  std::string err = stripPrefixes(r.err);
  replaceAll(err, root.string(), "$ROOT");
  EXPECT_EQ(std::to_string(r.status) + "\n", slurp(c / "want/status").value());
  EXPECT_EQ(err, slurp(c / "want/stderr").value());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(slurp(ast), slurp(c / "want/ast").value_or(kStale)) << "the dump differs";
  auto o = std::find(args.begin(), args.end(), "-o");
  if (o == args.end() || o + 1 == args.end()) {
    EXPECT_FALSE(fs::exists(c / "want/out"));
    return;
  }
  // Only a regular file is read: -o may name a directory or /dev/full.
  const fs::path generated = cwd / o[1];
  EXPECT_EQ(fs::is_regular_file(generated) ? slurp(generated) : std::nullopt, slurp(c / "want/out"))
      << "generated file differs";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Project, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace

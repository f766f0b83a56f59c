// Whole runs and their dump path: what may stand there (a thing that is
// refused, or an earlier dump that the run replaces), each case at the path
// STUBSMITH_AST names and at /tmp/ast, which every user of the machine
// shares (in a /tmp of the test's own); and the scan of the implementing
// package that meets the dump through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "helpers.h"

namespace {

using namespace helpers;

const std::vector<std::string> kArgs = {"-d", "api/server.go", "-u", "impl", "-o", "out.go"};
const uid_t kNobody = 65534;

/// Something planted at a dump path (ast), with other a path beside it that
/// it may lead to.
using Plant = std::function<void(const fs::path& ast, const fs::path& other)>;

struct Refused {
  const char* name;
  Plant plant;
  const char* reason;  // after "open <path>: "
  const char* after;   // what stands at the path and at other afterwards, other's path as OTHER
  bool gives_away;     // hands a file to another user: root only
};

// Anything at the dump path but a regular file of the run's own of one link
// is refused as it stands, before it is opened: the run stops before the
// output, and nothing changes, neither what stands at the path nor what a
// link there leads to.
const Refused kRefused[] = {
    {"fifo", [](const fs::path& ast, const fs::path&) { mkfifo(ast.c_str(), 0666); }, "not a regular file",
     "fifo own|nothing", false},
    {"socket", [](const fs::path& ast, const fs::path&) { ASSERT_TRUE(bindSocket(ast)); }, "not a regular file",
     "socket own|nothing", false},
    {"empty directory", [](const fs::path& ast, const fs::path&) { fs::create_directory(ast); }, "is a directory",
     "directory own|nothing", false},
    {"directory",
     [](const fs::path& ast, const fs::path&) {
       fs::create_directory(ast);
       spit(ast / "keep", "kept\n");
     },
     "is a directory", "directory own holding keep|nothing", false},
    {"link to a file",
     [](const fs::path& ast, const fs::path& other) {
       spit(other, "precious\n");
       fs::create_symlink(other, ast);
     },
     "too many levels of symbolic links", "link own to OTHER|file own, 1 link(s), mode 0644: precious\n", false},
    {"dangling link", [](const fs::path& ast, const fs::path& other) { fs::create_symlink(other, ast); },
     "too many levels of symbolic links", "link own to OTHER|nothing", false},
    {"hard link to a file of one's own",
     [](const fs::path& ast, const fs::path& other) {
       spit(other, "precious\n");
       fs::create_hard_link(other, ast);
     },
     "has more than one link", "file own, 2 link(s), mode 0644: precious\n|file own, 2 link(s), mode 0644: precious\n",
     false},
    {"another user's world-writable file",
     [](const fs::path& ast, const fs::path&) {
       spit(ast, "other\n");
       chmod(ast.c_str(), 0666);
       if (chown(ast.c_str(), kNobody, kNobody) != 0) perror("chown");
     },
     "owned by another user", "file uid 65534, 1 link(s), mode 0666: other\n|nothing", true},
    {"another user's fifo",
     [](const fs::path& ast, const fs::path&) {
       mkfifo(ast.c_str(), 0666);
       if (chown(ast.c_str(), kNobody, kNobody) != 0) perror("chown");
     },
     "not a regular file", "fifo uid 65534|nothing", true},
};

/// Plants c at ast in a copy of previous_output_replaced at root and runs
/// there with STUBSMITH_AST set to env_ast (empty: /tmp/ast): the status,
/// the message, what stands at ast and at other, and whether the output
/// file was left as it was.
std::string refusedRun(const Refused& c, const fs::path& root, const fs::path& ast, const fs::path& other,
                       const fs::path& env_ast) {
  copyProject("previous_output_replaced", root);
  const mode_t mask = umask(022);
  c.plant(ast, other);
  umask(mask);
  RunResult r = runStubsmith(kArgs, root, "stubsmith", {}, env_ast);
  std::string after = describe(ast) + "|" + describe(other);
  replaceAll(after, other.string(), "OTHER");
  const bool untouched = slurp(root / "out.go") == slurp(kProjects / "previous_output_replaced/in/out.go");
  return std::to_string(r.status) + "\n" + stripPrefixes(r.err) + after + "\n" +
         (untouched ? "output untouched" : "output changed");
}

TEST(DumpPath, RefusesAllButOwnRegularFileOfOneLink) {
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.name);
    const std::string want = std::string("\n") + c.after + "\noutput untouched";
    if (!c.gives_away || geteuid() == 0) {
      TempDir tmp;
      const fs::path ast = tmp.path() / "ast";
      EXPECT_EQ(refusedRun(c, tmp.path() / "p", ast, tmp.path() / "other", ast),
                "1\nopen " + ast.string() + ": " + c.reason + want)
          << "at the path STUBSMITH_AST names";
    }
    auto got = inPrivateTmp([&c] { return refusedRun(c, "/tmp/p", kAst, "/tmp/other", fs::path()); });
    SKIP_WITHOUT_NAMESPACE(got);
    EXPECT_EQ(*got, std::string("1\nopen /tmp/ast: ") + c.reason + want) << "at /tmp/ast";
  }
}

// A dump path that names a Go source or module file (a slip of the hand) is
// refused by its base name alone, whatever stands there (nothing, a file, a
// link, a directory) and with a missing directory on the way; a file whose
// mode cannot be set (a file of /proc, where a write has effects of its
// own) is refused too. The run stops before anything is written: nothing in
// the project changes, the output file included.
TEST(DumpPath, GoFilesAndFilesOfProcRefusedBeforeWriting) {
  const char* go_files[] = {"api/server.go",  "impl/a.go",       "out.go",         "go.mod",
                            "mod/go.mod",     "go.sum",          "go.work",        "impl/go.work.sum",
                            "missing/go.sum", "missing/go.mod/", "api/server.go/", "api/server.go//",
                            "impl/link.go",   "impl/sub.go",     "new.go",         ".go",
                            "missing/x.go"};
  std::vector<std::pair<std::string, std::string>> cases;  // STUBSMITH_AST, relative to the project; message
  for (const char* name : go_files) {
    cases.emplace_back(name, std::string("open ") + name + ": is a Go source or module file");
  }
  cases.emplace_back("/proc/self/comm", "chmod /proc/self/comm: operation not permitted");
  for (const auto& [ast, message] : cases) {
    SCOPED_TRACE(ast);
    TempDir tmp;
    const fs::path root = tmp.path() / "p";
    copyProject("previous_output_replaced", root);
    fs::create_directory(root / "mod");
    spit(root / "mod/go.mod", "module m\n");
    fs::create_symlink("nowhere", root / "impl/link.go");
    fs::create_directory(root / "impl/sub.go");
    const std::string before = describeTree(root);
    RunResult r = runStubsmith(kArgs, root, "stubsmith", {}, fs::path(ast));
    EXPECT_EQ(std::to_string(r.status) + "\n" + stripPrefixes(r.err), "1\n" + message + "\n");
    EXPECT_EQ(describeTree(root), before);
  }
}

/// Runs in a copy of previous_output_replaced at root, with STUBSMITH_AST
/// set to env_ast (empty: /tmp/ast) and the file-creation mask 0, on its
/// declaring file and on one whose run stops after the dump: first with
/// nothing at ast, then over earlier files there that anyone may write, one
/// longer than the dump and one of its length. Says what each run left.
std::string overEarlierDumps(const fs::path& root, const fs::path& ast, const fs::path& env_ast) {
  copyProject("previous_output_replaced", root);
  spit(root / "api/fatal.go", "package protocol\n\ntype Server interface{ A(hidden) error }\n");
  const mode_t mask = umask(0);
  std::string text, first_dump;
  for (const std::string decl : {"api/server.go", "api/fatal.go"}) {
    auto run = [&] { return runStubsmith({"-d", decl, "-u", "impl", "-o", "out.go"}, root, "stubsmith", {}, env_ast); };
    std::error_code ec;
    fs::remove(ast, ec);
    const RunResult fresh = run();
    const std::string dump = slurp(ast).value_or(""), fresh_ast = describe(ast);
    text += decl + ": status " + std::to_string(fresh.status);
    if (first_dump.empty()) {
      text += ", message \"" + fresh.err + "\"\n" + fresh_ast + "\n";
      first_dump = dump;
    } else {
      text += "\n" +
              (dump != first_dump && fresh_ast == "file own, 1 link(s), mode 0600: " + dump
                   ? std::string("a dump of its own, readable by its owner alone")
                   : fresh_ast) +
              "\n";
    }
    for (const auto& [what, earlier] : {std::pair{"a longer file", size_t{1} << 20}, {"one as long", dump.size()}}) {
      spit(ast, std::string(earlier, 'x'));
      chmod(ast.c_str(), 0666);
      const RunResult again = run();
      text += std::string("over ") + what + ": " +
              (again.status == fresh.status && describe(ast) == fresh_ast
                   ? std::string("as over nothing")
                   : "status " + std::to_string(again.status) + ", " + describe(ast)) +
              "\n";
    }
  }
  umask(mask);
  return text;
}

// An earlier dump (a regular file of the run's own) is overwritten in place
// and cut after the new dump, also when a later step stops the run, and is
// left readable by its owner alone whatever its mode and the file-creation
// mask.
TEST(DumpPath, EarlierDumpIsReplaced) {
  const std::string expected = "api/server.go: status 0, message \"\"\nfile own, 1 link(s), mode 0600: " +
                               want("previous_output_replaced", "ast") +
                               "\nover a longer file: as over nothing\nover one as long: as over nothing\n"
                               "api/fatal.go: status 1\na dump of its own, readable by its owner alone\n"
                               "over a longer file: as over nothing\nover one as long: as over nothing\n";
  TempDir tmp;
  const fs::path ast = tmp.path() / "ast";
  EXPECT_EQ(overEarlierDumps(tmp.path() / "p", ast, ast), expected) << "at the path STUBSMITH_AST names";
  auto got = inPrivateTmp([] { return overEarlierDumps("/tmp/p", kAst, fs::path()); });
  SKIP_WITHOUT_NAMESPACE(got);
  EXPECT_EQ(*got, expected) << "at /tmp/ast";
}

/// A project of one method in root: api/server.go and the package impl.
void writeProject(const fs::path& root) {
  fs::create_directories(root / "api");
  fs::create_directories(root / "impl");
  spit(root / "api/server.go", "package protocol\n\ntype Server interface{ A() error }\n");
  spit(root / "impl/a.go", "package lspimpl\n");
}

// A package file that is /tmp/ast: the scan must read it as this run's dump,
// which is no Go, whenever the dump is still being written. Before the run,
// /tmp/ast is a file that would pass for the package, or it is missing and
// the link leads nowhere. (At /tmp/ast, the one path the scan tells apart;
// the runs have a /tmp of their own.)
TEST(DumpPath, ScanReadsTheFinishedDumpThroughALink) {
  for (bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "an earlier /tmp/ast" : "no /tmp/ast");
    auto got = inPrivateTmp([earlier] {
      writeProject("/tmp/p");
      fs::create_symlink(kAst, "/tmp/p/impl/zz.go");
      if (earlier) spit(kAst, "package lspimpl\n");
      RunResult r = runStubsmith(kArgs, "/tmp/p", "stubsmith", {}, fs::path());
      return std::to_string(r.status) + "\n" + (fs::exists("/tmp/p/out.go") ? "out.go written" : "no out.go") + "\n" +
             r.err;
    });
    SKIP_WITHOUT_NAMESPACE(got);
    std::istringstream lines(*got);
    std::string status, output, err;
    std::getline(lines, status);
    std::getline(lines, output);
    std::getline(lines, err, '\0');
    EXPECT_EQ(status, "1");
    EXPECT_NE(stripPrefixes(err).find("impl/zz.go:1:"), std::string::npos) << err;
    EXPECT_EQ(output, "no out.go");
  }
}

}  // namespace

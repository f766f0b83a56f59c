#include "emitter/output.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "emitter/imports.h"
#include "emitter/record_test.h"
#include "flags.h"
#include "helpers.h"
#include "phases.h"
#include "registry.h"

namespace {

namespace fs = std::filesystem;
using emitter_test::record;
using emitter_test::Texts;

using helpers::slurp;

// What the reference tool generated for an interface without methods, outside
// any module: the header of every generated file.
const std::string kImportPath = "example.com/langserver/internal/lsp/protocol";
const std::string kHeader = slurp(TESTDATA_DIR "/projects/no_methods/want/out").value_or("");

class Output : public testing::Test {
 protected:
  void SetUp() override {
    types.clear();
    byname.clear();
    char tmpl[] = "/tmp/output_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    typ = "Server";
    out = dir_ + "/stubs.go";
    importPath = kImportPath;
    declaredImports = {{"", "context"}};
    implPackage = "lspimpl";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(Output, RemoveContinuationsInOnePass) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"a\\\nb", "ab"},
      {"\\\n\\\n", ""},
      {"\\\\\n\n", "\\\n"},  // the pair the deletion brings together stays
      {"a\\\\\nb", "a\\b"},
      {"x\\", "x\\"},
      {"\\ \n", "\\ \n"},
      {"", ""},
  };
  for (Case& c : cases) {
    remove_continuations(&c.in);
    EXPECT_EQ(c.in, c.want);
  }
}

// The text before formatting, for a forwarding stub with and
// without results and a not-implemented stub.
TEST_F(Output, TextBeforeFormatting) {
  Function* d = record("Definition", {}, {}, {}, "impl/nav.go");
  d->Param = "ctx context.Context, params *protocol.DefinitionParams";
  d->Invoke = "ctx, params";
  d->Result = "([]protocol.Location, error)";
  d->Results = {"[]protocol.Location", "error"};
  record("Close", {}, {}, {}, "impl/close.go");
  Function* i = record("Initialized", {}, {}, {"error"});
  i->Param = " context.Context,  *protocol.InitializedParams";
  i->Result = "error";
  i->Unimplemented = "return notImplemented(\"Initialized\")";
  par root{"Server", &types, "import (\n\t\"context\"\n)\n\n", "lspimpl"};
  EXPECT_EQ(expand(root),
            kHeader +
                "\n"
                "import (\n\t\"context\"\n)\n\n"
                "\n"
                "func (s *Server) Definition(ctx context.Context, params *protocol.DefinitionParams) "
                "([]protocol.Location, error) {\n"
                "\t return s.definition(ctx, params)\\\n"
                "\t\n"
                "}\n"
                "\n"
                "func (s *Server) Close()  {\n"
                "\t s.close()\\\n"
                "\t\n"
                "}\n"
                "\n"
                "func (s *Server) Initialized( context.Context,  *protocol.InitializedParams) error {\n"
                "\treturn notImplemented(\"Initialized\")\n"
                "}\n"
                "\n");
  types.clear();
  root.Imports.clear();
  EXPECT_EQ(expand(root), kHeader + "\n\n");
}

TEST_F(Output, WritesCanonicalFile) {
  record("Close", {}, {}, {}, "impl/c.go");
  record("Count", {}, {}, {"int", "string"})->zeros = {"0", "\"\""};
  Function* d = record("Definition", {"context.Context", "*protocol.DefinitionParams"}, {"ctx", "params"},
                       {"[]protocol.Location", "error"}, "impl/nav.go");
  d->qualifiers = {"context"};
  d->ownPackage = true;
  record("Exit", {"context.Context"}, {}, {})->qualifiers = {"context"};
  record("Initialized", {"context.Context", "*protocol.InitializedParams"}, {}, {"error"});
  record("Printf", {"string", "...any"}, {"format", "args"}, {}, "impl/p.go");
  record("Three", {}, {}, {"A", "B", "any"})->zeros = {"A{}", "0", "nil"};
  record("Unnamed", {"int"}, {""}, {"int"}, "impl/u.go");
  output();
  EXPECT_EQ(slurp(out), kHeader +
                            "\n"
                            "import (\n"
                            "\t\"context\"\n"
                            "\n"
                            "\t\"example.com/langserver/internal/lsp/protocol\"\n"
                            ")\n"
                            "\n"
                            "func (s *Server) Close() {\n"
                            "\ts.close()\n"
                            "}\n"
                            "\n"
                            "func (s *Server) Count() (int, string) {\n"
                            "\tpanic(notImplemented(\"Count\"))\n"
                            "}\n"
                            "\n"
                            "func (s *Server) Definition(ctx context.Context, params *protocol.DefinitionParams) "
                            "([]protocol.Location, error) {\n"
                            "\treturn s.definition(ctx, params)\n"
                            "}\n"
                            "\n"
                            "func (s *Server) Exit(context.Context) {\n"
                            "\tpanic(notImplemented(\"Exit\"))\n"
                            "}\n"
                            "\n"
                            "func (s *Server) Initialized(context.Context, *protocol.InitializedParams) error {\n"
                            "\treturn notImplemented(\"Initialized\")\n"
                            "}\n"
                            "\n"
                            "func (s *Server) Printf(format string, args ...any) {\n"
                            "\ts.printf(format, args...)\n"
                            "}\n"
                            "\n"
                            "func (s *Server) Three() (A, B, any) {\n"
                            "\treturn A{}, 0, notImplemented(\"Three\")\n"
                            "}\n"
                            "\n"
                            "func (s *Server) Unnamed(arg0 int) int {\n"
                            "\treturn s.unnamed(arg0)\n"
                            "}\n");
}

// Exactly the packages the stubs name: by explicit name or by the name the
// path suggests; the standard library first; the declaring package with
// the others whatever its path.
TEST_F(Output, ImportsWhatTheStubsName) {
  declaredImports = {{"", "github.com/x/go-yaml/v3"}, {"jsonx", "encoding/json"},
                     {"context", "context"},          {"", "gopkg.in/check.v1"},
                     {"unused", "unused/pkg"},        {"", "a/b"}};
  importPath = "lspserver/protocol";
  // What each stub's types use, the union taken.
  std::vector<Function*> stubs;
  for (std::set<std::string> q : {std::set<std::string>{"yaml", "jsonx"}, {"context", "check"}, {"b", "context"}}) {
    stubs.push_back(newFunction());
    stubs.back()->qualifiers = std::move(q);
  }
  EXPECT_EQ(importDecl(stubs), "import (\n"
                               "\t\"a/b\"\n"
                               "\t\"context\"\n"
                               "\tjsonx \"encoding/json\"\n"
                               "\n"
                               "\t\"github.com/x/go-yaml/v3\"\n"
                               "\t\"gopkg.in/check.v1\"\n"
                               ")\n\n");
  stubs[1]->ownPackage = true;
  EXPECT_EQ(importDecl(stubs), "import (\n"
                               "\t\"a/b\"\n"
                               "\t\"context\"\n"
                               "\tjsonx \"encoding/json\"\n"
                               "\n"
                               "\t\"github.com/x/go-yaml/v3\"\n"
                               "\t\"gopkg.in/check.v1\"\n"
                               "\t\"lspserver/protocol\"\n"
                               ")\n\n");
  EXPECT_EQ(importDecl({}), "");
}

TEST_F(Output, MissingImportStops) {
  def = "api/server.go";
  record("Hover", {}, {}, {})->qualifiers = {"yaml"};
  EXPECT_EXIT(output(), testing::ExitedWithCode(1), ": \"api/server.go\" imports no package yaml\n$");
  def.clear();
}

// A method the package already has gets no stub: neither the imports its
// types alone would need, nor the check of its implementation's parameters.
// The package clause names the implementing package.
TEST_F(Output, WrittenMethodsGetNoStub) {
  const std::string header = "// Code generated by stubsmith. DO NOT EDIT.\n\npackage kvimpl\n";
  implPackage = "kvimpl";
  Function* get = record("Get", {"context.Context", "yaml.Key"}, {"a"}, {"error"}, "impl/get.go");
  get->qualifiers = {"context", "yaml"};
  get->Written = "impl/a.go";
  record("Put", {"context.Context"}, {}, {"error"})->qualifiers = {"context"};
  output();
  EXPECT_EQ(slurp(out), header +
                            "\n"
                            "import (\n"
                            "\t\"context\"\n"
                            ")\n"
                            "\n"
                            "func (s *Server) Put(context.Context) error {\n"
                            "\treturn notImplemented(\"Put\")\n"
                            "}\n");
  types[1]->Written = "impl/b.go";
  output();
  EXPECT_EQ(slurp(out), header);
}

TEST_F(Output, NoRecords) {
  output();
  EXPECT_EQ(slurp(out), kHeader);
}

// An earlier file, shorter, longer or of the same length, is replaced whole.
TEST_F(Output, ReplacesEarlierFileOfAnyLength) {
  for (size_t earlier : {size_t{0}, kHeader.size() - 1, kHeader.size(), kHeader.size() + 1000}) {
    std::ofstream(out, std::ios::trunc) << std::string(earlier, 'x');
    output();
    EXPECT_EQ(slurp(out), kHeader) << earlier;
  }
}

// An implementation without parameters for a method with two makes a
// separators-only call. The k-th record's is the formatter's first error:
// without imports, line 7 + 4(k-1), column 13 + len(Internal) after a
// "return". The file is left as it was.
TEST_F(Output, SeparatorsOnlyCallIsRejected) {
  std::ofstream(out) << "old contents\n";
  EXPECT_EXIT(
      {
        record("Alpha", {"int"}, {}, {"error"});
        record("Beta", {}, {}, {});
        record("Gamma", {"int", "string"}, {}, {"error"}, "impl/g.go");
        output();
      },
      testing::ExitedWithCode(1), "^output.cc:[0-9]+: 15:18: expected operand, found ','");
  EXPECT_EQ(slurp(out), "old contents\n");
}

// What cannot be opened for writing stops the run with the reason and
// leaves nothing behind. A name that ends in "/" is refused as a directory
// whatever stands there; a FIFO without a reader is refused at once.
TEST_F(Output, OpenFailures) {
  std::ofstream(dir_ + "/stubs.go") << "old contents\n";
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0644), 0);
  struct Case {
    std::string out, message;
  } cases[] = {
      {dir_ + "/missing/stubs.go", "no such file or directory"},
      {dir_, "is a directory"},
      {dir_ + "/", "is a directory"},
      {dir_ + "/stubs.go/", "is a directory"},
      {dir_ + "/new.go/", "is a directory"},
      {dir_ + "/stubs.go/x.go", "not a directory"},
      {dir_ + "/fifo", "no such device or address"},
  };
  for (const Case& c : cases) {
    out = c.out;
    EXPECT_EXIT(output(), testing::ExitedWithCode(1), "^output.cc:[0-9]+: open " + c.out + ": " + c.message + "\n$");
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"fifo", "stubs.go"}));
  EXPECT_EQ(slurp(dir_ + "/stubs.go"), "old contents\n");
}

TEST_F(Output, FailedWriteIsReported) {
  out = "/dev/full";
  EXPECT_EXIT(output(), testing::ExitedWithCode(1),
              "^output.cc:[0-9]+: write /dev/full: no space left on device\n$");
}

// A device is written, never read or truncated.
TEST_F(Output, WritesDevice) {
  out = "/dev/null";
  output();
  SUCCEED();
}

// Runs output() with writes limited to limit bytes per file (ulimit -f): the
// write of the stubs fails with "file too large".
void outputWithFileSizeLimit(rlim_t limit) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit r{limit, limit};
  setrlimit(RLIMIT_FSIZE, &r);
  for (int i = 0; i < 200; ++i) {
    record("Method" + std::to_string(i), {"context.Context", "*protocol.SomeParams"}, {}, {"error"});
  }
  output();
}

// When the write fails, an existing file gets its previous content back; one
// the run created is removed (through a dangling link, the file it made
// where the link leads), so that no cut file is left.
TEST_F(Output, FailedWriteRestoresPreviousContent) {
  const std::string previous(3000, 'p');
  std::ofstream(out) << previous;
  EXPECT_EXIT(outputWithFileSizeLimit(4096), testing::ExitedWithCode(1),
              "^output.cc:[0-9]+: write " + out + ": file too large\n$");
  EXPECT_EQ(slurp(out), previous);

  std::ofstream(out, std::ios::trunc).flush();
  EXPECT_EXIT(outputWithFileSizeLimit(4096), testing::ExitedWithCode(1), "file too large\n$");
  EXPECT_EQ(slurp(out), "");

  fs::remove(out);
  EXPECT_EXIT(outputWithFileSizeLimit(4096), testing::ExitedWithCode(1), "file too large\n$");
  EXPECT_FALSE(fs::exists(out));

  fs::create_symlink("target.go", out);
  EXPECT_EXIT(outputWithFileSizeLimit(4096), testing::ExitedWithCode(1), "file too large\n$");
  EXPECT_TRUE(fs::is_symlink(out));
  EXPECT_FALSE(fs::exists(dir_ + "/target.go"));
}

TEST_F(Output, FailedRestoreIsReported) {
  const std::string previous(8192, 'p');
  std::ofstream(out) << previous;
  EXPECT_EXIT(outputWithFileSizeLimit(4096), testing::ExitedWithCode(1),
              "^output.cc:[0-9]+: write " + out +
                  ": file too large; the previous content could not be put back: file too large\n$");
  EXPECT_EQ(slurp(out), previous.substr(0, 4096));
}

// -o naming the declaring file, under any spelling or through a link, would
// replace the interface with its stubs.
TEST_F(Output, RefusesDeclaringFile) {
  def = dir_ + "/api.go";
  std::ofstream(def) << "package protocol\n";
  fs::create_symlink("api.go", dir_ + "/link.go");
  for (const std::string& o : {def, dir_ + "/./api.go", dir_ + "/link.go"}) {
    out = o;
    EXPECT_EXIT(output(), testing::ExitedWithCode(1),
                "^output.cc:[0-9]+: \"" + o + "\": the output file is the declaring file\n$");
  }
  EXPECT_EQ(slurp(def), "package protocol\n");
  def.clear();
}

// Too few names stops the run before the output file is opened.
TEST_F(Output, TooFewNamesLeavesFileUntouched) {
  std::ofstream(out) << "kept\n";
  EXPECT_EXIT(
      {
        record("Beta", {"int", "int"}, {"a"}, {}, "impl/b.go");
        output();
      },
      testing::ExitedWithCode(1), "^signature.cc:[0-9]+: beta in impl/b.go declares 1 parameters, want 2\n$");
  EXPECT_EQ(slurp(out), "kept\n");
}

}  // namespace

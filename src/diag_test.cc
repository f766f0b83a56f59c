#include "diag.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

struct Exit {
  std::string err;
  int status;
};

// Runs fn in a child process and returns what it wrote to standard error
// and how it ended.
Exit runChild(const std::function<void()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return {"pipe failed", -1};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    fn();
    _exit(99);
  }
  close(fds[1]);
  Exit e{"", -1};
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) e.err.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return e;
}

TEST(Fatal, WritesBaseNameLineAndMessageThenExitsWithOne) {
  struct Case {
    const char* file;
    int line;
    std::string msg;
    std::string want;
  };
  const Case cases[] = {
      {"src/reader/doTypes.cc", 42, "no such type", "doTypes.cc:42: no such type\n"},
      {"plain.cc", 7, "ends with a line feed\n", "plain.cc:7: ends with a line feed\n"},
      {"/abs/dir/x.cc", 1, "", "x.cc:1: \n"},
      // Only the final line feed stays a line feed: one diagnostic, one line.
      {"a.cc", 3, "two\n\n", "a.cc:3: two\\x0a\n"},
      {"a.cc", 3, std::string("nul\0byte", 8), "a.cc:3: nul\\x00byte\n"},
      {"a.cc", 3, "open x\x1b]0;title\a\x1b[31m.go\r\ny.go:1: forged: x",
       "a.cc:3: open x\\x1b]0;title\\x07\\x1b[31m.go\\x0d\\x0ay.go:1: forged: x\n"},
      {"a.cc", 3, "\x1f \x7f~\t\xc3\xa4\xff\x80", "a.cc:3: \\x1f \\x7f~\\x09\xc3\xa4\xff\x80\n"},
      {"a.cc", 3, "\n", "a.cc:3: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    Exit e = runChild([&] { fatal_at(c.file, c.line, c.msg); });
    EXPECT_EQ(e.err, c.want);
    EXPECT_EQ(e.status, 1);
  }
}

// A message longer than the line is built in still comes out whole.
TEST(Fatal, LongMessageIsWrittenWhole) {
  std::string msg;
  for (int i = 0; i < 30000; ++i) msg += "a\x1b";
  Exit e = runChild([&] { fatal_at("a.cc", 3, msg); });
  std::string want = "a.cc:3: ";
  for (int i = 0; i < 30000; ++i) want += "a\\x1b";
  EXPECT_EQ(e.err, want + "\n");
  EXPECT_EQ(e.status, 1);
}

TEST(Fatal, MacroNamesTheReportingStatement) {
  const int line = __LINE__ + 1;
  Exit e = runChild([] { FATAL("stop"); });
  EXPECT_EQ(e.err, "diag_test.cc:" + std::to_string(line) + ": stop\n");
  EXPECT_EQ(e.status, 1);
}

}  // namespace

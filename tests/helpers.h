// What the tests share: whole files read and written, temporary directories,
// diagnostics without their "file:line: " prefix and, for the tests of the
// built binary, running it. Every run of the binary writes its dump where
// STUBSMITH_AST names, a path of the run's own unless a test chooses one, so
// that the tests can run side by side; the tests of the shared /tmp/ast run
// in a /tmp of their own (inPrivateTmp).
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace helpers {

namespace fs = std::filesystem;

/// The whole content of a file; nullopt when it cannot be opened.
inline std::optional<std::string> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

/// Every diagnostic line without its "file:line: " prefix.
inline std::string stripPrefixes(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find('\n', i);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(i, end - i);
    size_t colon = line.find(':');
    if (colon != std::string::npos && line.find('\n') > colon) {
      size_t j = colon + 1;
      while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
      if (j > colon + 1 && line.compare(j, 2, ": ") == 0) line.erase(0, j + 2);
    }
    out += line;
    i = end;
  }
  return out;
}

inline void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size())) {
    s.replace(i, from.size(), to);
  }
}

/// Binds a Unix-domain socket at p, which leaves a socket file there; false
/// (and the reason on standard error) when it cannot.
inline bool bindSocket(const fs::path& p) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  p.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
  bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (!bound) perror("bind");
  if (fd >= 0) close(fd);
  return bound;
}

/// What stands at p: "nothing", or its kind and owner ("own" where it is
/// the user running the test, else "uid N"), then a link's target, a
/// directory's entries, or a file's link count, mode and content.
inline std::string describe(const fs::path& p) {
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return "nothing";
  const std::string owner = st.st_uid == geteuid() ? " own" : " uid " + std::to_string(st.st_uid);
  if (S_ISFIFO(st.st_mode)) return "fifo" + owner;
  if (S_ISSOCK(st.st_mode)) return "socket" + owner;
  if (S_ISLNK(st.st_mode)) return "link" + owner + " to " + fs::read_symlink(p).string();
  if (S_ISDIR(st.st_mode)) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(p)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string s = "directory" + owner + (names.empty() ? "" : " holding");
    for (const std::string& n : names) s += " " + n;
    return s;
  }
  if (!S_ISREG(st.st_mode)) return "special" + owner;
  char mode[8];
  snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
  return "file" + owner + ", " + std::to_string(st.st_nlink) + " link(s), mode " + mode + ": " +
         slurp(p).value_or("?");
}

/// What stands under dir, one line per entry (describe), in name order.
inline std::string describeTree(const fs::path& dir) {
  std::vector<std::string> lines;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    lines.push_back(e.path().lexically_relative(dir).string() + ": " + describe(e.path()));
  }
  std::sort(lines.begin(), lines.end());
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

/// A project whose interface has the given number of methods, in
/// dir/api/server.go, and no implementation in dir/impl: its stubs take
/// about 100 bytes a method, its dump about 5 KB.
inline void writeLargeProject(const fs::path& dir, int methods = 2000) {
  fs::create_directories(dir / "api");
  fs::create_directories(dir / "impl");
  std::string api = "package protocol\n\ntype Server interface {\n";
  for (int i = 0; i < methods; ++i) {
    std::string n = std::to_string(1000 + i);
    api += "\tMethod" + n + "(ctx int, p *LongParameterTypeName" + n + ") (*Result" + n + ", error)\n";
  }
  spit(dir / "api/server.go", api + "}\n");
  spit(dir / "impl/server.go", "package lspimpl\n");
}

/// A fresh directory, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/stubsmith-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

#ifdef STUBSMITH_BIN  // the binary tests only

inline const fs::path kProjects = fs::path(TESTDATA_DIR) / "projects";

/// A fresh copy of a fixture project's in/ at dir.
inline void copyProject(const std::string& name, const fs::path& dir) {
  fs::remove_all(dir);
  fs::copy(kProjects / name / "in", dir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

/// A file of a fixture project's want/, or "<none>".
inline std::string want(const std::string& name, const std::string& file) {
  return slurp(kProjects / name / "want" / file).value_or("<none>");
}

struct RunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

/// Starts the binary in cwd with STUBSMITH_AST set to ast (an empty path
/// leaves the dump at /tmp/ast), standard input from /dev/null, standard
/// error on err and standard output on out (-1: /dev/null), SIGPIPE at its
/// default and no other descriptor of the test's; then the standard
/// descriptors in closed are closed and limit, when given, is run; then
/// binary (by default the one built) is executed. A run that blocks is
/// killed after 30 s. Returns its pid.
inline pid_t startStubsmith(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& ast,
                            int err, const std::function<void()>& limit = nullptr, int out = -1,
                            const std::string& arg0 = "stubsmith", std::initializer_list<int> closed = {},
                            const fs::path& binary = STUBSMITH_BIN) {
  std::vector<char*> argv{const_cast<char*>(arg0.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    setenv("STUBSMITH_AST", ast.c_str(), 1);
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(null, 0);
    dup2(out < 0 ? null : out, 1);
    dup2(err < 0 ? null : err, 2);
    for (int fd = 3; fd < 64; ++fd) close(fd);
    for (int fd : closed) close(fd);
    if (limit) limit();
    alarm(30);  // survives exec
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

/// Waits for the run pid to end; its wait status as waitpid gives it.
inline int waitStubsmith(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  return st;
}

/// A wait status as one number: the exit status, or 128 and the number of
/// the signal that ended the run.
inline int exitStatus(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st); }

/// Runs the binary as startStubsmith does, in cwd with the given argument
/// zero and the descriptors in closed closed; standard output and standard
/// error are collected.
/// STUBSMITH_AST is set to ast, or without one to a path that is gone after
/// the run (an empty ast leaves the dump at /tmp/ast).
inline RunResult runStubsmith(const std::vector<std::string>& args, const fs::path& cwd,
                              const std::string& arg0 = "stubsmith",
                              std::initializer_list<int> closed = {},
                              const std::optional<fs::path>& ast = std::nullopt) {
  TempDir io;
  const fs::path outp = io.path() / "stdout", errp = io.path() / "stderr";
  int o = open(outp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int e = open(errp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  RunResult r;  // status -1 where the output cannot be collected
  if (o >= 0 && e >= 0) {
    pid_t pid = startStubsmith(args, cwd, ast ? *ast : io.path() / "ast", e, nullptr, o, arg0, closed);
    r.status = exitStatus(waitStubsmith(pid));
  }
  if (o >= 0) close(o);
  if (e >= 0) close(e);
  r.out = slurp(outp).value_or("");
  r.err = slurp(errp).value_or("");
  return r;
}

inline bool haveGo() { return std::system("command -v go >/dev/null 2>&1") == 0; }

/// Runs `go build ./...` and `go vet ./...` in dir with GOTOOLCHAIN=local
/// and the settings (NAME=VALUE words) in their environment, the build
/// cache in cache where neither GOCACHE nor HOME says where; their output
/// when one fails, else empty.
inline std::string goCheck(const fs::path& dir, const fs::path& cache, const std::string& settings = "") {
  std::string env = "cd '" + dir.string() + "' && " + settings + (settings.empty() ? "" : " ") + "GOTOOLCHAIN=local ";
  if (std::getenv("GOCACHE") == nullptr && std::getenv("HOME") == nullptr) env += "GOCACHE='" + cache.string() + "' ";
  std::string out;
  for (const char* cmd : {"go build ./... 2>&1", "go vet ./... 2>&1"}) {
    FILE* p = popen((env + cmd).c_str(), "r");
    if (p == nullptr) return "popen failed";
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (pclose(p) != 0) return out.empty() ? std::string(cmd) + " failed" : out;
  }
  return "";
}

/// The dump path of a run with an empty STUBSMITH_AST: shared by every user
/// of the machine, touched inside inPrivateTmp only.
inline const char* kAst = "/tmp/ast";
inline const char* kStale = "left by an earlier run\n";

inline constexpr int kNoNamespace = 77;

/// Runs fn in a child process inside a private mount namespace with an empty
/// tmpfs on /tmp, and returns the text fn returned; nullopt when no such
/// namespace can be made (not root, no mount rights).
inline std::optional<std::string> inPrivateTmp(const std::function<std::string()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      _exit(kNoNamespace);
    }
    int old_tmp = open("/tmp", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (old_tmp < 0 || mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) _exit(kNoNamespace);
    // The checkout and its build may themselves live under /tmp: bind their
    // top directory from the old /tmp into the new one.
    for (const fs::path& p : {fs::path(TESTDATA_DIR), fs::path(STUBSMITH_BIN)}) {
      fs::path rel = p.lexically_relative("/tmp");
      if (rel.empty() || *rel.begin() == "..") continue;
      std::string top = rel.begin()->string();
      std::string from = "/proc/self/fd/" + std::to_string(old_tmp) + "/" + top;
      std::string to = "/tmp/" + top;
      mkdir(to.c_str(), 0755);
      if (mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) _exit(1);
    }
    std::string text = fn();
    for (size_t done = 0; done < text.size();) {
      ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) _exit(1);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFEXITED(st) && WEXITSTATUS(st) == kNoNamespace) return std::nullopt;
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return "child failed with status " + std::to_string(st);
  return text;
}

#define SKIP_WITHOUT_NAMESPACE(result) \
  if (!(result)) GTEST_SKIP() << "no private mount namespace here"

#endif  // STUBSMITH_BIN

}  // namespace helpers

// A whole run of stubsmith against the floor under it: the time to replace
// /tmp/ast with as many bytes as the run's dump holds, in one write.
//
//     run_bench PROJECT [--runs N] [--program PATH] [--floor-script PATH]
//
// PROJECT is laid out as mkproject.py makes it (api/server.go, impl/); the
// run is the benchmark command line, writing PROJECT/impl/zz_stubs.go. After
// one warm-up run (which also gives the dump's size), runs of the program
// (fork, exec, wait: a cold process) alternate with floor runs, so that both
// see the same load. The floor opens /tmp/ast with truncation, writes the
// bytes from a buffer touched beforehand and closes it, timed in-process.
// Prints the medians, their ratio and the run's peak resident memory (from
// three runs made first, before the floor's buffer exists). With
// --floor-script PATH (../shared/bench/write_floor.py), each round also runs
// that script with its defaults (eleven writes, of which it prints the
// median: its first write also faults in its buffer's pages), and the median
// of those medians and its ratio are printed too.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kAst = "/tmp/ast";

double now_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// Runs the program once; returns its wall time in ms and sets *peak_kb.
double run_program(const std::vector<std::string>& args, long* peak_kb) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  double t = now_ms();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status;
  rusage ru;
  if (wait4(pid, &status, 0, &ru) != pid) {
    std::perror("wait4");
    std::exit(1);
  }
  double ms = now_ms() - t;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "run_bench: %s failed (status %d)\n", argv[0], status);
    std::exit(1);
  }
  *peak_kb = ru.ru_maxrss;
  return ms;
}

/// What write_floor.py measures: open with truncation, one write, close.
double write_floor(const std::vector<char>& data) {
  double t = now_ms();
  int fd = open(kAst, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(kAst);
    std::exit(1);
  }
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = write(fd, data.data() + off, data.size() - off);
    if (n <= 0) {
      std::perror(kAst);
      std::exit(1);
    }
    off += static_cast<size_t>(n);
  }
  close(fd);
  return now_ms() - t;
}

/// The median that write_floor.py prints for bytes bytes, in ms.
double script_floor(const std::string& script, long long bytes) {
  std::string size = std::to_string(bytes);
  std::vector<std::string> args = {"python3", script, kAst, size};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid;
  int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  size_t m = text.find("median ");
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || m == std::string::npos) {
    std::fprintf(stderr, "run_bench: %s gave no median\n", script.c_str());
    std::exit(1);
  }
  return std::atof(text.c_str() + m + 7);
}

int usage() {
  std::fprintf(stderr, "usage: run_bench PROJECT [--runs N] [--program PATH] [--floor-script PATH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string project, program = STUBSMITH_BIN, script;
  int runs = 11;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (a == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (a == "--floor-script" && i + 1 < argc) {
      script = argv[++i];
    } else if (!a.empty() && a[0] != '-' && project.empty()) {
      project = a;
    } else {
      return usage();
    }
  }
  if (project.empty() || runs < 1) return usage();
  if (!script.empty() && access(script.c_str(), R_OK) != 0) {
    std::perror(script.c_str());
    return 1;
  }

  // The benchmark overwrites /tmp/ast: only a file of our own, or none.
  struct stat st;
  if (lstat(kAst, &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != geteuid())) {
    std::fprintf(stderr, "run_bench: %s is not a regular file of this user\n", kAst);
    return 1;
  }

  std::vector<std::string> args = {program, "-t", "Server", "-d", project + "/api/server.go",
                                   "-u", project + "/impl", "-o", project + "/impl/zz_stubs.go"};
  // The peak of a spawned child counts the parent's memory at the exec as
  // well: measure it while this process is still small.
  long peak_kb = 0, kb;
  for (int i = 0; i < 3; ++i) {
    run_program(args, &kb);  // also warms the page cache
    peak_kb = std::max(peak_kb, kb);
  }
  if (stat(kAst, &st) != 0) {
    std::perror(kAst);
    return 1;
  }
  std::vector<char> zeros(static_cast<size_t>(st.st_size));
  std::memset(zeros.data(), 0, zeros.size());
  write_floor(zeros);

  std::vector<double> run_ms, floor_ms, script_ms;
  for (int i = 0; i < runs; ++i) {
    run_ms.push_back(run_program(args, &kb));
    floor_ms.push_back(write_floor(zeros));
    if (!script.empty()) script_ms.push_back(script_floor(script, static_cast<long long>(zeros.size())));
  }
  // Leave the program's dump behind, not the floor's zeros.
  run_program(args, &kb);

  double run = median(run_ms), floor = median(floor_ms);
  std::printf("project %s: dump %lld bytes, %d runs each\n", project.c_str(),
              static_cast<long long>(st.st_size), runs);
  std::printf("run   median %7.1f ms (min %.1f)\n", run, *std::min_element(run_ms.begin(), run_ms.end()));
  std::printf("floor median %7.1f ms (min %.1f)\n", floor,
              *std::min_element(floor_ms.begin(), floor_ms.end()));
  if (!script.empty()) {
    std::printf("write_floor.py median %7.1f ms (min %.1f), ratio %.2f\n", median(script_ms),
                *std::min_element(script_ms.begin(), script_ms.end()), run / median(script_ms));
  }
  std::printf("ratio %.2f, peak memory %.1f MB\n", run / floor, peak_kb / 1024.0);
  return 0;
}

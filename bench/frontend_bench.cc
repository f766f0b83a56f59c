// Throughput of the Go front end on the large declaring file of the
// synthetic benchmark project: parsing (with and without identifier
// resolution) and the syntax-tree dump.
//
// The file is FRONTEND_BENCH_FILE, or the largest .go file under
// /tmp/benchproj, which is made when missing with bench/project.py. Parse
// rates count source bytes; the dump rate counts dump bytes.
#include <benchmark/benchmark.h>

#if __has_include("gosyntax/parser.h")

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gosyntax/arena.h"
#include "gosyntax/dump.h"
#include "gosyntax/errors.h"
#include "gosyntax/parser.h"
#include "gosyntax/position.h"
#include "gosyntax/source.h"
#include "gosyntax/stack.h"

namespace {

using namespace gosyntax;

// The chosen file's path and its whole contents, read once and shared by every benchmark in this
// file.
struct Input {
  std::string path;
  std::string src;
};

std::string find_file() {
  if (const char* p = std::getenv("FRONTEND_BENCH_FILE")) return p;
  const char* dir = "/tmp/benchproj";
  if (!std::filesystem::exists(dir)) {
    const std::filesystem::path repo = std::filesystem::path(__FILE__).parent_path().parent_path();
    const std::string script = (repo / "bench/project.py").string();
    std::string cmd = "python3 '" + script + "' " + dir + " >/dev/null";
    if (std::system(cmd.c_str()) != 0) return "";
  }
  std::string best;
  uintmax_t best_size = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".go") continue;
    if (e.file_size() > best_size) {
      best_size = e.file_size();
      best = e.path().string();
    }
  }
  return best;
}

// The function-local static finds and reads the file on first use only. A failure ends the whole
// benchmark process with status 1 instead of skipping one benchmark.
const Input& input() {
  static Input in = [] {
    Input i;
    i.path = find_file();
    std::string err;
    if (i.path.empty() || !read_file(i.path, &i.src, &err)) {
      std::fprintf(stderr, "frontend_bench: no input file (%s)\n", err.c_str());
      std::exit(1);
    }
    return i;
  }();
  return in;
}

// Each round parses into a fresh file set, arena and error list, so nothing carries between
// rounds. The large-stack call sits inside the loop, so its setup is timed with every parse. Any
// reported error counts as a failure.
void parse_bench(benchmark::State& state, unsigned mode) {
  const Input& in = input();
  for (auto _ : state) {
    run_with_large_stack([&] {
      FileSet fset;
      Arena arena;
      ErrorList errors;
      File* f = parse_file(fset, in.path, in.src, mode, arena, errors);
      if (f == nullptr || !errors.empty()) state.SkipWithError("parse failed");
      benchmark::DoNotOptimize(f);
    });
  }
  // Rate is source bytes per round: for example, 10 rounds of a 4 MB file count 40 MB.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.src.size()));
}

void BM_Parse(benchmark::State& state) { parse_bench(state, 0); }
// The mode flag makes the parser skip identifier resolution.
void BM_ParseWithoutResolution(benchmark::State& state) { parse_bench(state, SkipObjectResolution); }

void BM_Dump(benchmark::State& state) {
  const Input& in = input();
  std::string out = "/tmp/frontend_bench.dump";
  // One scratch file serves all rounds and is removed after the loop.
  int fd = ::open(out.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  off_t size = 0;
  for (auto _ : state) {
    // A tree is dumped once: each round dumps a fresh one.
    state.PauseTiming();
    auto fset = std::make_unique<FileSet>();
    auto arena = std::make_unique<Arena>();
    ErrorList errors;
    File* f = nullptr;
    run_with_large_stack([&] { f = parse_file(*fset, in.path, in.src, 0, *arena, errors); });
    if (f == nullptr) state.SkipWithError("parse failed");
    // Emptying and rewinding outside the timed part makes each dump start at offset 0, so its end
    // offset is that dump's size alone.
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) state.SkipWithError("truncate failed");
    state.ResumeTiming();
    run_with_large_stack([&] {
      if (dump_tree(fd, *fset, f) != 0) state.SkipWithError("dump failed");
    });
    // The offset after the dump is its byte count; the last round's value stands for every
    // iteration below.
    size = lseek(fd, 0, SEEK_CUR);
  }
  ::close(fd);
  ::unlink(out.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  // Both counters are in millions of bytes, so the dump's size can be compared with the source's.
  state.counters["dump_MB"] = static_cast<double>(size) / 1e6;
  state.counters["source_MB"] = static_cast<double>(in.src.size()) / 1e6;
}

// Each benchmark runs for at least two seconds of measured time.
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ParseWithoutResolution)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

#endif

// Judging a file by a //go:build line of 100,000 operands, and by one
// nested 100,000 parentheses deep: neither is limited, and both take time
// in proportion to the line. Real time: the work runs on another thread.
#include <benchmark/benchmark.h>

#include <string>

#include "gobuild/buildtags.h"
#include "gosyntax/stack.h"

namespace {

using namespace gobuild;
using gosyntax::run_with_large_stack;

constexpr int kOperands = 100000;

/// A file whose //go:build line is expr.
std::string file(const std::string& expr) { return "//go:build " + expr + "\n\npackage p\n"; }

void judge(benchmark::State& state, const std::string& text, bool want) {
  const BuildContext ctx = build_context("linux", "amd64", nullptr, nullptr);
  // The program judges files on its large stack; deep nesting needs it.
  // The loop runs there, so that the thread's start is not counted.
  run_with_large_stack([&] {
    for (auto _ : state) {
      if (compiled_source(ctx, "x.go", text) != want) state.SkipWithError("wrong result");
    }
  });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_BuildLineOperands(benchmark::State& state) {
  std::string expr;
  for (int i = 0; i < kOperands - 1; ++i) expr += "tag" + std::to_string(i) + " || ";
  judge(state, file(expr + "ignore"), false);
}

void BM_BuildLineNested(benchmark::State& state) {
  judge(state, file(std::string(kOperands, '(') + "ignore" + std::string(kOperands, ')')), false);
}

void BM_BuildLineNegationsNested(benchmark::State& state) {
  std::string expr;
  for (int i = 0; i < kOperands; ++i) expr += "!(";
  judge(state, file(expr + "ignore" + std::string(kOperands, ')')), false);
}

BENCHMARK(BM_BuildLineOperands)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildLineNested)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildLineNegationsNested)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

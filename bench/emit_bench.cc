// Throughput of the stub file's last two steps on many methods: building
// the stub text from the records, and bringing that text into canonical
// layout. Rates count the bytes produced / formatted.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "emitter/output.h"
#include "gosyntax/printer.h"
#include "registry.h"

namespace {

using namespace gosyntax;

/// A root over n records of the usual shapes: two in three with an
/// implementation, the others not-implemented stubs.
par records(int n) {
  static std::vector<Function*> made;
  made.clear();
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    Function* r = newFunction();
    r->Name = "TextDocumentMethod" + k;
    r->Internal = "textDocumentMethod" + k;
    r->Results = {"*protocol.Result" + k, "error"};
    r->Result = "(*protocol.Result" + k + ", error)";
    if (i % 3) {
      r->Found = "impl/x.go";
      r->Param = "ctx context.Context, params *protocol.Params" + k;
      r->Invoke = "ctx, params";
    } else {
      r->Param = " context.Context,  *protocol.Params" + k;
      r->Invoke = ", ";
    }
    made.push_back(r);
  }
  return par{"Server", &made, "example.com/langserver/internal/lsp/protocol"};
}

void BM_Expand(benchmark::State& state) {
  par root = records(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) bytes += expand(root).size();
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Format(benchmark::State& state) {
  par root = records(static_cast<int>(state.range(0)));
  std::string clean = expand(root), err;
  remove_continuations(&clean);
  for (auto _ : state) {
    std::string out;
    if (!format_source(clean, &out, &err)) state.SkipWithError(err.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(clean.size() * state.iterations()));
}

BENCHMARK(BM_Expand)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Format)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

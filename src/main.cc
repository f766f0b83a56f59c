// stubsmith: writes the exported stubs of a Go interface for package lspimpl.
#include "diag.h"
#include "dump_task.h"
#include "flags.h"
#include "gosyntax/stack.h"
#include "phases.h"

int main(int argc, char** argv) {
  init();
  readCommandLine(argc, argv);
  if (typ.empty() || def.empty() || use.empty() || out.empty()) {
    writeStderr(flagSummary());
    return 0;
  }
  // The parser, the walk and the dump recurse once per nesting level of the
  // declaring file, which may be very deep.
  gosyntax::run_with_large_stack([] {
    doTypes();
    doUses();
    awaitDump();  // the generated file is written after the dump, as always
    output();
  });
  return 0;
}

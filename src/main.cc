// stubsmith: writes the exported stubs of a Go interface for package lspimpl.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include "diag.h"
#include "flags.h"
#include "phases.h"

namespace {

void runPhases() {
  doTypes();
  doUses();
  output();
}

void* runPhasesThread(void*) {
  runPhases();
  return nullptr;
}

// The parser, the walk and the dump recurse once per nesting level of the
// declaring file, which may be very deep, so the phases run on a thread with
// a 4 GiB stack. The region is reserved without committing memory: pages are
// only backed once touched.
void runOnLargeStack() {
  constexpr size_t kStackSize = size_t{4} << 30;
  void* stack = ::mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) FATAL("cannot reserve the stack of the run");
  // The lowest page stays inaccessible, so running off the end faults
  // instead of writing over a neighbouring mapping.
  ::mprotect(stack, static_cast<size_t>(::sysconf(_SC_PAGESIZE)), PROT_NONE);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack, kStackSize);
  pthread_t thread;
  if (pthread_create(&thread, &attr, runPhasesThread, nullptr) != 0)
    FATAL("cannot start the thread of the run");
  pthread_join(thread, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  init();
  readCommandLine(argc, argv);
  if (typ.empty() || def.empty() || use.empty() || out.empty()) {
    writeStderr(flagSummary());
    return 0;
  }
  runOnLargeStack();
  return 0;
}

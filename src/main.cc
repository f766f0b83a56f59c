// stubsmith: writes the exported stubs of a Go interface for the package
// that implements it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>

#include "diag.h"
#include "flags.h"
#include "gosyntax/stack.h"
#include "phases.h"

namespace {

/// Puts /dev/null on each closed standard descriptor. Otherwise the next file
/// the run opens would take that number, and a diagnostic written to
/// standard error would land in /tmp/ast or in the generated file.
void open_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free number, which is fd.
    if (open("/dev/null", O_RDWR) != fd) _exit(1);
  }
}

[[noreturn]] void out_of_memory() { FATAL("out of memory"); }

}  // namespace

#ifdef STUBSMITH_STATIC
// Linked statically, the program cannot load shared objects. ICU's dlopen
// is for its plugins, which the program does not use.
extern "C" void* __wrap_dlopen(const char*, int) { return nullptr; }
#endif

int main(int argc, char** argv) {
  open_standard_descriptors();
  // Past a file size limit (ulimit -f) a write fails with "file too large"
  // and the previous output is put back, instead of the process being killed
  // half-way through the write.
  signal(SIGXFSZ, SIG_IGN);
  // A standard stream whose reader has gone makes the write fail, and the
  // run ends with its own status, instead of the process being killed.
  signal(SIGPIPE, SIG_IGN);
  std::set_new_handler(out_of_memory);
  init();
  readCommandLine(argc, argv);
  if (typ.empty() || def.empty() || use.empty() || out.empty()) {
    writeStderr(flagSummary());
    return 2;  // a generate step that forgot a flag must fail
  }
  // The parser, the resolver, the dump and the walk recurse once per nesting
  // level of a source file, which may be very deep. Past what the stack
  // holds, the run stops as when memory runs out.
  gosyntax::run_with_large_stack(
      [] {
        try {
          doTypes();
          doUses();
          output();
        } catch (const std::bad_alloc&) {  // the arena's own allocations
          out_of_memory();
        }
      },
      out_of_memory);
  return 0;
}

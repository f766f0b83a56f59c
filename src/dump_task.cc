/*
 * Keeps one large-stack task for the syntax-tree dump. startDump registers awaitDump through
 * set_fatal_wait before starting write, and an allocation failure inside write stops the run.
 */
#include "dump_task.h"

#include <new>
#include <utility>

#include "diag.h"
#include "gosyntax/stack.h"

namespace {
gosyntax::LargeStackTask dumping;
}  // namespace

void startDump(std::function<void()> write) {
  set_fatal_wait(awaitDump);
  dumping.start([write = std::move(write)] {
    try {
      write();
    } catch (const std::bad_alloc&) {  // the arena's own allocations
      FATAL("out of memory");
    }
  });
}

void awaitDump() { dumping.join(); }

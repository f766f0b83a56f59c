#include "dump_task.h"

#include <utility>

#include "diag.h"
#include "gosyntax/stack.h"

namespace {
gosyntax::LargeStackTask dumping;
}  // namespace

void startDump(std::function<void()> write) {
  set_fatal_wait(awaitDump);
  dumping.start(std::move(write));
}

void awaitDump() { dumping.join(); }

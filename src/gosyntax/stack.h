// Running deep recursions on a very large stack.
#pragma once

#include <functional>

namespace gosyntax {

/// Runs fn on a thread whose stack is large enough for the deepest tree the
/// parser accepts (up to 4 GiB reserved, less under a limit of the address
/// space; pages are committed only when touched), and waits for it. Where
/// no such thread can be had, fn runs on the calling thread's own stack.
///
/// Should fn overflow the stack it runs on, on_overflow (when given) is
/// called instead of the process dying of SIGSEGV. It runs in a signal
/// handler, on a small stack of its own, with fn's work abandoned mid-way:
/// it must only write a message and end the process (_exit).
void run_with_large_stack(const std::function<void()>& fn, void (*on_overflow)() = nullptr);

}  // namespace gosyntax

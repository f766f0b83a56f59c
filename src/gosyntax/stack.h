// Running deep recursions on a thread with a very large stack.
#pragma once

#include <functional>

namespace gosyntax {

/// Runs fn on a thread whose stack is large enough for the deepest tree the
/// parser accepts (4 GiB reserved; pages are committed only when touched), and
/// waits for it.
void run_with_large_stack(const std::function<void()>& fn);

}  // namespace gosyntax

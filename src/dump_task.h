// The syntax-tree dump, written beside the steps that do not depend on it.
#pragma once

#include <functional>

/// Starts write on a thread of its own (with a large stack: the dump
/// recurses per nesting level). From then on a diagnostic waits for it, so
/// that a run stopping at any later point leaves the complete dump.
void startDump(std::function<void()> write);

/// Waits until the dump is complete (at once when none is being written).
/// Whatever reads a file that may be /tmp/ast itself, or writes another
/// file, comes after it, as in a run made one step at a time.
void awaitDump();

// The file that receives the syntax-tree dump: its path, the checks that keep
// the run from writing where it does not belong, its lock, and the writing.
#pragma once

#include <sys/stat.h>

#include <string>

#include "gosyntax/ast.h"
#include "gosyntax/position.h"

/// The dump's path: $STUBSMITH_AST when set and not empty, else /tmp/ast.
std::string dumpPath();

/// Why the file described by st may not receive the dump ("too many levels
/// of symbolic links", "is a directory", "not a regular file", "owned by
/// another user", "has more than one link"), or empty when it may. Only a
/// regular file of the effective user that no other name reaches qualifies:
/// the default path is shared by every user of the machine.
std::string dumpRefusal(const struct stat& st);

/// Opens path for the dump: the path is checked before the open and the
/// opened file again, so that nothing can be swapped in between; no link is
/// followed, a FIFO or device does not block the open, an absent file is
/// created. Nothing at the path changes before every check has passed. The
/// file is then locked exclusively (a concurrent run waits here until the
/// dump of the one before it is complete) and made readable by its owner
/// alone (mode 0600). Returns the descriptor, or -1 with *err set to
/// "open <path>: <reason>".
int openDumpFile(const std::string& path, std::string* err);

/// Writes the dump of root to fd (opened and locked by openDumpFile) from
/// its start, cuts the file where the dump ends, and releases the lock.
/// Returns 0, or the errno of the first write that failed; the file is then
/// emptied, so that no cut dump passes for a whole one.
int writeDumpFile(int fd, const gosyntax::FileSet& fset, const gosyntax::Node* root);

/// openDumpFile on dumpPath(), stopping the run on failure.
int openDump();

/// writeDumpFile, stopping the run with "write <path>: <reason>" on failure.
void writeDump(int fd, const gosyntax::FileSet& fset, const gosyntax::Node* root);

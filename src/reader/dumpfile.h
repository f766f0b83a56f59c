// The file that receives the syntax-tree dump: its path, the checks that keep
// the run from writing where it does not belong, its lock, and the writing.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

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

/// Whether path names a Go source or module file: its base name (trailing
/// slashes aside) ends in ".go" or is go.mod, go.sum, go.work or go.work.sum.
bool goFileName(std::string_view path);

/// Opens path for the dump. A path that names a Go source or module file
/// is refused before anything is opened. Otherwise the path is checked
/// before the open and the opened file again, so that nothing can be
/// swapped in between; no link is followed, a FIFO or device does not block
/// the open, an absent file is created. Nothing at the path changes before
/// every check has passed. The file is then locked exclusively (a
/// concurrent run waits here until the dump of the one before it is
/// complete), made readable by its owner alone (mode 0600) and emptied.
/// Returns the descriptor, or -1 with *err set to "<op> <path>: <reason>",
/// op being the step that failed: open, stat, lock, chmod or truncate.
int openDumpFile(const std::string& path, std::string* err);

/// Writes the dump of root to fd (opened, locked and emptied by
/// openDumpFile) and releases the lock. Returns 0, or the errno of the first
/// write that failed; the file is then emptied, so that no cut dump passes
/// for a whole one.
int writeDumpFile(int fd, const gosyntax::FileSet& fset, const gosyntax::Node* root);

/// openDumpFile on dumpPath(), stopping the run on failure.
int openDump();

/// writeDumpFile, stopping the run with "write <path>: <reason>" on failure.
void writeDump(int fd, const gosyntax::FileSet& fset, const gosyntax::Node* root);

// The line-numbered text dump of a syntax tree: every record with its
// non-absent fields, lists and the objects map, positions resolved through a
// FileSet, and a back-reference "(obj @ N)" for a record met a second time.
#pragma once

#include "gosyntax/ast.h"
#include "gosyntax/position.h"

namespace gosyntax {

/// Writes the dump of root (followed by a line feed) to fd through one
/// buffer; the first failing write ends the dump. Returns 0, or the errno of
/// that write. Recursive with small frames: very deep trees need the large
/// stack the parser runs on.
///
/// Back-references cover every record that parsing and resolution can make
/// reachable twice (objects, declarations, imports, comment groups, the
/// file's unresolved identifiers, range operands); a hand-built tree that
/// shares other records gets them printed in full each time.
///
/// The dump marks the records it meets. It clears the marks when done, so
/// that the tree can be dumped again; Marks::Leave, for a tree that will
/// not be, spares keeping a list of them.
enum class Marks { Clear, Leave };
int dump_tree(int fd, const FileSet& fset, const Node* root, Marks marks = Marks::Clear);

}  // namespace gosyntax

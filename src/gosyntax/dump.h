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
/// Every record printed is marked with its line, and the marks stay: a tree
/// is dumped once (a second dump of it would print back-references to the
/// first).
int dump_tree(int fd, const FileSet& fset, const Node* root);

}  // namespace gosyntax

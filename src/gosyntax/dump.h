// The line-numbered text dump of a syntax tree: every record with its
// non-absent fields, lists and the objects map, positions resolved through a
// FileSet, and a back-reference "(obj @ N)" for a record met a second time.
#pragma once

#include "gosyntax/ast.h"
#include "gosyntax/position.h"

namespace gosyntax {

/// Writes the dump of root (followed by a line feed) to fd. Output streams
/// through a fixed buffer; the first failing write ends the dump silently.
/// Returns 0, or the errno of that write. Recursive with small frames: very
/// deep trees need the large stack the parser runs on.
///
/// Back-references cover every record that parsing and resolution can make
/// reachable twice (objects, declarations, imports, comment groups, the
/// file's unresolved identifiers, range operands); a hand-built tree that
/// shares other records gets them printed in full each time.
int dump_tree(int fd, const FileSet& fset, const Node* root);

}  // namespace gosyntax

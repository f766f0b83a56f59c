// The line-numbered text dump of a syntax tree: every record with its
// non-absent fields, lists and the objects map, positions resolved through a
// FileSet, and a back-reference "(obj @ N)" for a record met a second time.
#pragma once

#include <cstdint>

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
///
/// A large dump is written by two threads, cut into pieces between the
/// elements of the file's lists; the bytes are the same as when written in
/// one piece.
///
/// The dump marks the records it meets. It clears the marks when done, so
/// that the tree can be dumped again; Marks::Leave, for a tree that will
/// not be, spares that pass over the tree.
enum class Marks { Clear, Leave };
int dump_tree(int fd, const FileSet& fset, const Node* root, Marks marks = Marks::Clear);

/// As dump_tree, always in pieces (when root is a file) of about piece_lines
/// lines each: for tests of the cutting.
int dump_tree_in_pieces(int fd, const FileSet& fset, const Node* root, int64_t piece_lines);

}  // namespace gosyntax

// The parser: Go source text to syntax tree.
#pragma once

#include <cstddef>
#include <string_view>

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"
#include "gosyntax/errors.h"
#include "gosyntax/position.h"

namespace gosyntax {

enum ParseMode : unsigned {
  ParseComments = 1,
  AllErrors = 2,
  SkipObjectResolution = 4,
  /// The tree's texts are copies in the arena (one per distinct text), so
  /// that the source can be released once parsing is over.
  CopyTexts = 8,
};

/// Parses one Go file. Adds the file to fset under filename. All errors land
/// in errors, sorted on return. Returns the tree (maybe partial, null when
/// parsing stopped early). Unless SkipObjectResolution, resolves identifiers
/// of a tree that parsed. Deep nesting recurses deeply: call it on a thread
/// with a large stack (run_with_large_stack).
File* parse_file(FileSet& fset, std::string_view filename, std::string_view src, unsigned mode,
                 Arena& arena, ErrorList& errors);

/// Resolves a file that parse_file parsed with SkipObjectResolution, as
/// parse_file would have done it: a failure is added to errors (sorted
/// again) and yields null. Lets the caller release the source in between.
File* resolve_parsed(FileSet& fset, File* file, Arena& arena, ErrorList& errors);

}  // namespace gosyntax

// Identifier resolution over a parsed file, recorded the way Go's parser
// records it: the file scope with the package-level objects, each
// identifier's object, and the identifiers left unresolved.
#pragma once

#include "gosyntax/arena.h"
#include "gosyntax/ast.h"

namespace gosyntax {

/// Fills File::Scope_, File::Unresolved, Ident::Obj and the objects (kind,
/// name, declaration, data). Objects, the file scope and the declaration
/// synthesized for a range clause's variables are allocated in arena.
///
/// Returns false when scopes nest deeper than resolution allows; *error_pos
/// (if given) then receives the position of the scope that went too deep,
/// where the parser reports "exceeded max scope depth during object
/// resolution". The file is left partly resolved in that case.
///
/// Recursive with small frames: run it on the parser's large stack.
bool resolve_file(File* file, Arena& arena, Pos* error_pos = nullptr);

/// The text of the error of a failed resolve_file.
inline constexpr const char* kScopeDepthError = "exceeded max scope depth during object resolution";

}  // namespace gosyntax

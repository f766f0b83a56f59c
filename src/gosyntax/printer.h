// Canonical layout of Go source (as gofmt prints it) for the shapes a
// generated stub file is made of: the package clause, comments between
// declarations, import declarations, function declarations with receivers
// and type parameters, parameter and result lists of plain, qualified,
// instantiated, pointer, slice, array, map, channel, function and empty
// interface or struct types, and bodies of return and expression statements
// over calls, selectors and literals. Also the one-line form of any
// expression or type, as messages show it.
#pragma once

#include <string>
#include <string_view>

namespace gosyntax {

struct Node;

/// Parses src as one Go file (comments kept) and prints it in canonical
/// layout: tabs for indentation, blanks elsewhere, one line feed at the end.
/// On a syntax error sets *err to "line:col: msg", plus " (and N more
/// errors)" when there are more, and returns false; a construct outside the
/// shapes above is refused with a message rather than printed wrongly.
bool format_source(std::string_view src, std::string* out, std::string* err);

/// An expression or type on one line ("io.Closer", "map[K]V", "L[int]",
/// "~int | ~string", "func(a int) error"): binary operators between blanks,
/// struct and interface bodies as lists separated by "; " (tags left out),
/// function and composite literals as "(T literal)", parentheses as written.
std::string expr_string(const Node* e);

}  // namespace gosyntax

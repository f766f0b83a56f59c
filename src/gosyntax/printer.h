// Canonical layout of Go source (as gofmt prints it) for the shapes a
// generated stub file is made of: the package clause, comments between
// declarations, import declarations, function declarations with receivers
// and type parameters, parameter and result lists of plain, qualified,
// instantiated, pointer, slice, array, map, channel, function and empty
// interface or struct types, and bodies of return and expression statements
// over calls, selectors and literals.
#pragma once

#include <string>
#include <string_view>

namespace gosyntax {

/// Parses src as one Go file (comments kept) and prints it in canonical
/// layout: tabs for indentation, blanks elsewhere, one line feed at the end.
/// On a syntax error sets *err to "line:col: msg", plus " (and N more
/// errors)" when there are more, and returns false; a construct outside the
/// shapes above is refused with a message rather than printed wrongly.
bool format_source(std::string_view src, std::string* out, std::string* err);

}  // namespace gosyntax

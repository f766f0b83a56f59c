// Canonical layout of Go source (as gofmt prints it) for the shapes a
// generated stub file is made of: the package clause, comments between
// declarations, import declarations, function declarations with receivers
// and type parameters, parameter and result lists of every form of type
// (struct and interface types over several lines where gofmt puts them,
// aligned in columns; constant expressions in array lengths spaced by their
// depth), and bodies of return and expression statements over calls,
// selectors, literals and empty composite literals. Also the one-line form
// of any expression or type, as messages show it and as the generated file
// writes types.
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

/// How type_string writes names.
class NameWriter {
 public:
  virtual ~NameWriter() = default;
  /// Appends an identifier to out.
  virtual void ident(std::string& out, std::string_view name) = 0;
  /// Appends the qualifier of a qualified name Q.N as the text is to name
  /// its package.
  virtual void qualifier(std::string& out, std::string_view q) = 0;
  /// Called for a form that has no one-line text as a type (a slice
  /// expression, a literal, ...); must not return.
  [[noreturn]] virtual void unsupported(const Node* e) = 0;
};

/// A type on one line as the source writes it: the form of expr_string,
/// but with "struct{ a T `tag` }" and "interface{ M() }" (blanks inside the
/// braces, tags kept), and every identifier written by names.
std::string type_string(const Node* e, NameWriter& names);

}  // namespace gosyntax

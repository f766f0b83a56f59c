// The interface reader's pieces behind doTypes.
#pragma once

#include <string>
#include <string_view>

#include "gosyntax/ast.h"

/// The walk's visitor: at a TypeSpec named typ, makes one record
/// per method of its interface and declines the children; true otherwise.
bool inter(gosyntax::Node* node);

/// The rendered text of a parameter or result type: exported identifiers get
/// the prefix "protocol.", pointers, slices and arrays keep their prefix
/// ("[]" for both), any interface is "interface{}". Stops the run with
/// "Fatal <node type>" at any other form, met from the outside in.
std::string whatis(gosyntax::Node* type);

/// A method name with its first character lowered: an ASCII byte by the
/// ASCII rule, a multi-byte character by Unicode simple lower case.
std::string lowered(std::string_view name);

/// Orders types by Name in unsigned byte order; equal names keep their
/// declaration order.
void sortTypes();

/// A type expression in Go's canonical one-line form ("io.Closer",
/// "map[K]V", "func(a int) error"), as diagnostics show it.
std::string exprString(const gosyntax::Node* expr);

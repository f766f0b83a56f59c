// The interface reader's pieces behind doTypes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gosyntax/ast.h"
#include "registry.h"

/// The walk's visitor: at a TypeSpec named typ, makes one record
/// per method of its interface, sets typeMet and declines the children;
/// true otherwise.
bool inter(gosyntax::Node* node);

/// Offers inter every node of file that a walk of the whole tree would,
/// in the same order, where it could make a difference: every type
/// declaration. Without function literals, those are only among the
/// file's declarations and in its function bodies; only there is walked.
void walkTypes(gosyntax::File* file);

/// Whether the walk has met a declared type named typ (at any depth).
extern bool typeMet;

/// A method name with its first character lowered: an ASCII byte by the
/// ASCII rule, a multi-byte character by Unicode simple lower case.
std::string lowered(std::string_view name);

/// Orders types by Name in unsigned byte order; equal names keep their
/// declaration order.
void sortTypes();

/// Sets importPath and ownQualifier from the go.mod nearest to the declaring
/// file, searched from its directory upwards (the path made absolute and
/// cleaned, links not resolved; only a regular file counts): the module path
/// joined with the declaring directory's path inside the module (in the
/// module std, Go's own source tree, that path alone), and the
/// declaring file's package name. Without any go.mod: the built-in module
/// path's internal/lsp/protocol and "protocol". Stops the run on a go.mod
/// that cannot be read or has no module directive.
void findModule(std::string_view package);

/// The operand of the first line of a go.mod text that reads "module X"
/// after its "//" comment is cut (X bare or between double quotes, which are
/// dropped); empty when there is no such line.
std::string modulePath(std::string_view gomod);

/// Whether a module path may be written in an import: not empty, only ASCII
/// letters, digits and "-._~+/", no leading or trailing slash, and no empty,
/// "." or ".." element.
bool wellFormedModulePath(std::string_view path);

/// The working directory: $PWD when it is an absolute name of it (so a path
/// through a link stays as the user and the go command see it), else the
/// kernel's name. Stops the run when neither can be had.
std::string workingDirectory();

/// path made absolute against workingDirectory() and cleaned lexically
/// (links not resolved).
std::string absolutePath(const std::string& path);

// The import declaration of the generated file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registry.h"

/// The name an import path suggests for its package: its last element, or
/// the one before when the last is a major version ("v" and digits), with a
/// leading "go-" dropped and cut at the first character that cannot be in a
/// Go identifier.
std::string suggestedName(std::string_view path);

/// The import declaration for exactly the packages the stubs of the records
/// in stubs name (their qualifiers and ownPackage): for each
/// qualifier used, the declaring file's import that has it as its explicit
/// name or, without one, as the name its path suggests (an explicit name
/// is kept only where it differs from that); the declaring package when a
/// name was qualified with it. Standard-library paths (no dot in the first
/// element) first, then the others, each group sorted by path, a blank line
/// between. Empty when the stubs name no package; otherwise ends with an
/// empty line. Stops the run when the declaring file imports no package of
/// a qualifier's name.
std::string importDecl(const std::vector<Function*>& stubs);

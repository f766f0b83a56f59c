// The import declaration of the generated file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registry.h"

/// Settles how the generated file names every package its stubs (the
/// records in stubs, in their order) name, and writes those names into
/// their texts in place of the mentions of other packages' files. Then
/// returns the import declaration for exactly those packages; empty when there are none, else ending with an empty
/// line. Standard-library paths (no dot in the first element) first, then
/// the others, each group sorted by path, a blank line between; a name is
/// written where it differs from the one the path suggests.
///
/// The names: each qualifier of the declaring file keeps its name (its
/// import must exist: else the run stops), and so does the declaring
/// package. Every other path is named next, first those the declaring file
/// imports, then the rest, each group in byte order: the declaring file's
/// explicit name for it, else the qualifier of its first mention in the
/// stubs (in their order; parameters, then results, then the body), with
/// 2, 3, ... appended while another path has that name. The run stops at
/// the first path in byte order that other packages' files name and the
/// implementing package may not import (an internal package of another
/// tree).
std::string importDecl(const std::vector<Function*>& stubs);

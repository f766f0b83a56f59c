// Generation of the stub file: the template, its expansion and the write.
#pragma once

#include <string>

#include "registry.h"

/// The stub template, built under the name "foo".
extern const char* const tmpl;

/// Expands tmpl over root; stops the run when the engine fails.
std::string expand(const par& root);

/// Deletes every backslash that ends a line together with its line feed, in
/// one pass from left to right (pairs that the deletions bring together stay).
void remove_continuations(std::string* text);

// A record as doTypes and doUses leave it, for the emitter's tests.
#pragma once

#include <string>
#include <vector>

#include "registry.h"

namespace emitter_test {

using Texts = std::vector<std::string>;

/// Adds to types a record for the interface method name, implemented (as
/// the method with name's first letter lowered) in found when found is not
/// empty.
inline Function* record(const std::string& name, Texts paramtypes, Texts paramnames, Texts results,
                        const std::string& found = "") {
  Function* f = newFunction();
  f->Name = name;
  f->Internal = name;
  if (f->Internal[0] >= 'A' && f->Internal[0] <= 'Z') f->Internal[0] += 'a' - 'A';
  f->paramtypes = std::move(paramtypes);
  f->paramnames = std::move(paramnames);
  f->Results = std::move(results);
  f->Found = found;
  types.push_back(f);
  return f;
}

}  // namespace emitter_test

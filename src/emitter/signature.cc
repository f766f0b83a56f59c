#include "emitter/signature.h"

#include <string>

#include "diag.h"
#include "registry.h"

namespace {

/// An implementation with fewer parameter fields than the method (but at
/// least one) has no name for some positions; rather than guess, stop.
void check_names() {
  for (const Function* f : types) {
    if (f->paramnames.empty() || f->paramnames.size() >= f->paramtypes.size()) continue;
    std::string msg = f->Internal + " in " + f->Found + " declares " +
                      std::to_string(f->paramnames.size()) + " parameters, want " +
                      std::to_string(f->paramtypes.size());
    FATAL(msg);
  }
}

}  // namespace

void assemble() {
  check_names();
  for (Function* f : types) {
    if (f->paramnames.empty()) f->paramnames.assign(f->paramtypes.size(), std::string());
    for (size_t i = 0; i < f->paramtypes.size(); ++i) {
      const char* sep = i == 0 ? "" : ", ";
      f->Param += sep;
      f->Param += f->paramnames[i];
      f->Param += ' ';
      f->Param += f->paramtypes[i];
      f->Invoke += sep;
      f->Invoke += f->paramnames[i];
    }
    if (f->Results.size() > 1) f->Result = "(";
    for (size_t j = 0; j < f->Results.size(); ++j) {
      if (j) f->Result += ", ";
      f->Result += f->Results[j];
    }
    if (f->Results.size() > 1) f->Result += ")";
  }
}

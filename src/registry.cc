#include "registry.h"

#include <deque>

namespace {
// A deque never moves its elements when it grows.
std::deque<Function>& records() {
  static auto* owner = new std::deque<Function>;
  return *owner;
}
}  // namespace

std::vector<Function*> types;
std::unordered_map<std::string, Function*> byname;
std::string importPath;
std::string qualifier;

Function* newFunction() { return &records().emplace_back(); }

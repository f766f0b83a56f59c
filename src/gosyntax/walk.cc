/*
 * Gives walk a std::function visitor by forwarding it to walk_with.
 */
#include "gosyntax/walk.h"

namespace gosyntax {

void walk(Node* root, const std::function<bool(Node*)>& visit) {
  walk_with(root, visit);
}

}  // namespace gosyntax

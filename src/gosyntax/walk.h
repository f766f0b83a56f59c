// Depth-first traversal of a syntax tree, driven by the field descriptions
// of ast.h: a node is offered before its children, children in source order,
// and after the children of every entered node the visitor gets nullptr.
#pragma once

#include "gosyntax/ast.h"

namespace gosyntax {

namespace walk_detail {

template <class V>
void walk_node(Node* n, V& visit) {
  if (!visit(n)) return;
  const NodeDesc& d = describe(n->kind);
  char* base = reinterpret_cast<char*>(n);
  for (const FieldDesc* f = d.fields, *e = d.fields + d.count; f != e; ++f) {
    if (!f->child) continue;
    if (f->kind == FieldKind::Node) {
      Node* c = *reinterpret_cast<Node**>(base + f->offset);
      if (c != nullptr) walk_node(c, visit);
    } else if (f->kind == FieldKind::List) {
      const AnyList& l = *reinterpret_cast<const AnyList*>(base + f->offset);
      for (int32_t i = 0; i < l.len; ++i) {
        if (l.data[i] != nullptr) walk_node(l.data[i], visit);
      }
    }
  }
  visit(nullptr);
}

}  // namespace walk_detail

/// Walks the tree under root with any callable bool(Node*). Recursive, with
/// small frames: very deep trees need the large stack the parser runs on.
template <class V>
void walk_with(Node* root, V&& visit) {
  if (root != nullptr) walk_detail::walk_node(root, visit);
}

}  // namespace gosyntax

// Type expressions in Go's canonical one-line form, for diagnostics.
#include <string>

#include "gosyntax/token.h"
#include "reader/reader.h"

using namespace gosyntax;

namespace {

// Declared ahead because writeFields, writeSignature and writeList recurse into it for each nested
// type.
void write(std::string& out, const Node* e);

// Writes each field as its names joined by commas, a space, then its type, fields separated by
// sep: parameters a, b int and c string give "a, b int, c string". A null list writes nothing.
void writeFields(std::string& out, const FieldList* list, const char* sep) {
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->List_.len; ++i) {
    const Field* f = list->List_[i];
    if (i > 0) out += sep;
    for (int32_t j = 0; j < f->Names.len; ++j) {
      if (j > 0) out += ", ";
      out += f->Names[j]->Name;
    }
    if (f->Names.len > 0) out += ' ';
    write(out, f->Type);
  }
}

void writeSignature(std::string& out, const FuncType* t) {
  out += '(';
  writeFields(out, t->Params, ", ");
  out += ')';
  const FieldList* res = t->Results;
  if (res == nullptr || res->List_.len == 0) return;
  out += ' ';
  // A lone unnamed result goes bare, as in "(x int) error"; a named one or several keep
  // parentheses, as in "(n int, err error)".
  if (res->List_.len == 1 && res->List_[0]->Names.len == 0) {
    write(out, res->List_[0]->Type);
    return;
  }
  out += '(';
  writeFields(out, res, ", ");
  out += ')';
}

// Writes the elements comma-separated, as for call arguments and type argument lists.
template <class T>
void writeList(std::string& out, const List<T>& list) {
  for (int32_t i = 0; i < list.len; ++i) {
    if (i > 0) out += ", ";
    write(out, list.data[i]);
  }
}

// A null node writes nothing, which is how absent parts come out: an open slice bound gives
// "x[:n]", an array type without length gives "[]E".
void write(std::string& out, const Node* e) {
  if (e == nullptr) return;
  switch (e->kind) {
    case NodeKind::Ident:
      out += static_cast<const Ident*>(e)->Name;
      return;
    case NodeKind::BasicLit:
      out += static_cast<const BasicLit*>(e)->Value;
      return;
    // With a null element this writes only "...", so an array type [...]int comes out as
    // "[...]int".
    case NodeKind::Ellipsis:
      out += "...";
      write(out, static_cast<const Ellipsis*>(e)->Elt);
      return;
    // Function and composite literals show only their type, as in "(func() literal)".
    case NodeKind::FuncLit:
      out += '(';
      write(out, static_cast<const FuncLit*>(e)->Type);
      out += " literal)";
      return;
    case NodeKind::CompositeLit:
      out += '(';
      write(out, static_cast<const CompositeLit*>(e)->Type);
      out += " literal)";
      return;
    case NodeKind::ParenExpr:
      out += '(';
      write(out, static_cast<const ParenExpr*>(e)->X);
      out += ')';
      return;
    case NodeKind::SelectorExpr: {
      auto* s = static_cast<const SelectorExpr*>(e);
      write(out, s->X);
      out += '.';
      write(out, s->Sel);
      return;
    }
    case NodeKind::IndexExpr: {
      auto* x = static_cast<const IndexExpr*>(e);
      write(out, x->X);
      out += '[';
      write(out, x->Index);
      out += ']';
      return;
    }
    case NodeKind::IndexListExpr: {
      auto* x = static_cast<const IndexListExpr*>(e);
      write(out, x->X);
      out += '[';
      writeList(out, x->Indices);
      out += ']';
      return;
    }
    case NodeKind::SliceExpr: {
      auto* x = static_cast<const SliceExpr*>(e);
      write(out, x->X);
      out += '[';
      write(out, x->Low);
      out += ':';
      write(out, x->High);
      // Only a three-index slice writes the second colon and its max, giving x[a:b:c].
      if (x->Slice3) {
        out += ':';
        write(out, x->Max);
      }
      out += ']';
      return;
    }
    case NodeKind::TypeAssertExpr: {
      auto* x = static_cast<const TypeAssertExpr*>(e);
      write(out, x->X);
      out += ".(";
      // A null type is the guard of a type switch, written x.(type).
      if (x->Type == nullptr) {
        out += "type";
      } else {
        write(out, x->Type);
      }
      out += ')';
      return;
    }
    case NodeKind::CallExpr: {
      auto* x = static_cast<const CallExpr*>(e);
      write(out, x->Fun);
      out += '(';
      writeList(out, x->Args);
      // A set Ellipsis position marks a spread last argument: f(xs...).
      if (x->Ellipsis != NoPos) out += "...";
      out += ')';
      return;
    }
    case NodeKind::StarExpr:
      out += '*';
      write(out, static_cast<const StarExpr*>(e)->X);
      return;
    case NodeKind::UnaryExpr: {
      auto* x = static_cast<const UnaryExpr*>(e);
      // The operator's token text comes first with no space, so a tilde term reads ~int.
      out += token_string(x->Op);
      write(out, x->X);
      return;
    }
    case NodeKind::BinaryExpr: {
      auto* x = static_cast<const BinaryExpr*>(e);
      write(out, x->X);
      out += ' ';
      out += token_string(x->Op);
      out += ' ';
      write(out, x->Y);
      return;
    }
    case NodeKind::ArrayType: {
      auto* x = static_cast<const ArrayType*>(e);
      out += '[';
      write(out, x->Len);
      out += ']';
      write(out, x->Elt);
      return;
    }
    case NodeKind::StructType:
      out += "struct{";
      writeFields(out, static_cast<const StructType*>(e)->Fields, "; ");
      out += '}';
      return;
    case NodeKind::FuncType:
      out += "func";
      writeSignature(out, static_cast<const FuncType*>(e));
      return;
    case NodeKind::InterfaceType: {
      out += "interface{";
      const FieldList* list = static_cast<const InterfaceType*>(e)->Methods;
      for (int32_t i = 0; list != nullptr && i < list->List_.len; ++i) {
        const Field* f = list->List_[i];
        if (i > 0) out += "; ";
        // A named entry whose type is a signature is a method and prints as Name(params) results
        // using its first name; any other entry is an embedded element written as a type, such as
        // a union ~int | ~uint.
        if (f->Names.len > 0 && f->Type != nullptr && f->Type->kind == NodeKind::FuncType) {
          out += f->Names[0]->Name;
          writeSignature(out, static_cast<const FuncType*>(f->Type));
        } else {
          write(out, f->Type);
        }
      }
      out += '}';
      return;
    }
    case NodeKind::MapType: {
      auto* x = static_cast<const MapType*>(e);
      out += "map[";
      write(out, x->Key);
      out += ']';
      write(out, x->Value);
      return;
    }
    case NodeKind::ChanType: {
      auto* x = static_cast<const ChanType*>(e);
      // Send-only and receive-only channels get their arrow; any other direction value prints
      // plain chan.
      out += x->Dir == SEND ? "chan<- " : x->Dir == RECV ? "<-chan " : "chan ";
      write(out, x->Value);
      return;
    }
    case NodeKind::KeyValueExpr: {
      auto* x = static_cast<const KeyValueExpr*>(e);
      write(out, x->Key);
      out += ": ";
      write(out, x->Value);
      return;
    }
    // Kinds without a case, such as statements or bad expressions, print as BadExpr rather than
    // stopping.
    default:
      out += "BadExpr";
      return;
  }
}

}  // namespace

// Returns the empty string for a null expression.
std::string exprString(const Node* expr) {
  std::string out;
  write(out, expr);
  return out;
}

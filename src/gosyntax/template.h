// A small text-template engine in the manner of Go's text/template: literal
// text copied byte for byte, actions between "{{" and "}}" with fields,
// variables, if/else, range, with, and the functions ne, eq, lt, le, gt, ge,
// len, not, and, or. Values come from the caller through a tiny value model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gosyntax {

struct TemplateValue;

/// How the engine sees a caller's record: a type name for messages and a
/// field lookup by name.
struct RecordType {
  const char* name;  ///< as Go would print the type, e.g. "*main.Function"
  /// Sets *out to the field called name of rec; false when there is none.
  bool (*field)(const void* rec, std::string_view name, TemplateValue* out);
};

/// How the engine sees a caller's list.
struct ListType {
  const char* name;  ///< e.g. "[]string"
  size_t (*len)(const void* list);
  TemplateValue (*at)(const void* list, size_t i);
};

/// A value during expansion. Texts and the objects behind records and lists
/// are borrowed: they must outlive the expansion.
struct TemplateValue {
  enum class Kind : uint8_t { Missing, Nil, Bool, Int, String, List, Record };
  Kind kind = Kind::Missing;
  bool b = false;
  int64_t i = 0;
  std::string_view s;
  const void* obj = nullptr;
  const RecordType* rtype = nullptr;
  const ListType* ltype = nullptr;

  static TemplateValue nil() { TemplateValue v; v.kind = Kind::Nil; return v; }
  static TemplateValue boolean(bool x) { TemplateValue v; v.kind = Kind::Bool; v.b = x; return v; }
  static TemplateValue integer(int64_t x) { TemplateValue v; v.kind = Kind::Int; v.i = x; return v; }
  static TemplateValue text(std::string_view x) { TemplateValue v; v.kind = Kind::String; v.s = x; return v; }
  static TemplateValue list(const void* l, const ListType* t) {
    TemplateValue v; v.kind = Kind::List; v.obj = l; v.ltype = t; return v;
  }
  static TemplateValue record(const void* r, const RecordType* t) {
    TemplateValue v; v.kind = Kind::Record; v.obj = r; v.rtype = t; return v;
  }
};

/// The element type of a list of texts, for callers' convenience.
extern const ListType kStringVectorList;  // over std::vector<std::string>

struct TemplateNode;

/// A parsed template. Messages follow Go's wording:
/// "template: NAME:LINE: unexpected EOF" for a text it cannot parse,
/// "template: NAME:LINE:COL: executing \"NAME\" at <...>: ..." for a failed expansion.
class Template {
 public:
  Template();
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  /// Parses text under the given name; false and *err on a malformed text.
  bool parse(std::string_view name, std::string_view text, std::string* err);

  /// Expands the template over root, appending to *out. False and *err on
  /// failure; what was produced before the failure stays in *out.
  bool execute(const TemplateValue& root, std::string* out, std::string* err) const;

 private:
  friend struct TemplateParser;
  friend struct TemplateExec;
  std::string name_;
  std::string text_;
  std::vector<std::unique_ptr<TemplateNode>> nodes_;  // owns every node
  TemplateNode* root_ = nullptr;
};

}  // namespace gosyntax

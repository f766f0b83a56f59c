// The stub template's engine: the small part of Go's text/template that the
// stub template uses, and nothing more.
//
//   text            copied byte for byte (no trimming around actions)
//   {{ARG}}         prints a text or a number as it is
//   {{if COND}} ... [{{else}} ...] {{end}}
//   {{range $k, $v := ARG}} ... {{end}}   over a list; the element is also "."
//
//   ARG  = .Field | $ | $.Field | $var | $var.Field | "text" | integer | "(" CALL ")"
//   COND = CALL
//   CALL = ne ARG ARG | lt ARG ARG | len ARG
//
// Anything else in a template text is refused when the text is parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TemplateValue;

/// How the engine sees a caller's record: a field lookup by name.
struct RecordType {
  const char* name;  ///< for messages
  /// Sets *out to the field called name of rec; false when there is none.
  bool (*field)(const void* rec, std::string_view name, TemplateValue* out);
};

/// How the engine sees a caller's list.
struct ListType {
  const char* name;  ///< for messages
  size_t (*len)(const void* list);
  TemplateValue (*at)(const void* list, size_t i);
};

/// A value during expansion. Texts and the objects behind records and lists
/// are borrowed: they must outlive the expansion.
struct TemplateValue {
  enum class Kind : uint8_t { Missing, Bool, Int, String, List, Record };
  Kind kind = Kind::Missing;
  bool b = false;
  int64_t i = 0;
  std::string_view s;
  const void* obj = nullptr;
  const RecordType* rtype = nullptr;
  const ListType* ltype = nullptr;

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

/// The list type of a std::vector<std::string>.
extern const ListType kStringVectorList;

struct TemplateNode;

/// A parsed template. Messages read "template: NAME:LINE: ..." for a text
/// that is refused and "template: NAME: ..." for a failed expansion.
class Template {
 public:
  Template();
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  /// Parses text under the given name; false and *err when it is refused.
  bool parse(std::string_view name, std::string_view text, std::string* err);

  /// Expands the template over root, appending to *out. False and *err on
  /// failure; what was produced before the failure stays in *out.
  bool execute(const TemplateValue& root, std::string* out, std::string* err) const;

 private:
  std::string name_;
  std::string text_;  // the nodes' texts point into it
  int slots_ = 0;     // variables, $ included
  std::unique_ptr<std::vector<TemplateNode>> body_;
};

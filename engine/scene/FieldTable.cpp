/*
 * Keeps the type-erased side of field tables: fields are stored under their names and handed back
 * by name. Put and Own fill a table while its type declares its fields; FindField and
 * ContainsReference then only read it. Lookups scan the fields in stored order.
 */
#include "engine/scene/FieldTable.h"

namespace tf {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Vector4: return "Vector4";
    case FieldKind::Quaternion: return "Quaternion";
    case FieldKind::Enum: return "enum";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::Asset: return "asset";
    case FieldKind::Record: return "record";
    case FieldKind::List: return "list";
  }
  return "?";
}

namespace field_detail {

// Shares kind Vector4 with the colour descriptor; plainNumbers and typeName tell the two apart.
const ValueType& PlainVector4Type() {
  static const std::unique_ptr<ValueType> type = [] {
    auto vt = std::make_unique<ValueType>();
    vt->kind = FieldKind::Vector4;
    vt->typeName = "Vector4";
    vt->create = &CreateValue<Vector4>;
    vt->plainNumbers = true;
    return vt;
  }();
  return *type;
}

}  // namespace field_detail

bool ValueType::ContainsReference() const {
  switch (kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return true;
    case FieldKind::List: return element && element->ContainsReference();
    case FieldKind::Record:
      for (const FieldInfo& f : record().fields())
        if (f.type->ContainsReference()) return true;
      return false;
    default: return false;
  }
}

const FieldInfo* FieldTableBase::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

// A field with a known name is overwritten in its slot, so a re-declared base field keeps the
// base's position.
void FieldTableBase::Put(FieldInfo field) {
  for (FieldInfo& f : fields_)
    if (f.name == field.name) {
      f = std::move(field);
      return;
    }
  fields_.push_back(std::move(field));
}

// The vector holds pointers, so the returned address stays valid while owned_ grows.
const ValueType* FieldTableBase::Own(std::unique_ptr<ValueType> type) {
  owned_.push_back(std::move(type));
  return owned_.back().get();
}

std::string StripNamespace(std::string_view q) {
  std::string s;
  for (char c : q)
    if (c != ' ') s += c;
  // Keep template arguments intact: look for the last "::" outside angle brackets.
  int depth = 0;
  // For "tf::Box<ns::Item>" cut ends at 4, giving "Box<ns::Item>": the inner "::" is seen at depth
  // 1 and skipped.
  size_t cut = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') ++depth;
    else if (s[i] == '>') --depth;
    else if (depth == 0 && s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') cut = i + 2;
  }
  return s.substr(cut);
}

}  // namespace tf

/*
 * Converts between JSON nodes and C++ memory, steered at run time by type descriptions instead of
 * per-type code. Reading goes from ReadRecord, which looks keys up in a field table, through
 * ReadField to ReadValue, which calls ReadRecord or itself again for nested records and lists.
 * Problems are appended to a shared issue list while reading carries on, so the length of that
 * list also tells a caller whether a nested read failed. References are not resolved here: the
 * target is set to null and the path text goes to a callback. Writing mirrors this, with
 * WriteFields and WriteValue calling each other to build the JSON tree.
 */
#include "engine/scene/SceneValues.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentPath.h"
#include "engine/scene/ComponentRegistry.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tf {

// The search resumes in the source text after the marker, so inserted text is not scanned again.
// With index "3", "Door{i}_{i}" becomes "Door3_3"; with a null index the markers stay in the
// result.
std::string SubstituteIndex(std::string_view text, const std::string* index) {
  if (!index) return std::string(text);
  size_t at = text.find("{i}");
  if (at == std::string_view::npos) return std::string(text);
  std::string out;
  size_t from = 0;
  while (at != std::string_view::npos) {
    out.append(text.substr(from, at - from));
    out += *index;
    from = at + 3;
    at = text.find("{i}", from);
  }
  // When the text ends in a marker, from equals the text's size and substr gives an empty tail.
  out.append(text.substr(from));
  return out;
}

namespace {

// The phrases carry their own article because they are placed straight after "found" or "is" in
// messages.
const char* JsonTypeName(const JsonNode& v) {
  switch (v.type()) {
    case JsonNode::Type::Null: return "null";
    case JsonNode::Type::Boolean: return "a boolean";
    case JsonNode::Type::Integer:
    case JsonNode::Type::Unsigned: return "an integer";
    case JsonNode::Type::Float: return "a number";
    case JsonNode::Type::String: return "a string";
    case JsonNode::Type::Array: return "a list";
    case JsonNode::Type::Object: return "an object";
  }
  return "an unsupported value";
}

// Accepts either letter case; -1 marks a character that is no hex digit, so callers must test the
// sign before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The caller provides room for n floats. Elements are stored as they are checked, so when element
// i is refused those before it have already been written; a caller that needs all or nothing
// passes a temporary, as ParseColor does.
bool ParseVector(const JsonNode& value, float* out, int n, std::string& message) {
  if (!value.is_array() || static_cast<int>(value.size()) != n) {
    message = fmt::format("expected a list of {} numbers, found {}", n,
                          value.is_array() ? fmt::format("{} values", value.size()) : JsonTypeName(value));
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const JsonNode& e = value[static_cast<size_t>(i)];
    if (!e.is_number()) {
      message = fmt::format("expected a list of {} numbers, element {} is {}", n, i, JsonTypeName(e));
      return false;
    }
    out[i] = e.get<float>();
  }
  return true;
}

// Each accepted shape is gathered in a local array first, and out is assigned only once the whole
// value has passed, so a refused colour leaves the target as it was.
bool ParseColor(const JsonNode& value, Vector4& out, std::string& message) {
  const char* shapes = "expected a colour: [r,g,b], [r,g,b,a], \"#RRGGBB\", \"#RRGGBBAA\", {\"rgb255\":[...]} or {\"rgba255\":[...]}";
  if (value.is_array()) {
    const int n = static_cast<int>(value.size());
    if (n != 3 && n != 4) {
      message = std::string(shapes) + fmt::format(", found a list of {} values", value.size());
      return false;
    }
    // The preset alpha of 1 makes a three-number list opaque. It holds for 0-255 lists too,
    // because only the n given components are divided: [255, 128, 0] becomes 1, 0.502, 0, 1.
    float c[4] = {0, 0, 0, 1};
    if (!ParseVector(value, c, n, message)) return false;
    bool allWhole = true;
    bool above1 = false;
    for (int i = 0; i < n; ++i) {
      const JsonNode& e = value[static_cast<size_t>(i)];
      // Wholeness is judged by how the number is stored in the JSON, not by its value, so a
      // component written 2.0 rules out the 0-255 reading although it has no fraction.
      allWhole = allWhole && e.is_number_integer();
      above1 = above1 || c[i] > 1;
      if (c[i] < 0) {
        message = fmt::format("colour component {} is negative ({})", i, e.dump());
        return false;
      }
    }
    // Whole numbers with any above 1 are 0-255 components, the alpha too.
    if (allWhole && above1) {
      // Only the upper bound needs a test here, since the loop above has already refused negative
      // components.
      for (int i = 0; i < n; ++i)
        if (c[i] > 255) {
          message = fmt::format("0-255 colour component {} is {}", i, value[static_cast<size_t>(i)].dump());
          return false;
        }
      for (int i = 0; i < n; ++i) c[i] /= 255.0f;
    } else if (above1) {
      for (int i = 0; i < n; ++i)
        if (c[i] > 1) {
          message = fmt::format(
              "colour component {} is {}: 0-1 colours stay within 1, 0-255 colours are all whole numbers", i,
              value[static_cast<size_t>(i)].dump());
          return false;
        }
    }
    out = Vector4(c[0], c[1], c[2], c[3]);
    return true;
  }
  if (value.is_string()) {
    std::string_view s = value.str();
    // A '#' followed by six or eight digits. Fixing the length first guarantees that the loop
    // below finds two characters for each component.
    if (s.size() != 7 && s.size() != 9) {
      message = std::string(shapes) + ", found \"" + std::string(s) + "\"";
      return false;
    }
    if (s[0] != '#') {
      message = std::string(shapes) + ", found \"" + std::string(s) + "\"";
      return false;
    }
    float c[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and nine give four, the fourth replacing the preset
    // alpha. "#FF8000" reads as 255, 128 and 0, stored as 1, 0.502 and 0 with alpha 1.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) {
        message = "bad hex digit in colour \"" + std::string(s) + "\"";
        return false;
      }
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vector4(c[0], c[1], c[2], c[3]);
    return true;
  }
  // Requiring exactly one key refuses an object that has both spellings or an extra key, which
  // would leave the intended colour unclear.
  if (value.is_object() && value.size() == 1 && (value.contains("rgb255") || value.contains("rgba255"))) {
    bool alpha = value.contains("rgba255");
    const JsonNode& list = alpha ? value["rgba255"] : value["rgb255"];
    // Alpha is preset to 255 rather than 1 because all four components are divided by 255 below.
    float c[4] = {0, 0, 0, 255};
    if (!ParseVector(list, c, alpha ? 4 : 3, message)) return false;
    out = Vector4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
    return true;
  }
  message = std::string(shapes) + ", found " + JsonTypeName(value);
  return false;
}

void ValueReader::Error(SceneError id, const JsonNode& at, const ValueSite& site, const std::string& field,
                        std::string message) {
  SceneIssue issue;
  issue.id = id;
  issue.file = site.doc ? site.doc->file : std::string();
  issue.line = site.doc ? site.doc->LineOf(at) : 0;
  issue.objectPath = std::string(site.objectPath);
  issue.field = field;
  issue.message = std::move(message);
  errors_.push_back(std::move(issue));
}

// A plain member is read in place. A property has no address to write to, so its value is built in
// a temporary and handed to the setter.
void ValueReader::ReadField(const FieldInfo& field, void* object, const JsonNode& value, const ValueSite& site,
                            const std::string& fieldPath) {
  if (!field.isProperty()) {
    ReadValue(*field.type, field.address(object), value, site, fieldPath);
    return;
  }
  // The reference callback receives the address to fill. For a property that address would lie in
  // the temporary, which is released when this method returns.
  if (field.type->ContainsReference()) {
    Error(SceneError::WrongValueType, value, site, fieldPath,
          "a property field cannot hold references (declare it with Add on a member)");
    return;
  }
  // Start from the current value so a partial record keeps its other fields.
  std::shared_ptr<void> temp = field.type->create();
  field.get(object, temp.get());
  // ReadValue returns nothing, so a grown error list is the sign of failure. The setter then does
  // not run and the object never sees a half-read value. A broken asset reported as a warning is
  // taken off the list again and does not block the setter.
  size_t before = errors_.size();
  ReadValue(*field.type, temp.get(), value, site, fieldPath);
  if (errors_.size() == before) field.set(object, temp.get());
}

// The keys in the file drive the loop, so fields it does not mention keep their values, and an
// unknown key or bad value does not stop the keys after it.
void ValueReader::ReadRecord(const FieldTableBase& table, void* object, const JsonNode& obj, const ValueSite& site,
                             const std::string& fieldPath) {
  if (!obj.is_object()) {
    Error(SceneError::WrongValueType, obj, site, fieldPath,
          fmt::format("expected an object with the fields of {}, found {}", table.typeName(), JsonTypeName(obj)));
    return;
  }
  // One buffer is reused for the paths. Key "speed" gives "speed" at the top level, where
  // fieldPath is empty, and "stats.speed" inside "stats".
  std::string path;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    path.assign(fieldPath);
    if (!fieldPath.empty()) path += '.';
    path += it.key();
    const FieldInfo* f = table.FindField(it.key());
    if (!f) {
      Error(SceneError::UnknownField, it.value(), site, path,
            fmt::format("{} has no field \"{}\"", table.typeName(), it.key()));
      continue;
    }
    ReadField(*f, object, it.value(), site, path);
  }
}

// The address must point to an object of the type that type.kind names, because the casts below
// are unchecked.
void ValueReader::ReadValue(const ValueType& type, void* address, const JsonNode& v, const ValueSite& site,
                            const std::string& fieldPath) {
  auto wrong = [&](const std::string& expected) {
    Error(SceneError::WrongValueType, v, site, fieldPath,
          fmt::format("expected {}, found {}", expected, JsonTypeName(v)));
  };
  std::string message;
  switch (type.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return wrong("true or false");
      *static_cast<bool*>(address) = v.get<bool>();
      return;
    case FieldKind::Int:
      if (v.is_number_integer()) {
        // Unsigned values are compared as uint64_t, since one beyond the int64_t range would not
        // survive a signed read. 2147483647 is accepted and 3000000000 refused.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > 2147483647u
                                   : (v.get<int64_t>() < -2147483648LL || v.get<int64_t>() > 2147483647LL))
          return wrong("a whole number that fits an int");
        *static_cast<int*>(address) = v.get<int>();
        return;
      }
      if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 passes and 3.5 does not. The magnitude test has to precede the cast, as converting
        // an out-of-range double to int is undefined; it also stops infinity, while NaN fails the
        // equality.
        if (std::floor(d) == d && std::fabs(d) < 2147483647.0) {
          *static_cast<int*>(address) = static_cast<int>(d);
          return;
        }
      }
      return wrong("a whole number");
    case FieldKind::Float:
      if (!v.is_number()) return wrong("a number");
      *static_cast<float*>(address) = v.get<float>();
      return;
    case FieldKind::String:
      if (!v.is_string()) return wrong("a string");
      *static_cast<std::string*>(address) = SubstituteIndex(v.str(), site.index);
      return;
    case FieldKind::Vector2:
      // Passing the address of x relies on the vector's components lying next to each other in
      // declaration order; the other vector cases do the same.
      if (!ParseVector(v, &static_cast<Vector2*>(address)->x, 2, message))
        Error(SceneError::WrongValueType, v, site, fieldPath, message);
      return;
    case FieldKind::Vector3:
      if (!ParseVector(v, &static_cast<Vector3*>(address)->x, 3, message))
        Error(SceneError::WrongValueType, v, site, fieldPath, message);
      return;
    case FieldKind::Vector4:
      // Plain vectors bypass the colour rules, so a rectangle [10, 20, 30, 40] keeps its numbers
      // instead of being divided by 255.
      if (type.plainNumbers ? !ParseVector(v, &static_cast<Vector4*>(address)->x, 4, message)
                            : !ParseColor(v, *static_cast<Vector4*>(address), message))
        Error(SceneError::WrongValueType, v, site, fieldPath, message);
      return;
    case FieldKind::Quaternion: {
      // The angles go into a local first, so a refused list leaves the quaternion unchanged.
      Vector3 e;
      if (!ParseVector(v, &e.x, 3, message)) {
        Error(SceneError::WrongValueType, v, site, fieldPath, message + " (Euler degrees)");
        return;
      }
      *static_cast<Quaternion*>(address) = Euler(e);
      return;
    }
    case FieldKind::Enum: {
      if (!v.is_string()) return wrong("one of the names of " + type.typeName);
      std::string name = SubstituteIndex(v.str(), site.index);
      for (auto& [n, value] : type.enumValues)
        if (n == name) {
          type.setEnum(address, value);
          return;
        }
      std::string names;
      for (auto& [n, value] : type.enumValues) names += (names.empty() ? "" : ", ") + n;
      Error(SceneError::UnknownEnumName, v, site, fieldPath,
            fmt::format("\"{}\" is not a {} (one of: {})", name, type.typeName, names));
      return;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      if (v.is_null()) {
        type.setRef(address, nullptr);
        return;
      }
      if (!v.is_string()) return wrong("a reference \"@Path\" or null");
      std::string text = SubstituteIndex(v.str(), site.index);
      // The length test refuses a lone "@", which names no target.
      if (text.size() < 2 || text[0] != '@') {
        Error(SceneError::WrongValueType, v, site, fieldPath,
              "references are written \"@Path/To/Object\" or \"@Path:Type\", found \"" + text + "\"");
        return;
      }
      // Clearing comes before the callback, so an old target does not linger if the path is never
      // resolved or no callback was given.
      type.setRef(address, nullptr);
      if (refs_) refs_(address, type, text.substr(1), v, site, fieldPath);
      return;
    }
    case FieldKind::Asset: {
      if (v.is_null()) {
        type.setAsset(address, nullptr);
        return;
      }
      if (!v.is_string()) return wrong("the name of a " + type.assetTypeName + " asset, or null");
      std::string name = SubstituteIndex(v.str(), site.index);
      std::shared_ptr<Asset> asset = Assets::GetRaw(type.assetType, name);
      // Asked only after the lookup came back empty, to tell an asset that exists but fails to
      // load from a name nobody knows. The first clears the field; the second is an error and
      // leaves the field alone.
      if (!asset && Assets::IsBrokenRaw(type.assetType, name)) {
        std::string message = fmt::format("the {} asset \"{}\" does not load (logged); the field stays empty",
                                          type.assetTypeName, name);
        // Error builds the issue at the end of errors_. With a warning list set, it is moved there
        // and the emptied entry is cut off, bringing the error count back to what it was.
        size_t before = errors_.size();
        Error(SceneError::BrokenAsset, v, site, fieldPath, std::move(message));
        if (warnings_) {
          warnings_->push_back(std::move(errors_.back()));
          errors_.resize(before);
        }
        type.setAsset(address, nullptr);
        return;
      }
      if (!asset) {
        Error(SceneError::UnknownAsset, v, site, fieldPath,
              fmt::format("no {} asset named \"{}\"", type.assetTypeName, name));
        return;
      }
      type.setAsset(address, std::move(asset));
      return;
    }
    case FieldKind::Record:
      ReadRecord(type.record(), address, v, site, fieldPath);
      return;
    case FieldKind::List: {
      if (!v.is_array()) return wrong(type.typeName);
      // A list in the file replaces the old one rather than merging with it: without the shrink to
      // 0, a partial record in element 0 would keep fields from the previous element 0.
      type.resize(address, 0);  // elements start from their defaults
      type.resize(address, v.size());
      // "field[i]", rewritten in place for each element.
      std::string elementPath = fieldPath;
      elementPath += '[';
      const size_t stem = elementPath.size();
      for (size_t i = 0; i < v.size(); ++i) {
        // A 64-bit index has at most 20 digits, so to_chars cannot run out of room and its error
        // code is not checked.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
        // Cuts back to the opening bracket, so "points[9]" becomes "points[" and then
        // "points[10]". Nested lists add to this path, as in "grid[2][0]".
        elementPath.resize(stem);
        elementPath.append(digits, end).append(1, ']');
        ReadValue(*type.element, type.at(address, i), v[i], site, elementPath);
      }
      return;
    }
  }
}

Json FloatJson(float f) {
  // JSON has no notation for infinity or NaN, so both are written as 0.
  if (!std::isfinite(f)) return Json(0.0);
  // Going through the shortest decimal text avoids the noise of widening directly: 0.1f would
  // become 0.10000000149011612 as a double, but parsing "0.1" gives 0.1.
  std::string text = fmt::format("{}", f);
  double d = std::strtod(text.c_str(), nullptr);
  // Whole values are stored as integers, so 3.0f is written as 3. The limit keeps the cast well
  // inside int64_t and within the range where doubles hold whole numbers exactly.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return Json(static_cast<int64_t>(d));
  return Json(d);
}

Json ReferenceJson(const Object* target) {
  if (!target) return Json(nullptr);
  // Built with fmt: GCC 12 misreads chains of std::string + in optimised builds.
  if (auto* g = dynamic_cast<const GameObject*>(target)) return Json(fmt::format("@{}", g->transform().Path()));
  auto* c = dynamic_cast<const Component*>(target);
  if (!c) return Json(nullptr);
  // Scene files name components as the loader reads them (ComponentPath.h).
  const GameObject& owner = c->gameObject();
  const std::string name = SceneComponentName(*c);
  const int ordinal = SceneComponentOrdinal(*c);
  // The first component of a name gets no suffix; a second one is written like
  // "@Root/Lamp:Light#2".
  if (ordinal > 1) return Json(fmt::format("@{}:{}#{}", owner.transform().Path(), name, ordinal));
  return Json(fmt::format("@{}:{}", owner.transform().Path(), name));
}

Json WriteValue(const ValueType& type, const void* address) {
  switch (type.kind) {
    case FieldKind::Bool: return Json(*static_cast<const bool*>(address));
    case FieldKind::Int: return Json(*static_cast<const int*>(address));
    case FieldKind::Float: return FloatJson(*static_cast<const float*>(address));
    case FieldKind::String: return Json(*static_cast<const std::string*>(address));
    case FieldKind::Vector2: {
      auto& p = *static_cast<const Vector2*>(address);
      return Json::array({FloatJson(p.x), FloatJson(p.y)});
    }
    case FieldKind::Vector3: {
      auto& p = *static_cast<const Vector3*>(address);
      return Json::array({FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)});
    }
    case FieldKind::Vector4: {
      auto& p = *static_cast<const Vector4*>(address);
      if (type.plainNumbers) return Json::array({FloatJson(p.x), FloatJson(p.y), FloatJson(p.z), FloatJson(p.w)});
      // A whole component above 1 would read back as 0-255; written as a float it is refused
      // rather than quietly changed.
      auto component = [](float f) { return f > 1 ? Json(static_cast<double>(f)) : FloatJson(f); };
      return Json::array({component(p.x), component(p.y), component(p.z), component(p.w)});
    }
    case FieldKind::Quaternion: {
      Vector3 e = ToEuler(*static_cast<const Quaternion*>(address));
      // Tidy angles that are a hair off a whole degree or 360.
      for (int i = 0; i < 3; ++i) {
        // Rounding comes before the wrap, so 359.9995 becomes 360 and then 0, and 89.9996 becomes
        // 90. An angle 0.001 or more away from a whole degree keeps its fraction.
        float r = std::round(e[i]);
        if (std::fabs(e[i] - r) < 1e-3f) e[i] = r;
        if (e[i] >= 360) e[i] -= 360;
      }
      return Json::array({FloatJson(e.x), FloatJson(e.y), FloatJson(e.z)});
    }
    case FieldKind::Enum: {
      int64_t v = type.getEnum(address);
      for (auto& [n, value] : type.enumValues)
        if (value == v) return Json(n);
      return Json(v);  // a value without a name: kept visible, the loader will refuse it
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return ReferenceJson(type.getRef(address));
    case FieldKind::Asset: {
      std::shared_ptr<Asset> a = type.getAsset(address);
      return a ? Json(a->name) : Json(nullptr);
    }
    case FieldKind::Record: return WriteFields(type.record(), address);
    case FieldKind::List: {
      Json out = Json::array();
      size_t n = type.size(address);
      // The element accessor takes a non-const pointer, hence the cast; the elements are only
      // read.
      for (size_t i = 0; i < n; ++i) out.push_back(WriteValue(*type.element, type.at(const_cast<void*>(address), i)));
      return out;
    }
  }
  return Json(nullptr);
}

// Fields are written whether or not they hold their defaults. A property is fetched through its
// getter into a temporary, which needs to live only until WriteValue has built the JSON from it.
Json WriteFields(const FieldTableBase& table, const void* object) {
  Json out = Json::object();
  for (const FieldInfo& f : table.fields()) {
    if (f.isProperty()) {
      std::shared_ptr<void> temp = f.type->create();
      f.get(object, temp.get());
      out[f.name] = WriteValue(*f.type, temp.get());
    } else {
      out[f.name] = WriteValue(*f.type, f.address(const_cast<void*>(object)));
    }
  }
  return out;
}

}  // namespace tf

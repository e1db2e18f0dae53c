// Conversion between JSON values in scene files and C++ fields described by field tables.
// The scene loader reads through ValueReader; the scene dump writes with WriteValue, in the
// same shapes, so a dump loads back. Value shapes:
//   bool, int (a whole number; 3.0 is accepted), float (any number), string,
//   Vector2/3 [x,y(,z)], Quaternion [x,y,z] Euler degrees,
//   Vector4/Color [r,g,b] (alpha 1) or [r,g,b,a], "#RRGGBB" / "#RRGGBBAA",
//   {"rgb255":[r,g,b]} / {"rgba255":[r,g,b,a]}. A colour list whose numbers are all whole
//   and any of them above 1 is 0-255 ([255, 128, 0], alpha too when given; above 255 is an
//   error); otherwise it is 0-1, and a component above 1 ([1.5, 0, 0], [2, 0.5, 0]) or any
//   negative one is an error. [1, 1, 1] is white, [1, 1, 1, 2] a nearly black 0-255 colour.
//   Plain Vector4 fields (rectangles, AddVector4 in FieldTable.h) are [x,y,z,w], any numbers.
//   enum "Name", reference "@Path/To/Object" or "@Path:Type" / "@Path:Type#2" (null = none),
//   asset "Name" (null = none), record {field: value, ...}, list [value, ...].
// Strings (names, references, assets, enum names) get "{i}" replaced by the repeat index.
#pragma once

#include "engine/scene/FieldTable.h"
#include "engine/scene/JsonDoc.h"
#include "engine/scene/SceneError.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// Where a value sits, for messages and for "{i}".
struct ValueSite {
  const JsonDoc* doc = nullptr;
  std::string_view objectPath;  // the caller keeps the string
  const std::string* index = nullptr;  // repeat index for "{i}", null outside repeats
};

std::string SubstituteIndex(std::string_view text, const std::string* index);

class ValueReader {
 public:
  // Called for each reference value; the reader leaves the target null. `path` is the text
  // after "@", already substituted; `at`, `site` and `fieldPath` say where it was written, for
  // a message should it not resolve.
  using ReferenceSink = std::function<void(void* address, const ValueType& type, std::string path, const JsonNode& at,
                                           const ValueSite& site, const std::string& fieldPath)>;

  ValueReader(std::vector<SceneIssue>& errors, ReferenceSink refs) : errors_(errors), refs_(std::move(refs)) {}

  // One field of `object` (a pointer to the table's type) from `value`.
  void ReadField(const FieldInfo& field, void* object, const JsonNode& value, const ValueSite& site,
                 const std::string& fieldPath);
  // Every key of `obj` as a field of the record; unknown keys are errors.
  void ReadRecord(const FieldTableBase& table, void* object, const JsonNode& obj, const ValueSite& site,
                  const std::string& fieldPath);
  void ReadValue(const ValueType& type, void* address, const JsonNode& value, const ValueSite& site,
                 const std::string& fieldPath);

  void Error(SceneError id, const JsonNode& at, const ValueSite& site, const std::string& field, std::string message);
  // Where broken asset references go (they are errors when no list is set).
  void SetWarnings(std::vector<SceneIssue>* warnings) { warnings_ = warnings; }

 private:
  std::vector<SceneIssue>& errors_;
  std::vector<SceneIssue>* warnings_ = nullptr;
  ReferenceSink refs_;
};

// Colour shapes listed above; false with a message when the value is none of them.
bool ParseColor(const JsonNode& value, Vector4& out, std::string& message);
bool ParseVector(const JsonNode& value, float* out, int n, std::string& message);

// Writes a value in the shape the reader takes. References name their target's path.
Json WriteValue(const ValueType& type, const void* address);
Json WriteFields(const FieldTableBase& table, const void* object);
// A float written with the fewest digits that read back to the same float.
Json FloatJson(float f);
// "@Path" for objects, "@Path:Type" (with "#n" when n > 1) for components, null for none.
Json ReferenceJson(const Object* target);

}  // namespace tf

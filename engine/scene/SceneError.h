// What can be wrong with a scene file, as ids tests and tools can match, plus where: the file
// and line, the object path and the field. The loader, the scene manager and the scene checks
// report these; a scene with any error does not load. A BrokenAsset reference is a warning: the
// scene loads without that asset, and the scene checks report it.
#pragma once

#include <string>
#include <vector>

namespace tf {

enum class SceneError {
  MissingFile,           // a scene or include file that does not exist
  BadJson,               // the text is not JSON (comments allowed)
  BadFormat,             // JSON, but not shaped like a scene file (missing "format", wrong section types)
  IncludeCycle,          // a file includes itself through its includes
  UnknownComponentType,  // a component type no code registered
  UnknownField,          // a key that is not a field of the component, record, object or file
  WrongValueType,        // a value of the wrong JSON type or shape, or a reference to the wrong type
  UnknownEnumName,       // an enum value that is not one of the field's names
  UnknownAsset,          // an asset name no loader knows
  DanglingReference,     // "@path" that names no object or no such component
  DuplicatePath,         // two siblings (or templates/root objects) with the same name
  UnknownTemplate,       // {"template": X} with no template X
  TemplateCycle,         // a template that contains itself
  BadLayer,              // a layer number outside 0-31 or an unknown layer name
  LookupFailed,          // a path, tag, asset or state listed in assets/checks that is missing
  BuildException,        // code threw while the scene was built (a field setter, an asset loader, a constructor)
  BrokenAsset,           // an asset whose data is there but does not load: the field stays empty, the scene loads
  ShadowedAsset,         // an asset file never read, because a built-in asset of that type has its name
  UnknownUiHandler,      // a UI call (a button's onClick ...) names a component and method no code registered, or a
                         // target without that component
  TooManyObjects,        // the scene would build more objects than SceneLoadOptions::maxObjects
};

const char* SceneErrorName(SceneError id);

struct SceneIssue {
  SceneError id = SceneError::BadFormat;
  std::string file;        // relative to the scenes folder (or the checks folder)
  int line = 0;            // 0 when there is no line (missing file)
  std::string objectPath;  // "Goalbrawl/Stadium/Lamps", empty when not inside an object
  std::string field;       // "Spawner.balls[2].speed", empty when not about a field
  std::string message;

  // "file:line: UnknownField: Goalbrawl/Stadium: Spawner.speedd: message"
  std::string ToString() const;
};

std::string FormatIssues(const std::vector<SceneIssue>& issues);

}  // namespace tf

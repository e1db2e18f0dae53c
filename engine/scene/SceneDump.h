// Writes live objects back to scene-file JSON through the field tables, for debugging and for
// checking that what a scene file says is what got built. Fields equal to a default-constructed
// instance's value are left out, as are object keys at their defaults. Components whose type
// is not registered are left out (they cannot be read back). The output loads with
// SceneLoader (templates go to "templates", references are written as "@path").
#pragma once

#include "engine/core/World.h"
#include "engine/scene/JsonDoc.h"

#include <string>

namespace tf {

Json DumpObject(const GameObject& object);
// A whole scene as a format-1 scene file (every scene when handle < 0).
Json DumpScene(World& world, int sceneHandle);
std::string DumpSceneText(World& world, int sceneHandle);

}  // namespace tf

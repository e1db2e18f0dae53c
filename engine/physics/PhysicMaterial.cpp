/*
 * Builds physic materials from JSON text and registers the loader that finds them by asset name.
 * The loader reads the whole file and hands its text to FromJson, which starts from a default
 * material and overwrites just the values that are present and well formed. An unreadable file or
 * a text that is no object gives null, while a single bad value is logged and the material is
 * still returned.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

#include <nlohmann/json.hpp>


namespace tf {

std::shared_ptr<PhysicMaterial> PhysicMaterial::FromJson(std::string_view text, const std::string& name) {
  // Exceptions are turned off and comments in the text are allowed. A syntax error yields a
  // discarded value, which is not an object, so the test below catches it as well.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
  if (!j.is_object()) {
    LogErrorF("physic material '{}': not a JSON object", name);
    return nullptr;
  }
  auto m = std::make_shared<PhysicMaterial>();
  m->name = name;
  auto number = [&](const char* key, float& out) {
    if (!j.contains(key)) return;
    if (j[key].is_number())
      out = j[key].get<float>();
    else
      LogErrorF("physic material '{}': {} must be a number", name, key);
  };
  auto combine = [&](const char* key, PhysicMaterialCombine& out) {
    if (!j.contains(key)) return;
    static const std::pair<const char*, PhysicMaterialCombine> kNames[] = {
        {"Average", PhysicMaterialCombine::Average},
        {"Minimum", PhysicMaterialCombine::Minimum},
        {"Multiply", PhysicMaterialCombine::Multiply},
        {"Maximum", PhysicMaterialCombine::Maximum}};
    if (j[key].is_string())
      for (auto& [n, v] : kNames)
        if (j[key].get<std::string>() == n) {
          // Leaving here on a match keeps the error below for non-strings and unknown names. The
          // comparison is exact, so "average" is rejected.
          out = v;
          return;
        }
    LogErrorF("physic material '{}': {} must be Average, Minimum, Multiply or Maximum", name, key);
  };
  number("dynamicFriction", m->dynamicFriction);
  number("staticFriction", m->staticFriction);
  number("bounciness", m->bounciness);
  combine("frictionCombine", m->frictionCombine);
  combine("bounceCombine", m->bounceCombine);
  return m;
}

namespace {
// Initialising this constant runs the registration before main-time code asks for a material; the
// value itself carries no information.
const bool kPhysicMaterialLoaderRegistered = [] {
  Assets::RegisterLoader<PhysicMaterial>([](std::string_view name) -> std::shared_ptr<Asset> {
    std::string path = Assets::Root() + "/physicmaterials/" + std::string(name) + ".json";
    std::string text;
    if (!ReadWholeFile(path, text)) {
      LogErrorF("physic material '{}': no file {}", name, path);
      return nullptr;
    }
    return PhysicMaterial::FromJson(text, std::string(name));
  });
  return true;
}();
}  // namespace

}  // namespace tf

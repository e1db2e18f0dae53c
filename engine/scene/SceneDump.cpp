/*
 * Writes live objects back as scene JSON, leaving out most values that equal their defaults to
 * keep the text short. DumpScene sorts the root objects into lists, DumpObject recurses through
 * the children, and component fields are compared with those of a fresh instance of the same type.
 * Those default values are cached for the whole run.
 */
#include "engine/scene/SceneDump.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneValues.h"

#include <map>
#include <typeindex>

namespace tf {
namespace {

// Field values of a fresh instance per type, to leave defaults out.
const Json& DefaultFields(const ComponentTypeInfo& info) {
  // Entries in a map don't move, so the returned reference stays valid as other types are added.
  // There is no lock: dumps must not run on two threads at once.
  static std::map<std::type_index, Json> cache;
  auto it = cache.find(info.type);
  if (it != cache.end()) return it->second;
  std::unique_ptr<Component> fresh = info.create();
  Json fields = WriteFields(info.fields(), info.toObject(fresh.get()));
  return cache.emplace(info.type, std::move(fields)).first->second;
}

// If a fresh instance has speed 5 and size 1, and this one speed 8 and size 1, only speed is
// written. A field missing from the defaults is written too.
Json DumpComponent(const ComponentTypeInfo& info, Component& c) {
  const FieldTableBase& table = info.fields();
  Json all = WriteFields(table, info.toObject(&c));
  const Json& defaults = DefaultFields(info);
  Json out = Json::object();
  for (auto it = all.begin(); it != all.end(); ++it) {
    auto d = defaults.find(it.key());
    if (d != defaults.end() && *d == it.value()) continue;
    out[it.key()] = it.value();
  }
  // A table with its own "enabled" field has had it handled by the loop above.
  if (!c.enabled() && !table.FindField("enabled")) out["enabled"] = false;
  return out;
}

Json Vec3Json(const Vector3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

}  // namespace

Json DumpObject(const GameObject& g) {
  Json out = Json::object();
  out["name"] = g.name();
  if (g.tag() != "Untagged") out["tag"] = g.tag();
  if (g.layer() != 0) out["layer"] = g.layer();
  if (!g.activeSelf()) out["active"] = false;
  const Transform& t = g.transform();
  if (t.localPosition() != Vector3(0)) out["position"] = Vec3Json(t.localPosition());
  // The dot product with the identity is w, and q and -q are the same rotation, hence the inner
  // abs. For w = -1 the difference is 0 and nothing is written; a 90 degree turn has w near 0.707,
  // differs by 0.293 and is written.
  if (std::abs(std::abs(glm::dot(t.localRotation(), Quaternion(1, 0, 0, 0))) - 1.0f) > 1e-7f)
    out["rotation"] = WriteValue(field_detail::ValueTypeOf<Quaternion>(), &t.localRotation());
  if (t.localScale() != Vector3(1)) out["scale"] = Vec3Json(t.localScale());

  std::vector<std::pair<const ComponentTypeInfo*, Component*>> comps;
  std::map<std::string, int> counts;
  bool repeats = false;
  for (auto& c : g.components()) {
    // The transform is already written as position, rotation and scale.
    if (c.get() == &g.transform()) continue;
    const ComponentTypeInfo* info = ComponentRegistry::FindFor(*c);
    if (!info) continue;
    comps.emplace_back(info, c.get());
    // A second component of one name would overwrite the first under the same object key.
    if (++counts[info->name] > 1) repeats = true;
  }
  if (!comps.empty()) {
    // Object form reads best; a type that repeats needs the list form to keep the order.
    Json list = repeats ? Json::array() : Json::object();
    for (auto& [info, c] : comps) {
      Json fields = DumpComponent(*info, *c);
      if (repeats) {
        Json entry = Json::object();
        entry["type"] = info->name;
        for (auto it = fields.begin(); it != fields.end(); ++it) entry[it.key()] = it.value();
        list.push_back(std::move(entry));
      } else {
        list[info->name] = std::move(fields);
      }
    }
    out["components"] = std::move(list);
  }
  if (t.childCount() > 0) {
    Json children = Json::array();
    for (Transform* ch : t.children())
      if (!ch->gameObject().isDestroyed()) children.push_back(DumpObject(ch->gameObject()));
    // Tested again because all children may have been destroyed ones.
    if (!children.empty()) out["children"] = std::move(children);
  }
  return out;
}

// A negative handle, or one without a scene, gives the name "World" and no settings.
Json DumpScene(World& world, int sceneHandle) {
  Json out = Json::object();
  out["format"] = 1;
  SceneInfo* info = sceneHandle >= 0 ? world.GetScene(sceneHandle) : nullptr;
  out["name"] = info ? info->name : std::string("World");
  Json layers = Json::object();
  for (int i = 8; i < 32; ++i)
    if (!world.LayerName(i).empty()) layers[std::to_string(i)] = world.LayerName(i);
  if (!layers.empty()) out["layers"] = std::move(layers);
  if (info) out["settings"] = WriteFields(SceneSettingsTable(), &info->settings);
  Json objects = Json::array();
  Json templates = Json::array();
  // "objects" is written even when empty, "templates" only when there are some.
  for (GameObject* g : world.RootObjects(sceneHandle)) (g->isTemplate() ? templates : objects).push_back(DumpObject(*g));
  out["objects"] = std::move(objects);
  if (!templates.empty()) out["templates"] = std::move(templates);
  return out;
}

std::string DumpSceneText(World& world, int sceneHandle) { return DumpScene(world, sceneHandle).dump(2); }

}  // namespace tf

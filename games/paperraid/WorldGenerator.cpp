/*
 * Connects the chunk streamer to the engine: the streamer gets pointers to the scene's lists and
 * works through a host object that reads the camera's z and creates and destroys instances. Clear,
 * WarmUp and UpdateChunks each make sure the streamer exists first, so they may be called before
 * Awake.
 */
#include "games/paperraid/WorldGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

TF_REGISTER_COMPONENT(WorldGenerator);

namespace {

// Overwrites the layer of the whole subtree, so children lose any layer of their own.
void CopyLayer(GameObject& object, int layer) {
  object.SetLayer(layer);
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) CopyLayer(t.GetChild(i)->gameObject(), layer);
}

class EngineHost : public WorldStreamHost {
 public:
  explicit EngineHost(const WorldGenerator& generator) : generator_(generator) {}
  float CameraZ() const override {
    const Camera* c = generator_.mainCamera.Get();
    return c ? c->transform().position().z : 0.0f;
  }
  GameObject* Create(const WorldObjectData& record) override {
    const GameObject* templ = record.templateObject.Get();
    // A record without a template yields null instead of an instance.
    if (!templ) return nullptr;
    return WorldGenerator::InstantiateStreamed(*templ, record.position, record.rotation);
  }
  void Remove(GameObject* instance) override { World::Current().Destroy(instance); }

 private:
  const WorldGenerator& generator_;
};

}  // namespace

void WorldGenerator::Fields(FieldTable<WorldGenerator>& t) {
  t.Add("mainCamera", &WorldGenerator::mainCamera);
  t.Add("viewDistance", &WorldGenerator::viewDistance);
  t.Add("terrainInfo", &WorldGenerator::terrainInfo);
  t.Add("decorationGroups", &WorldGenerator::decorationGroups);
  t.Add("cityGroups", &WorldGenerator::cityGroups);
  t.Add("groupsData", &WorldGenerator::groupsData);
}

GameObject* WorldGenerator::InstantiateStreamed(const GameObject& original, const Vector3& position,
                                                const Quaternion& rotation) {
  GameObject* copy = World::Current().Instantiate(original, position, rotation);
  if (!copy) return nullptr;
  CopyLayer(*copy, original.layer());
  copy->SetTag(original.tag());
  // A template may be kept inactive in the scene; its copy must still show.
  if (!copy->activeSelf()) copy->SetActive(true);
  return copy;
}

void WorldGenerator::EnsureCreated() {
  // The host doubles as the mark that creation is done, so later calls change nothing.
  if (host_.p) return;
  host_.p = std::make_unique<EngineHost>(*this);
  // Zero means not set: a camera with a far plane of 600 gives 600, no camera gives 1000.
  if (viewDistance == 0) {
    const Camera* c = mainCamera.Get();
    viewDistance = c ? c->farClipPlane : 1000.0f;
  }
  // The streamer receives addresses of this object's members, so the generator must stay in place
  // while the streamer uses them.
  stream_.Create({&terrainInfo, &decorationGroups, &cityGroups, &groupsData}, host_.p.get(), viewDistance);
}

void WorldGenerator::Awake() { EnsureCreated(); }

void WorldGenerator::Clear() {
  EnsureCreated();
  stream_.Clear();
}

void WorldGenerator::WarmUp() {
  EnsureCreated();
  stream_.WarmUp();
}

void WorldGenerator::UpdateChunks(int rawScore) {
  EnsureCreated();
  stream_.UpdateChunks(rawScore);
}

}  // namespace tf

// Paperraid's world streamer on the scene: its data (terrains, city and decoration groups, the
// building groups every tile manager shares) and the game camera. The view clears, warms up and
// drives it (UpdateChunks once a frame while isSpawning). The rules are WorldStream's; the
// instances are made with World::Instantiate at the top of the scene, each taking its
// template's layer (itself and every child) and tag.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "games/paperraid/PR_WorldStream.h"

#include <memory>
#include <vector>

namespace tf {

class Camera;

class WorldGenerator : public Component {
  TF_COMPONENT(WorldGenerator)

 public:
  static constexpr float kBuildingsViewDistance = WorldStream::kBuildingsViewDistance;
  static constexpr float kDecorationsViewDistance = WorldStream::kDecorationsViewDistance;
  static constexpr float kTerrainViewDistance = WorldStream::kTerrainViewDistance;

  // --- scene data
  Ref<Camera> mainCamera;
  float viewDistance = 0;  // 0: the camera's far clip distance
  std::vector<TerrainInfo> terrainInfo;
  std::vector<DecorationGroup> decorationGroups;
  std::vector<CityGroup> cityGroups;
  std::vector<BuildingGroup> groupsData;

  // --- run time
  bool isSpawning = false;

  void Clear();
  void WarmUp();
  void UpdateChunks(int rawScore);
  const TerrainInfo* GetTerrainInfo(std::string_view name) const { return stream_.GetTerrainInfo(name); }
  DecorationGroup* GetDecorationGroup(std::string_view name) const { return stream_.GetDecorationGroup(name); }
  CityGroup* GetCityGroup(std::string_view name) const { return stream_.GetCityGroup(name); }
  WorldStream& Stream() { return stream_; }
  const WorldStream& Stream() const { return stream_; }
  static int NumCityTilesCreated() { return WorldStream::numCityTilesCreated; }

  // Copies `original` at the top of the scene with its layer on every child and its tag.
  static GameObject* InstantiateStreamed(const GameObject& original, const Vector3& position,
                                         const Quaternion& rotation);

  void Awake() override;

  static void Fields(FieldTable<WorldGenerator>& t);

 private:
  void EnsureCreated();
  WorldStream stream_;
  // A copy of the component builds its own host and stream on first use.
  struct HostSlot {
    std::unique_ptr<WorldStreamHost> p;
    HostSlot() = default;
    HostSlot(const HostSlot&) {}
    HostSlot& operator=(const HostSlot&) { return *this; }
  };
  HostSlot host_;
};

}  // namespace tf

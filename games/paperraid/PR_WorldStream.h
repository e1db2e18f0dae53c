// The rules of Paperraid's endless world: terrain chunks laid ahead of the camera along +z and
// three streaming queues (buildings, decorations, terrain) that create their objects once they
// come within the queue's view distance and remove them once the camera has passed them, at
// most one creation and one removal per queue and frame. Both tests look only at the head of
// their queue. Everything that touches the scene goes through a WorldStreamHost, so the rules
// run against a fake in tests and against the engine in the game (WorldGenerator).
//
// Rules kept where the data can be wrong (each logged once): a follow-up name that matches no
// terrain, or a choice with no follow-up in reach, keeps the current terrain; a tilesLength of
// 0 or less counts as the chunk's length (one city step); a missing group is skipped.
#pragma once

#include "games/paperraid/PR_LayoutData.h"

#include <deque>
#include <string>
#include <vector>

namespace tf {

class GameObject;

// One kind of terrain chunk.
struct TerrainInfo {
  std::string name;
  Ref<GameObject> model;
  int length = 300;
  int tilesLength = 100;
  int minScore = 0;
  std::vector<std::string> availableTerrains;
  std::vector<std::string> availableDecorations;
  std::vector<std::string> availableCities;
  static void Fields(FieldTable<TerrainInfo>& t);
};

class WorldStreamHost {
 public:
  virtual ~WorldStreamHost() = default;
  virtual float CameraZ() const = 0;
  // Creates the record's instance (template layer and tag copied) or returns null.
  virtual GameObject* Create(const WorldObjectData& record) = 0;
  virtual void Remove(GameObject* instance) = 0;
};

class WorldObjectManager {
 public:
  WorldObjectManager() = default;
  WorldObjectManager(WorldStreamHost* host, float distance) : viewDistance(distance), host_(host) {}

  float viewDistance = 0;
  std::deque<WorldObjectData> queuedObjects;
  std::deque<WorldObjectData> activeObjects;

  void Enqueue(const WorldObjectData& record) { queuedObjects.push_back(record); }
  // One creation (head of the waiting queue in reach) and one removal (head of the active
  // queue passed by the camera).
  void Update();
  // Creates until the waiting queue is empty or its head is out of reach.
  void WarmUp();
  // Removes every created object and empties both queues.
  void Clear();

  // Counters for tests and benchmarks.
  int created = 0;
  int removed = 0;

 private:
  bool CreateHead();
  WorldStreamHost* host_ = nullptr;
};

class WorldStream {
 public:
  static constexpr float kBuildingsViewDistance = 400;
  static constexpr float kDecorationsViewDistance = 1000;
  static constexpr float kTerrainViewDistance = 1000;
  // City tiles laid since the last clear (the first three use tile 0 of their tier).
  static int numCityTilesCreated;

  // The scene data (owned by the caller, kept for the stream's life).
  struct Data {
    std::vector<TerrainInfo>* terrainInfo = nullptr;
    std::vector<DecorationGroup>* decorationGroups = nullptr;
    std::vector<CityGroup>* cityGroups = nullptr;
    std::vector<BuildingGroup>* groupsData = nullptr;
  };

  // Creation: the queues, the start terrain and every tile manager's Init (decorations first).
  void Create(const Data& data, WorldStreamHost* host, float viewDistance);

  void Clear();
  void WarmUp();
  void UpdateChunks(int rawScore);
  // Lays one chunk of terrain T at z0 and returns the next terrain.
  const TerrainInfo* GenerateChunk(const TerrainInfo& terrain, int z0, int rawScore);

  const TerrainInfo* GetTerrainInfo(std::string_view name) const;
  DecorationGroup* GetDecorationGroup(std::string_view name) const;
  CityGroup* GetCityGroup(std::string_view name) const;
  // "Tutorial0" while the tutorial flag is set, else "Default".
  const TerrainInfo* StartTerrain() const;

  int lastTerrainChunk = 0;
  const TerrainInfo* nextTerrainInfo = nullptr;
  float viewDistance = 0;
  WorldObjectManager buildingsManager;
  WorldObjectManager decorationsManager;
  WorldObjectManager terrainManager;
  int chunksGenerated = 0;  // for tests and benchmarks

 private:
  Data data_;
  WorldStreamHost* host_ = nullptr;
};

}  // namespace tf

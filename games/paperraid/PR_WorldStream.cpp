/*
 * Turns terrain, decoration and city data into a level that runs on ahead of the camera.
 * UpdateChunks lays a chunk when the end of the laid ground is within viewDistance, and
 * GenerateChunk fills the queues with plain records and picks the terrain that follows. Scene
 * objects come later, when a WorldObjectManager moves a record from its waiting queue to its
 * active one. lastTerrainChunk and nextTerrainInfo carry the stream from chunk to chunk, so Create
 * has to run first, and Clear puts both back to the start. Terrain pointers lead into the caller's
 * vector, which must not be resized while the stream is in use.
 */
#include "games/paperraid/PR_WorldStream.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "games/paperraid/PaperraidSettings.h"

#include <cmath>
#include <set>

namespace tf {

int WorldStream::numCityTilesCreated = 0;

namespace {

// The set holds the full text until the program ends, so a problem met again in every chunk warns
// once, while two terrains with the same problem still warn separately.
void LogOnce(const std::string& message) {
  static std::set<std::string> logged;
  if (logged.insert(message).second) LogWarning(message);
}

}  // namespace

void TerrainInfo::Fields(FieldTable<TerrainInfo>& t) {
  t.Add("name", &TerrainInfo::name);
  t.Add("model", &TerrainInfo::model);
  t.Add("length", &TerrainInfo::length);
  t.Add("tilesLength", &TerrainInfo::tilesLength);
  t.Add("minScore", &TerrainInfo::minScore);
  t.Add("availableTerrains", &TerrainInfo::availableTerrains);
  t.Add("availableDecorations", &TerrainInfo::availableDecorations);
  t.Add("availableCities", &TerrainInfo::availableCities);
}

// --- queues

bool WorldObjectManager::CreateHead() {
  if (queuedObjects.empty() || !host_) return false;
  WorldObjectData& head = queuedObjects.front();
  // With viewDistance 400 and the camera at 100, a head at 499 is created and one at 500 waits.
  if (!(head.position.z < host_->CameraZ() + viewDistance)) return false;
  // The copy is needed because head dangles after pop_front. A null from Create is stored as well:
  // the record still becomes active and is counted.
  WorldObjectData record = head;
  queuedObjects.pop_front();
  record.model = host_->Create(record);
  ++created;
  activeObjects.push_back(record);
  return true;
}

void WorldObjectManager::Update() {
  CreateHead();
  if (!activeObjects.empty() && host_) {
    const WorldObjectData& head = activeObjects.front();
    // The far end decides: an object at 600 with length 300 stays until the camera is beyond 900.
    // A record without a live model is dropped and counted too, so it cannot block the queue.
    if (host_->CameraZ() > head.position.z + head.length) {
      if (GameObject* m = head.model.Get()) host_->Remove(m);
      ++removed;
      activeObjects.pop_front();
    }
  }
}

void WorldObjectManager::WarmUp() {
  while (CreateHead()) {
  }
}

void WorldObjectManager::Clear() {
  for (const WorldObjectData& r : activeObjects) {
    if (GameObject* m = r.model.Get(); m && host_) host_->Remove(m);
  }
  activeObjects.clear();
  queuedObjects.clear();
}

// --- the stream

void WorldStream::Create(const Data& data, WorldStreamHost* host, float distance) {
  data_ = data;
  host_ = host;
  viewDistance = distance;
  // The managers are replaced outright, so objects of an earlier run would be forgotten without a
  // Remove. Call Clear first when a stream is created again.
  buildingsManager = WorldObjectManager(host, kBuildingsViewDistance);
  decorationsManager = WorldObjectManager(host, kDecorationsViewDistance);
  terrainManager = WorldObjectManager(host, kTerrainViewDistance);
  nextTerrainInfo = StartTerrain();
  if (data_.groupsData) {
    if (data_.decorationGroups)
      for (DecorationGroup& g : *data_.decorationGroups) g.tileManager.Init(*data_.groupsData);
    if (data_.cityGroups)
      for (CityGroup& g : *data_.cityGroups) g.tileManager.Init(*data_.groupsData);
  }
}

// Read at Create and at each Clear, so a change of the tutorial flag takes effect with the next
// Clear.
const TerrainInfo* WorldStream::StartTerrain() const {
  const char* name = PaperraidSettings::IsTutorialEnabled() ? "Tutorial0" : "Default";
  const TerrainInfo* t = GetTerrainInfo(name);
  if (!t) LogOnce(std::string("Paperraid: no terrain named '") + name + "'");
  return t;
}

void WorldStream::Clear() {
  buildingsManager.Clear();
  decorationsManager.Clear();
  terrainManager.Clear();
  lastTerrainChunk = 0;
  nextTerrainInfo = StartTerrain();
  numCityTilesCreated = 0;
}

void WorldStream::WarmUp() {
  // Lays one chunk at most; further chunks follow one per UpdateChunks call. The chunk must come
  // before the three WarmUp calls, which can only create what is already queued.
  UpdateChunks(0);
  buildingsManager.WarmUp();
  decorationsManager.WarmUp();
  terrainManager.WarmUp();
}

void WorldStream::UpdateChunks(int rawScore) {
  // With viewDistance 1000, length 300 and the camera at 0, four calls lay chunks at 0, 300, 600
  // and 900. The next, at 1200, waits until the camera reaches 200.
  if (host_ && nextTerrainInfo && static_cast<float>(lastTerrainChunk) <= host_->CameraZ() + viewDistance)
    nextTerrainInfo = GenerateChunk(*nextTerrainInfo, lastTerrainChunk, rawScore);
  buildingsManager.Update();
  decorationsManager.Update();
  terrainManager.Update();
}

const TerrainInfo* WorldStream::GenerateChunk(const TerrainInfo& terrain, int z0, int rawScore) {
  ++chunksGenerated;
  // A chunk of length 0 or less would never move the stream on: it counts as one unit.
  const int length = terrain.length > 0 ? terrain.length : 1;
  if (terrain.length <= 0) LogOnce("Paperraid: terrain '" + terrain.name + "' has no length");
  lastTerrainChunk += length;

  WorldObjectData ground;
  ground.templateObject = terrain.model;
  ground.position = Vector3(0, 0, static_cast<float>(z0));
  ground.length = static_cast<float>(length);
  // A terrain without a model still moves the stream on and still gets its decorations and cities.
  if (terrain.model.Get()) terrainManager.Enqueue(ground);

  std::vector<WorldObjectData> decorations;
  for (const std::string& name : terrain.availableDecorations) {
    DecorationGroup* g = GetDecorationGroup(name);
    if (!g) {
      LogOnce("Decoration group not found: '" + name + "'");
      continue;
    }
    g->tileManager.GenerateTileList(decorations, Vector3(0, 0, static_cast<float>(z0)), rawScore, -1);
  }

  std::vector<WorldObjectData> buildings;
  int step = terrain.tilesLength;
  if (step <= 0) {
    LogOnce("Paperraid: terrain '" + terrain.name + "' has tilesLength " + std::to_string(step) +
            "; one city step per chunk");
    step = length;
  }
  // Length 300 and step 100 give city rows at z0, z0 + 100 and z0 + 200. The same three rows come
  // from length 250, as the test looks only at where a row starts.
  for (int s = 0; s < length; s += step) {
    for (const std::string& name : terrain.availableCities) {
      CityGroup* g = GetCityGroup(name);
      if (!g) {
        LogOnce("City group not found: '" + name + "'");
        continue;
      }
      // The counter rises per city group, not per row: with two cities, tile 0 goes to both in the
      // first row and to the first city in the second. Skipped groups do not count.
      const int tileID = numCityTilesCreated <= 2 ? 0 : -1;
      g->tileManager.GenerateTileList(buildings, Vector3(0, 0, static_cast<float>(z0 + s)), rawScore, tileID);
      ++numCityTilesCreated;
    }
  }
  for (const WorldObjectData& r : buildings) buildingsManager.Enqueue(r);
  for (const WorldObjectData& r : decorations) decorationsManager.Enqueue(r);

  // The next terrain.
  const std::vector<std::string>& next = terrain.availableTerrains;
  std::string chosen;
  // A sole follow-up is taken without a look at its minScore.
  if (next.size() == 1) {
    chosen = next[0];
  } else {
    std::vector<const std::string*> candidates;
    for (const std::string& n : next) {
      const TerrainInfo* t = GetTerrainInfo(n);
      // The distance counts towards the score: rawScore 120 at z0 600 gives 720, so a minScore of
      // 700 is in reach and 800 is not.
      if (t && t->minScore <= rawScore + z0) candidates.push_back(&n);
    }
    if (candidates.empty()) {
      if (!next.empty()) LogOnce("Paperraid: no follow-up of terrain '" + terrain.name + "' is in reach");
      return &terrain;
    }
    chosen = candidates.size() == 1 ? *candidates[0]
                                    : *candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  }
  // Only the sole follow-up can fail here, since candidates holds just names that were already
  // found.
  const TerrainInfo* result = GetTerrainInfo(chosen);
  if (!result) {
    LogOnce("Paperraid: terrain '" + terrain.name + "' names a follow-up that is no terrain: '" + chosen + "'");
    return &terrain;
  }
  return result;
}

const TerrainInfo* WorldStream::GetTerrainInfo(std::string_view name) const {
  if (!data_.terrainInfo) return nullptr;
  for (const TerrainInfo& t : *data_.terrainInfo)
    if (t.name == name) return &t;
  return nullptr;
}

DecorationGroup* WorldStream::GetDecorationGroup(std::string_view name) const {
  if (!data_.decorationGroups) return nullptr;
  for (DecorationGroup& g : *data_.decorationGroups)
    if (g.name == name) return &g;
  return nullptr;
}

CityGroup* WorldStream::GetCityGroup(std::string_view name) const {
  if (!data_.cityGroups) return nullptr;
  for (CityGroup& g : *data_.cityGroups)
    if (g.name == name) return &g;
  return nullptr;
}

}  // namespace tf

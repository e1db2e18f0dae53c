// Paperraid's world is built from text layouts. A layout text lists the objects of one tile, one
// entry per piece between ";": "Group x y z ax ay az" (a building group's name, a position and
// Euler angles in degrees relative to the tile). Tiles are grouped into score tiers, tiers into
// a TileManager; every city and decoration group of the world streamer holds one. Laying out a
// tile picks a tier by score, a tile of the tier and, per entry, a building of the entry's group;
// the result is a list of WorldObjectData that the streamer queues for creation.
//
// Rules kept where the data can be wrong: an entry with fewer than seven fields or a field that
// is not a finite number is skipped and logged (once per text and entry); a score no tier covers
// lays nothing; a layout text that cannot be read lays nothing and is named in the log once.
// The parser, the tier choice and the building choice draw from tf::Random (seedable) and read
// the engine time through BuildingGroup's clock, which tests replace.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class GameObject;

// One object to stream: a template placed in the world. `length` is the distance along z the
// object spans (0 for buildings and decorations); `model` is the instance once created.
struct WorldObjectData {
  Ref<GameObject> templateObject;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float length = 0;
  Ref<GameObject> model;
};

struct TileNodeData {
  int groupID = -1;  // index into the building groups, -1 when the name matched none
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
};

struct TileData {
  std::vector<TileNodeData> tileNodeData;
  bool hasNodeList = true;  // false when the layout text could not be read
};

struct TierData {
  std::vector<TileData> tilesData;
};

// A score tier: the layout texts (names of text resources, relative to the asset root) of the
// tiles laid for total scores from startScore to endScore (0: open-ended).
struct TierInfo {
  std::vector<std::string> tilesData;
  int startScore = 0;
  int endScore = 0;

  bool Covers(int score) const { return startScore <= score && (endScore >= score || endScore == 0); }
  static void Fields(FieldTable<TierInfo>& t);
};

class BuildingGroup {
 public:
  struct BuildingData {
    std::string name;  // the toy's name for locked buildings
    Ref<GameObject> templateObject;
    bool isLocked = false;
    float spawnDelay = 0;  // seconds; 0 or less: no delay
    static void Fields(FieldTable<BuildingData>& t);
  };
  // One row of the class-wide spawn-delay table.
  struct SpawnData {
    std::string buildingName;
    float lastSpawnTime = 0;
    float spawnDelay = 0;
  };

  std::string name;
  std::vector<BuildingData> buildingData;
  const BuildingData* building = nullptr;  // chosen for the tile being laid out

  // The template for the next node of this group in the tile being laid out, or null.
  GameObject* GetBuildingFromGroup();
  const BuildingData* ChooseBuilding();
  void ResetSelectedBuilding() { building = nullptr; }

  static bool CanSpawn(std::string_view buildingName);
  static void SetSpawnTime(std::string_view buildingName, float delay);
  // The table, created on first need and never cleared; null before.
  static const std::vector<SpawnData>* SpawnTable();
  // Engine time in seconds since launch (Time::time unless replaced by a test).
  static std::function<float()>& Clock();
  // Test support only: forgets the table (the game never clears it).
  static void ResetSpawnTableForTest();

  static void Fields(FieldTable<BuildingGroup>& t);
};

class TileManager {
 public:
  std::vector<TierInfo> tiersInfo;
  // Built by Init.
  std::vector<BuildingGroup>* groupData = nullptr;
  std::vector<TierData> tierData;

  virtual ~TileManager() = default;
  TileManager() = default;
  TileManager(const TileManager&) = default;
  TileManager& operator=(const TileManager&) = default;

  // Keeps the groups and parses every tier's layout texts against their names.
  void Init(std::vector<BuildingGroup>& groups);
  // Appends the tile's objects to `output`; a tile id below 0 draws one.
  void GenerateTileList(std::vector<WorldObjectData>& output, const Vector3& offset, int rawScore, int tileID);
  // The tier for total score T (uniform among the covering tiers), or -1 when none covers it.
  int ChooseTier(int score) const;
  virtual int GetTileID(int tierID);

  static void Fields(FieldTable<TileManager>& t);
};

struct CityGroup {
  std::string name;
  TileManager tileManager;
  static void Fields(FieldTable<CityGroup>& t);
};

struct DecorationGroup {
  std::string name;
  TileManager tileManager;
  static void Fields(FieldTable<DecorationGroup>& t);
};

// Parses one layout text against the building groups' names. `textName` names the text in log
// lines about skipped entries.
TileData ParseLayoutText(std::string_view text, const std::vector<std::string>& groupNames, std::string_view textName);
// The same, with one list of skipped entries ("text: entry") for the layout checks.
TileData ParseLayoutText(std::string_view text, const std::vector<std::string>& groupNames, std::string_view textName,
                         std::vector<std::string>* problems);
// A locale-independent reading of a float in the standard text form (sign, decimal point,
// exponent; surrounding white space allowed). False for anything else or a non-finite value.
bool ParseLayoutFloat(std::string_view field, float& out);

}  // namespace tf

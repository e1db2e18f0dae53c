/*
 * Turns layout texts into lists of objects to create. TileManager::Init parses each tier's texts
 * into nodes that refer to building groups by index, so it has to run before GenerateTileList.
 * That method picks a tier and a tile, clears each group's selection, then asks the node's group
 * for a template and appends one record per node that gets one. Spawn delays sit in one table
 * shared by all groups, so a building placed through one group also holds back the same name in
 * others.
 */
#include "games/paperraid/PR_LayoutData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/TextResource.h"
#include "games/paperraid/PaperraidSettings.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <set>

namespace tf {

namespace {

// Stays null until the first SetSpawnTime, which lets SpawnTable tell "never needed" from a table
// with rows.
std::unique_ptr<std::vector<BuildingGroup::SpawnData>>& SpawnTableStore() {
  static std::unique_ptr<std::vector<BuildingGroup::SpawnData>> table;
  return table;
}

// Bad data is reported once per message, however often the tile is laid.
void LogOnce(const std::string& message) {
  static std::set<std::string> logged;
  if (logged.insert(message).second) LogWarning(message);
}

// A fixed set of characters instead of isspace, so the result depends neither on the locale nor on
// the sign of char.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// --- fields

void TierInfo::Fields(FieldTable<TierInfo>& t) {
  t.Add("tilesData", &TierInfo::tilesData);
  t.Add("startScore", &TierInfo::startScore);
  t.Add("endScore", &TierInfo::endScore);
}

void BuildingGroup::BuildingData::Fields(FieldTable<BuildingData>& t) {
  t.Add("name", &BuildingData::name);
  // The data key differs from the member name because "template" is a C++ keyword.
  t.Add("template", &BuildingData::templateObject);
  t.Add("isLocked", &BuildingData::isLocked);
  t.Add("spawnDelay", &BuildingData::spawnDelay);
}

void BuildingGroup::Fields(FieldTable<BuildingGroup>& t) {
  t.Add("name", &BuildingGroup::name);
  t.Add("buildingData", &BuildingGroup::buildingData);
}

void TileManager::Fields(FieldTable<TileManager>& t) { t.Add("tiersInfo", &TileManager::tiersInfo); }

void CityGroup::Fields(FieldTable<CityGroup>& t) {
  t.Add("name", &CityGroup::name);
  t.Add("tileManager", &CityGroup::tileManager);
}

void DecorationGroup::Fields(FieldTable<DecorationGroup>& t) {
  t.Add("name", &DecorationGroup::name);
  t.Add("tileManager", &DecorationGroup::tileManager);
}

// --- parsing

bool ParseLayoutFloat(std::string_view field, float& out) {
  size_t b = 0, e = field.size();
  while (b < e && IsBlank(field[b])) ++b;
  while (e > b && IsBlank(field[e - 1])) --e;
  std::string_view s = field.substr(b, e - b);
  // from_chars does not accept a leading plus, so it is removed first. A second sign is refused
  // here, since "+-5" would otherwise be read as -5.
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) return false;
  }
  if (s.empty()) return false;
  float v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole field must be consumed, so "1.5x" fails, and isfinite refuses the "inf" and "nan"
  // that from_chars accepts. On failure `out` keeps its old value.
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

TileData ParseLayoutText(std::string_view text, const std::vector<std::string>& groupNames, std::string_view textName) {
  return ParseLayoutText(text, groupNames, textName, nullptr);
}

TileData ParseLayoutText(std::string_view text, const std::vector<std::string>& groupNames, std::string_view textName,
                         std::vector<std::string>* problems) {
  TileData tile;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    // Drops short remains without a report, such as a line end after the last ";". No valid entry
    // is this short: seven fields need six blanks between them.
    if (entry.size() <= 5) continue;

    std::vector<std::string_view> fields;
    size_t f = 0;
    // Splits at single blanks and stops after seven fields, so further text in the entry is
    // ignored. Two blanks in a row give an empty field, which then fails as a number.
    while (fields.size() < 7) {
      size_t blank = entry.find(' ', f);
      if (blank == std::string_view::npos) {
        fields.push_back(entry.substr(f));
        break;
      }
      fields.push_back(entry.substr(f, blank - f));
      f = blank + 1;
    }
    float v[6] = {};
    bool ok = fields.size() == 7;
    for (size_t i = 1; ok && i < 7; ++i) ok = ParseLayoutFloat(fields[i], v[i - 1]);
    if (!ok) {
      std::string problem = std::string(textName) + ": entry '" + std::string(entry) + "' skipped (" +
                            (fields.size() < 7 ? "fewer than seven fields" : "a field is not a number") + ")";
      if (problems) problems->push_back(problem);
      LogOnce("Paperraid layout " + problem);
      continue;
    }
    TileNodeData node;
    // The first group with the name wins. An unknown name keeps groupID -1; the node stays in the
    // tile and GenerateTileList passes over it.
    for (size_t g = 0; g < groupNames.size(); ++g) {
      if (groupNames[g] == fields[0]) {
        node.groupID = static_cast<int>(g);
        break;
      }
    }
    node.position = Vector3(v[0], v[1], v[2]);
    node.rotation = Euler(v[3], v[4], v[5]);
    tile.tileNodeData.push_back(node);
  }
  return tile;
}

// --- building groups

std::function<float()>& BuildingGroup::Clock() {
  static std::function<float()> clock = [] { return Time::time(); };
  return clock;
}

const std::vector<BuildingGroup::SpawnData>* BuildingGroup::SpawnTable() { return SpawnTableStore().get(); }

void BuildingGroup::ResetSpawnTableForTest() { SpawnTableStore().reset(); }

// A name without a row has not been delayed yet and may spawn. Placed at 10 s with a delay of 5, a
// building is allowed again from 15 s on.
bool BuildingGroup::CanSpawn(std::string_view buildingName) {
  const auto& table = SpawnTableStore();
  if (!table) return true;
  for (const SpawnData& d : *table) {
    if (d.buildingName == buildingName) return Clock()() >= d.lastSpawnTime + d.spawnDelay;
  }
  return true;
}

// Updates the existing row or adds one, keeping a single row per name, which CanSpawn relies on as
// it stops at the first match.
void BuildingGroup::SetSpawnTime(std::string_view buildingName, float delay) {
  auto& table = SpawnTableStore();
  if (!table) table = std::make_unique<std::vector<SpawnData>>();
  const float now = Clock()();
  for (SpawnData& d : *table) {
    if (d.buildingName == buildingName) {
      d.lastSpawnTime = now;
      d.spawnDelay = delay;
      return;
    }
  }
  table->push_back({std::string(buildingName), now, delay});
}

// A building without delay is kept for all further nodes of the group until ResetSelectedBuilding;
// a delayed one is drawn anew for each node. `building` points into buildingData, so that vector
// must not change while a selection is held. Null means that every building is locked or still
// waiting.
const BuildingGroup::BuildingData* BuildingGroup::ChooseBuilding() {
  if (building && building->spawnDelay <= 0) return building;
  std::vector<const BuildingData*> candidates;
  for (const BuildingData& b : buildingData) {
    const bool available = !b.isLocked || PaperraidSettings::IsToyUnlocked(b.name);
    const bool timely = b.spawnDelay <= 0 || CanSpawn(b.name);
    if (available && timely) candidates.push_back(&b);
  }
  if (candidates.empty()) return nullptr;
  building = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  // Stamped at the choice, so the delay already applies to the next node of the same tile.
  if (building->spawnDelay > 0) SetSpawnTime(building->name, building->spawnDelay);
  return building;
}

GameObject* BuildingGroup::GetBuildingFromGroup() {
  const BuildingData* b = ChooseBuilding();
  return b ? b->templateObject.Get() : nullptr;
}

// --- tile managers

void TileManager::Init(std::vector<BuildingGroup>& groups) {
  groupData = &groups;
  std::vector<std::string> names;
  names.reserve(groups.size());
  for (const BuildingGroup& g : groups) names.push_back(g.name);
  tierData.clear();
  tierData.reserve(tiersInfo.size());
  for (const TierInfo& tier : tiersInfo) {
    TierData data;
    for (const std::string& textName : tier.tilesData) {
      std::optional<std::string> text = LoadTextResource(textName);
      if (!text) {
        LogOnce("Paperraid layout text could not be read: '" + textName + "'");
        // An empty placeholder keeps tile ids in step with the order of the tier's text names.
        TileData missing;
        missing.hasNodeList = false;
        data.tilesData.push_back(std::move(missing));
        continue;
      }
      data.tilesData.push_back(ParseLayoutText(*text, names, textName));
    }
    tierData.push_back(std::move(data));
  }
}

// Tiers may overlap. With ranges 0 to 1000 and 500 to 0 (open), score 700 draws between both,
// while 1200 leaves only the second.
int TileManager::ChooseTier(int score) const {
  std::vector<int> eligible;
  for (size_t i = 0; i < tiersInfo.size(); ++i) {
    if (tiersInfo[i].Covers(score)) eligible.push_back(static_cast<int>(i));
  }
  if (eligible.empty()) return -1;
  return eligible[static_cast<size_t>(Random::Range(0, static_cast<int>(eligible.size())))];
}

int TileManager::GetTileID(int tierID) {
  if (tierID < 0 || static_cast<size_t>(tierID) >= tierData.size()) return 0;
  return Random::Range(0, static_cast<int>(tierData[static_cast<size_t>(tierID)].tilesData.size()));
}

void TileManager::GenerateTileList(std::vector<WorldObjectData>& output, const Vector3& offset, int rawScore,
                                   int tileID) {
  // The tier is chosen for where the tile lies, not where the player is: raw score 300 and offset
  // z 1200 give 1500.
  const int score = rawScore + static_cast<int>(std::nearbyint(offset.z));
  const int tier = ChooseTier(score);
  if (tier < 0 || static_cast<size_t>(tier) >= tierData.size()) {
    LogOnce("Paperraid: no tier covers score " + std::to_string(score));
    return;
  }
  if (tileID < 0) tileID = GetTileID(tier);
  const TierData& data = tierData[static_cast<size_t>(tier)];
  // Checked for drawn ids as well as given ones, because GetTileID is virtual and returns 0 for an
  // unknown tier.
  if (tileID < 0 || static_cast<size_t>(tileID) >= data.tilesData.size()) {
    LogOnce("No Tile Data");
    return;
  }
  const TileData& tile = data.tilesData[static_cast<size_t>(tileID)];
  if (!tile.hasNodeList) {
    LogOnce("No Tile Node Data");
    return;
  }
  if (!groupData) return;
  // Without this, a group would keep the undelayed building of an earlier tile for good.
  for (BuildingGroup& g : *groupData) g.ResetSelectedBuilding();
  for (const TileNodeData& node : tile.tileNodeData) {
    if (node.groupID < 0 || static_cast<size_t>(node.groupID) >= groupData->size()) continue;
    GameObject* templ = (*groupData)[static_cast<size_t>(node.groupID)].GetBuildingFromGroup();
    if (!templ) continue;
    WorldObjectData record;
    record.templateObject = templ;
    record.position = node.position + offset;
    record.rotation = node.rotation;
    record.length = 0;
    output.push_back(record);
  }
}

}  // namespace tf

// DroidcolonyView, the world side: fields, launch, the map and its queries, the fade list and
// the save. Sections: [fields] [launch] [map] [stored values] [show and hide].
#include "games/droidcolony/DroidcolonyView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavSurface.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_Droid.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "shell/controller/MainController.h"

#include <cmath>
#include <stdexcept>

namespace tf {

// Builds the colony's world from scene markers and stored values, then answers questions about it.
// internalInit drives the launch: it seeds a first droid record if needed, empties the lists,
// creates the tiles and the walkable surface, loads the droids, settles the flag's tile and ends
// with the catch-up. ownedTiles holds the tiles; the plain list, the map grid, the index and the
// fade list hold bare addresses into it, so they have to be rebuilt or emptied whenever it is.
// Agents live as objects under the colony root, and the droid and virus lists only refer to them.
// Small values such as colour counts and skin unlocks go straight to PlayerPrefs and are not
// cached here.
TF_REGISTER_COMPONENT(DroidcolonyView);

namespace {

// Turns an empty scene reference into an exception that names the field, so a badly wired scene
// stops the launch at once instead of failing later on a null pointer.
template <typename T>
T& Required(const Ref<T>& ref, const char* field) {
  T* p = ref.Get();
  if (!p) throw std::runtime_error(std::string("the scene field \"") + field + "\" is missing");
  return *p;
}

}  // namespace

// ------------------------------------------------------------------------------- [fields]

DroidcolonyView::DroidcolonyView() : GameBaseView("Droidcolony", "DC") {}

// Each string is the name the scene data uses and is separate from the member pointer beside it: a
// member may be renamed freely, but its string has to keep matching the scene. Energy and capacity
// are absent because LoadData fills them from the stored values.
void DroidcolonyView::Fields(FieldTable<DroidcolonyView>& t) {
  t.Base<GameBaseView>();
  t.Add("virusTemplate", &DroidcolonyView::virusTemplate);
  t.Add("droidTemplate", &DroidcolonyView::droidTemplate);
  t.Add("root", &DroidcolonyView::root);
  t.Add("tileNodesRoot", &DroidcolonyView::tileNodesRoot);
  t.Add("rubbleModelSmallTemplate", &DroidcolonyView::rubbleModelSmallTemplate);
  t.Add("rubbleModelMediumTemplate", &DroidcolonyView::rubbleModelMediumTemplate);
  t.Add("rubbleModelLargeTemplate", &DroidcolonyView::rubbleModelLargeTemplate);
  t.Add("coinPickupTemplate", &DroidcolonyView::coinPickupTemplate);
  t.Add("colorPickupModelTemplate", &DroidcolonyView::colorPickupModelTemplate);
  t.Add("tileModelTemplate", &DroidcolonyView::tileModelTemplate);
  t.Add("healDroidColor", &DroidcolonyView::healDroidColor);
  t.Add("walkDroidColor", &DroidcolonyView::walkDroidColor);
  t.Add("damageVirusColor", &DroidcolonyView::damageVirusColor);
  t.Add("constructionColor", &DroidcolonyView::constructionColor);
  t.Add("colorVariations", &DroidcolonyView::colorVariations);
  t.Add("motherbase", &DroidcolonyView::motherbase);
  t.Add("actionFlag", &DroidcolonyView::actionFlag);
  t.Add("guiRoot", &DroidcolonyView::guiRoot);
  t.Add("actionFlagProgress", &DroidcolonyView::actionFlagProgress);
  t.Add("actionFlagProgressBar", &DroidcolonyView::actionFlagProgressBar);
  t.Add("virusTarget", &DroidcolonyView::virusTarget);
  t.Add("droidsLabel", &DroidcolonyView::droidsLabel);
  t.Add("availableDataLabel", &DroidcolonyView::availableDataLabel);
  t.Add("availableEnergyLabel", &DroidcolonyView::availableEnergyLabel);
  t.Add("upgradeTimePriceLabel", &DroidcolonyView::upgradeTimePriceLabel);
  t.Add("availableDataProgress", &DroidcolonyView::availableDataProgress);
  t.Add("energyBar", &DroidcolonyView::energyBar);
  t.Add("upgradeTimeButton", &DroidcolonyView::upgradeTimeButton);
  t.Add("buildDroidButton", &DroidcolonyView::buildDroidButton);
  t.Add("buildDroidButtonBuild", &DroidcolonyView::buildDroidButtonBuild);
  t.Add("buildDroidButtonBackground", &DroidcolonyView::buildDroidButtonBackground);
  t.Add("buildDroidButtonAnimator", &DroidcolonyView::buildDroidButtonAnimator);
  t.Add("buildDroidButtonSprite", &DroidcolonyView::buildDroidButtonSprite);
  t.Add("recolourButton", &DroidcolonyView::recolourButton);
  t.Add("notificationsButton", &DroidcolonyView::notificationsButton);
  t.Add("gainGoldAnimator", &DroidcolonyView::gainGoldAnimator);
  t.Add("tutorialRecharge", &DroidcolonyView::tutorialRecharge);
  t.Add("tutorialBuild", &DroidcolonyView::tutorialBuild);
  t.Add("tutorialNotifications", &DroidcolonyView::tutorialNotifications);
  t.Add("outOfEnergyFX", &DroidcolonyView::outOfEnergyFX);
  t.Add("takeCoinTemplate", &DroidcolonyView::takeCoinTemplate);
  t.Add("takeColorFXTemplate", &DroidcolonyView::takeColorFXTemplate);
  t.Add("backgroundSoundSource", &DroidcolonyView::backgroundSoundSource);
  t.Add("backgroundAlarmSoundSource", &DroidcolonyView::backgroundAlarmSoundSource);
  t.Add("collectDataSoundSource", &DroidcolonyView::collectDataSoundSource);
  t.Add("gainGoldSoundSource", &DroidcolonyView::gainGoldSoundSource);
  t.Add("colorPickupAudioSource", &DroidcolonyView::colorPickupAudioSource);
  t.Add("setActionFlagSoundSource", &DroidcolonyView::setActionFlagSoundSource);
  t.Add("onSelectDroidSoundSource", &DroidcolonyView::onSelectDroidSoundSource);
  t.Add("flagProgressAudioSource", &DroidcolonyView::flagProgressAudioSource);
  t.Add("targetVirusAudioSource", &DroidcolonyView::targetVirusAudioSource);
  t.Add("rechargeSoundSource", &DroidcolonyView::rechargeSoundSource);
  t.Add("energyFullSoundSource", &DroidcolonyView::energyFullSoundSource);
  t.Add("upgradeSoundSource", &DroidcolonyView::upgradeSoundSource);
  t.Add("clickSoundSource", &DroidcolonyView::clickSoundSource);
  t.Add("buildDroidGUI", &DroidcolonyView::buildDroidGUI);
  t.Add("buildDroidGUICamera", &DroidcolonyView::buildDroidGUICamera);
  t.Add("orthoZoomSpeed", &DroidcolonyView::orthoZoomSpeed);
  t.Add("buildDroidGUIDroid", &DroidcolonyView::buildDroidGUIDroid);
  t.Add("buildDroidGUIDroidNode", &DroidcolonyView::buildDroidGUIDroidNode);
  t.Add("buildDroidGUISkinLock", &DroidcolonyView::buildDroidGUISkinLock);
  t.Add("buildDroidGUIUnlockButton", &DroidcolonyView::buildDroidGUIUnlockButton);
  t.Add("buildDroidGUIBuildButton", &DroidcolonyView::buildDroidGUIBuildButton);
  t.Add("buildDroidGUIApplyButton", &DroidcolonyView::buildDroidGUIApplyButton);
  t.Add("buildDroidGUILeftButton", &DroidcolonyView::buildDroidGUILeftButton);
  t.Add("buildDroidGUIRightButton", &DroidcolonyView::buildDroidGUIRightButton);
  t.Add("buildDroidGUIColorSelection", &DroidcolonyView::buildDroidGUIColorSelection);
  t.Add("buildDroidGUIColorSelectButton", &DroidcolonyView::buildDroidGUIColorSelectButton);
  t.Add("buildDroidGUIColorSelectButtonColor", &DroidcolonyView::buildDroidGUIColorSelectButtonColor);
  t.Add("buildDroidGUIColorSelectionButton", &DroidcolonyView::buildDroidGUIColorSelectionButton);
  t.Add("buildDroidGUIColorSelectionButtonColor", &DroidcolonyView::buildDroidGUIColorSelectionButtonColor);
  t.Add("buildDroidGUIColorSelectionButtonColorCount", &DroidcolonyView::buildDroidGUIColorSelectionButtonColorCount);
  t.Add("buildDroidGUIBuildButtonPrice", &DroidcolonyView::buildDroidGUIBuildButtonPrice);
  t.Add("buildDroidGUIName", &DroidcolonyView::buildDroidGUIName);
  t.Add("buildDroidGUIDescription", &DroidcolonyView::buildDroidGUIDescription);
  t.Add("buildDroidGUIOutlineActiveColor", &DroidcolonyView::buildDroidGUIOutlineActiveColor);
  t.Add("buildDroidGUIOutlineInactiveColor", &DroidcolonyView::buildDroidGUIOutlineInactiveColor);
  t.Add("skinNames", &DroidcolonyView::skinNames);
  t.Add("skinDescriptions", &DroidcolonyView::skinDescriptions);
  t.Add("notEnoughCoinsSound", &DroidcolonyView::notEnoughCoinsSound);
  t.Add("droidSpawnSoundSource", &DroidcolonyView::droidSpawnSoundSource);
}

// ------------------------------------------------------------------------------- [launch]

void DroidcolonyView::LoadData() {
  // Capacity comes first because the energy check on the next line takes it as the upper limit.
  baseEnergyTime = DC_ColonyRules::CheckedBaseEnergyTime(PlayerPrefs::GetInt(kBaseEnergyTimeKey, DC_ColonyRules::kBaseEnergyTime));
  availableEnergy = DC_ColonyRules::CheckedAvailableEnergy(PlayerPrefs::GetFloat(kAvailableEnergyKey, 0), baseEnergyTime);
  if (GameObject* flag = actionFlag.Get()) {
    // Only the flag's position is restored here, with the starting tile's coordinates standing in
    // for missing keys. No tile is looked up; internalInit does that once the map exists.
    const int x = PlayerPrefs::GetInt(kActionFlagXKey, DC_ColonyRules::kFlagDefaultX);
    const int z = PlayerPrefs::GetInt(kActionFlagZKey, DC_ColonyRules::kFlagDefaultZ);
    flag->transform().SetPosition(Vector3(static_cast<float>(x), 0, static_cast<float>(z)));
  }
  // A stamp that does not read (empty, damaged) counts as now and is written anew.
  if (PlayerPrefs::HasKey(kLastTickTimeKey) && !ParseCulture(PlayerPrefs::GetString(kLastTickTimeKey), DateTimeKind::Utc))
    UpdateLastTickTime();
}

// The order matters. The scene checks come before anything is stored or destroyed, the seed record
// before the droids are loaded, the map before the surface and the flag's tile, and the catch-up
// after all of them.
void DroidcolonyView::internalInit() {
  // The root goes inactive first, so the agents created under it during the launch belong to a
  // hidden colony until the view is shown.
  Required(root, "root").SetActive(false);
  Required(tileNodesRoot, "tileNodesRoot");
  // Ids 0, 1 and 2 are the workshop's starting choices, so a palette of two entries throws while
  // one of three or more passes.
  if (colorVariations.size() < 3) throw std::runtime_error("the scene field \"colorVariations\" needs the three free colours");

  // The very first launch seeds one droid record at the flag's starting tile.
  if (PlayerPrefs::GetInt(kFirstLaunchKey, 1) == 1) {
    // LoatAI below accepts a record only if its health is above 0, so this value is what makes
    // droid 0 appear on the first launch.
    PlayerPrefs::SetFloat("DC_Droid_0_Health", 100);
    PlayerPrefs::SetFloat("DC_Droid_0_DigsiteLocationX", static_cast<float>(DC_ColonyRules::kFlagDefaultX));
    PlayerPrefs::SetFloat("DC_Droid_0_DigsiteLocationZ", static_cast<float>(DC_ColonyRules::kFlagDefaultZ));
    PlayerPrefs::SetInt(kFirstLaunchKey, 0);
  }

  // A second launch of the same view (tests, benchmarks) starts from an empty colony.
  for (auto* list : {&*droids, &*viruses})
    for (const Ref<GameObject>& a : *list)
      if (GameObject* g = a.Get()) g->world().Destroy(g);
  // This destroys the tile objects, which leaves dangling addresses in the lists cleared next, in
  // the old grid, and in plainTiles and tileIndex until CreateMap empties them. Nothing may look
  // up a tile in between.
  ownedTiles->clear();
  tiles->clear();
  tileUpdate->clear();
  droids->clear();
  viruses->clear();
  selectedDroid = nullptr;
  *tileMap = std::make_unique<DC_TileQueries::Grid<DC_Tile>>();
  // Without this reset InitTiles would return early and the newly made tiles would never be
  // initialised.
  isTilesInited = false;
  // The surface below takes its cells from the tile list this call fills, and the flag lookup
  // further down needs the grid.
  CreateMap();
  BuildNavSurface();
  LoatAI("Droid", droidTemplate, *droids);

  // The flag's tile; a stored position without a tile falls back to the starting tile.
  DC_Tile* flagTile = nullptr;
  if (GameObject* flag = actionFlag.Get()) {
    // Converting a float that does not fit an int is undefined, so NaN, infinities and anything
    // from 1e8 up are kept away from the cast; 1e8 itself is well inside the int range. The cast
    // truncates, so 19998.7 means tile 19998 here, while GetChipAt would round it to 19999.
    const Vector3 p = flag->transform().position();
    if (std::isfinite(p.x) && std::isfinite(p.z) && std::fabs(p.x) < 1e8f && std::fabs(p.z) < 1e8f)
      flagTile = GetChip(static_cast<int>(p.x), static_cast<int>(p.z));  // fractions cut off
  }
  // Moving the flag along with the fallback keeps its visible position and its tile in agreement.
  // If the starting tile is missing too, the flag stays where it was and the colony has no flag
  // tile.
  if (!flagTile) {
    flagTile = GetChip(DC_ColonyRules::kFlagDefaultX, DC_ColonyRules::kFlagDefaultZ);
    if (flagTile)
      if (GameObject* flag = actionFlag.Get()) flag->transform().SetPosition(flagTile->GetPosition());
  }
  *actionFlagTile = flagTile;
  *actionFlagProgressTile = nullptr;
  locateObjectTransform = nullptr;
  isRecharging = false;
  // The catch-up works on the tiles, droids and flag and then stores the colony with a new stamp,
  // so it has to run last; any earlier it would save a half-loaded colony.
  FastForward(false);
}

// Makes one tile per direct child of tileNodesRoot. All tiles share a single look object, which
// they see as const, so templates and colours are not repeated per tile.
void DroidcolonyView::CreateMap() {
  auto look = std::make_shared<DC_TileLook>();
  look->rubbleModelSmallTemplate = rubbleModelSmallTemplate;
  look->rubbleModelMediumTemplate = rubbleModelMediumTemplate;
  look->rubbleModelLargeTemplate = rubbleModelLargeTemplate;
  look->coinModelTemplate = coinPickupTemplate;
  look->colorPickupTemplate = colorPickupModelTemplate;
  look->tileModelTemplate = tileModelTemplate;
  look->healDroidColor = healDroidColor;
  look->damageVirusColor = damageVirusColor;
  look->walkDroidColor = walkDroidColor;
  look->constructionColor = constructionColor;
  look->colorVariations = colorVariations;
  look->motherbase = motherbase;
  std::shared_ptr<const DC_TileLook> shared = look;
  *tileLook = shared;

  Transform& markers = tileNodesRoot->transform();
  ownedTiles->reserve(static_cast<size_t>(markers.childCount()));
  tiles->reserve(static_cast<size_t>(markers.childCount()));
  plainTiles->clear();
  tileIndex->clear();
  for (Transform* marker : markers.children()) {
    // Only the first letter decides, and case counts: "C12" is central, "c12" is not. The empty
    // check protects the access to character 0.
    const bool central = !marker->gameObject().name().empty() && marker->gameObject().name()[0] == 'C';
    // The index below is read from the list's size before the tile is appended, so the first tile
    // gets 0. tiles, plainTiles and ownedTiles are all appended once per marker and therefore
    // agree on that number.
    auto tile = std::make_unique<DC_Tile>(mainController.Get(), *marker, central, shared);
    (*tileIndex)[tile.get()] = static_cast<int>(tiles->size());
    // This is the address of the state inside the tile, not a copy, so writing through plainTiles
    // changes the tile itself.
    plainTiles->push_back(&tile->MutableState());
    tiles->push_back(tile.get());
    SaveChipToMap(tile.get());
    // Moving the unique_ptr does not move the tile on the heap, so the addresses handed out above
    // stay valid. It comes last because the local pointer is null afterwards.
    ownedTiles->push_back(std::move(tile));
  }
}

// Needs the tiles from CreateMap. A world without a NavModule simply gets no surface. Each tile
// contributes a cell whatever its state, so rubble does not cut holes in the surface.
void DroidcolonyView::BuildNavSurface() {
  NavModule* nav = gameObject().world().GetModule<NavModule>();
  if (!nav) return;
  std::vector<NavCell> cells;
  cells.reserve(tiles->size());
  for (const DC_Tile* t : *tiles)
    cells.push_back({static_cast<float>(t->GetPositionX()), static_cast<float>(t->GetPositionZ())});
  nav->surface().Build(cells);
}

// Every stored droid record with health above 0, in id order, under the (inactive) colony root.
void DroidcolonyView::LoatAI(const std::string& type, const Ref<GameObject>& templateObject,
                             std::vector<Ref<GameObject>>& list) {
  // Without a template no agent is made, and the stored records are left untouched.
  GameObject* t = templateObject.Get();
  if (!t) return;
  // The whole id range is scanned because records can have gaps. With living droids 0 and 2 and
  // none at 1, the list gets two entries, so a position in the list is not a droid's id.
  for (int id = 0; id < DC_AI::kMaxAI; ++id) {
    const float health = DC_AgentRules::CheckedHealth(PlayerPrefs::GetFloat(DC_AI::RecordKey(type, id, "_Health"), 0));
    // A missing record reads as 0 and is skipped. Written as a negated comparison, the test would
    // skip NaN as well.
    if (!(health > 0)) continue;
    GameObject* agent = gameObject().world().Instantiate(*t, &root->transform());
    list.push_back(agent);
    if (DC_AI* ai = agent->GetComponent<DC_AI>()) ai->LoadWithID(id, type);
  }
}

// The common part of DeployDroid and DeployVirus: it creates and lists the agent but gives it no
// record. When the template or the root is missing it returns null and the list is unchanged.
GameObject* DroidcolonyView::Deploy(const Ref<GameObject>& templateObject, std::vector<Ref<GameObject>>& list, int x,
                                    int z) {
  GameObject* t = templateObject.Get();
  GameObject* parent = root.Get();
  if (!t || !parent) return nullptr;
  const Vector3 at(static_cast<float>(x), 0, static_cast<float>(z));
  GameObject* agent = gameObject().world().Instantiate(*t, at, IdentityQuat(), &parent->transform());
  // The navigation agent keeps its own position, so it is warped to the spot where the object was
  // placed.
  if (NavMeshAgent* nav = agent->GetComponent<NavMeshAgent>()) nav->Warp(at);
  // The droid list's length also sets the price of the next droid: with three droids it is 4, and
  // after this line adds a fourth it is 5.
  list.push_back(agent);
  return agent;
}

// The stored record is made under a new id only when the agent has a DC_AI component. A failed
// Deploy skips that step and null is passed on to the caller.
GameObject* DroidcolonyView::DeployDroid(int x, int z, int skinID, int color1ID, int color2ID, int color3ID) {
  GameObject* agent = Deploy(droidTemplate, *droids, x, z);
  if (DC_AI* ai = agent ? agent->GetComponent<DC_AI>() : nullptr)
    ai->CreateWithID(DC_AI::GetNewAIID("Droid"), "Droid", skinID, color1ID, color2ID, color3ID);
  return agent;
}

// A virus's colour is its first colour id, 0 for a plain one.
GameObject* DroidcolonyView::DeployVirus(int x, int z, int colorID) {
  GameObject* agent = Deploy(virusTemplate, *viruses, x, z);
  if (DC_AI* ai = agent ? agent->GetComponent<DC_AI>() : nullptr)
    ai->CreateWithID(DC_AI::GetNewAIID("Virus"), "Virus", 0, colorID, 0, 0);
  return agent;
}

// Compares by object address, searching droids first and then viruses. An agent in neither list
// changes nothing.
void DroidcolonyView::RemoveAgent(GameObject* agent) {
  for (auto* list : {&*droids, &*viruses})
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].Get() == agent) {
        // Erasing shifts later entries down, which keeps their order; the immediate return means
        // the loop never continues over the changed list.
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
}

// The reference can be empty, so callers have to expect null.
DC_Droid* DroidcolonyView::GetSelectedDroid() const { return selectedDroid.Get(); }

void DroidcolonyView::SetSelectedDroid(DC_Droid* droid) { selectedDroid = droid; }

// ------------------------------------------------------------------------------- [map]

DC_Tile* DroidcolonyView::GetChipAt(float x, float z) const {
  // Both coordinates must convert before the grid is asked; if either fails, the answer is no
  // tile.
  int ix = 0, iz = 0;
  if (!DC_ColonyRules::MapCoordinate(x, &ix) || !DC_ColonyRules::MapCoordinate(z, &iz)) return nullptr;
  return GetChip(ix, iz);
}

// A tile that does not fit the grid is only logged. It remains in the tile list, so it still gets
// a surface cell and its Init call, but GetChip cannot find it.
void DroidcolonyView::SaveChipToMap(DC_Tile* tile) {
  if (!tile || !*tileMap) return;
  if (!(*tileMap)->Put(tile->GetPositionX(), tile->GetPositionZ(), tile))
    LogWarning("Droidcolony: the tile marker at (" + std::to_string(tile->GetPositionX()) + ", " +
               std::to_string(tile->GetPositionZ()) + ") lies outside the map window");
}

// Returns a fresh vector, so a caller can pass it to SortTilesByDistance, which reorders in place,
// without disturbing the map's own list.
std::vector<DC_Tile*> DroidcolonyView::GetConstructionTiles() const { return DC_TileQueries::ConstructionTiles(*tiles); }

void DroidcolonyView::SortTilesByDistance(std::vector<DC_Tile*>& list, float x, float z) {
  DC_TileQueries::SortByDistance(list, x, z);
}

// The grid does not exist until internalInit has created it, so an earlier call gets an empty
// list.
std::vector<DC_Tile*> DroidcolonyView::GetAdjacentCorruptedChips(int x, int z, int radius) const {
  if (!*tileMap) return {};
  return DC_TileQueries::AdjacentCorrupted(**tileMap, x, z, radius);
}

// A tile already listed is not added again; a second entry would get two Update calls per pass.
// The search is linear, so its cost grows with the number of tiles in the list.
void DroidcolonyView::AddTileToUpdate(DC_Tile* tile) {
  if (!tile) return;
  for (DC_Tile* t : *tileUpdate)
    if (t == tile) return;
  tileUpdate->push_back(tile);
}

// Calls Update on each listed tile and drops those that answer false, closing the gaps in one
// pass. With A, B and C where B is finished, A stays in slot 0, C moves to slot 1 and the list
// shrinks to 2. The write position never passes the read position, so no unvisited entry is
// overwritten.
void DroidcolonyView::UpdateTiles() {
  std::vector<DC_Tile*>& list = *tileUpdate;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Update()) list[kept++] = list[i];
  list.resize(kept);
}

void DroidcolonyView::DrawFirstRubble() {
  for (DC_Tile* t : *tiles) t->DrawFirstRubble();
}

// Runs once per launch; repeated calls return at the flag, which internalInit clears after it
// discards the old tiles.
void DroidcolonyView::InitTiles() {
  if (isTilesInited) return;
  for (DC_Tile* t : *tiles) t->Init();
  isTilesInited = true;
}

// ------------------------------------------------------------------------------- [stored values]

int DroidcolonyView::GetColorCount(int id) {
  // -1 is distinct from an empty stock: id 2 gives -1, while id 3 with nothing stored gives 0.
  // Callers must not treat the result as a plain amount before checking for it.
  if (id < 3) return -1;  // the free colours are not counted
  return PlayerPrefs::GetInt("DC_ColorUnlocked_" + std::to_string(id), 0);
}

// Stores the new total rather than a change, so adding one vial means reading the count first.
void DroidcolonyView::SetColorCount(int id, int value) {
  PlayerPrefs::SetInt("DC_ColorUnlocked_" + std::to_string(id), value);
}

// Skin 0 is available without any stored key. For the others only a stored 1 counts as unlocked.
bool DroidcolonyView::IsSkinUnlocked(int id) {
  if (id == 0) return true;
  return PlayerPrefs::GetInt("DC_SkinUnlocked_" + std::to_string(id), 0) == 1;
}

void DroidcolonyView::SetIsSkinUnlocked(int id, bool value) {
  PlayerPrefs::SetInt("DC_SkinUnlocked_" + std::to_string(id), value ? 1 : 0);
}

// LoadData parses this string with ParseCulture as UTC, so the format and the time zone have to
// change in both places together. LoadData rewrites a stamp that is present but unreadable; a
// missing one it leaves missing.
void DroidcolonyView::UpdateLastTickTime() { PlayerPrefs::SetString(kLastTickTimeKey, FormatCulture(WallClock::UtcNow())); }

}  // namespace tf

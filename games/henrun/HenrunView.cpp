// After the UI methods and scene fields:
// [SECTION] rules and stored values
// [SECTION] hooks and states
// [SECTION] level
// [SECTION] shop
#include "games/henrun/HenrunView.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "shell/controller/MainController.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>

namespace tf {

// Runs one Henrun game from gate to end screen and the skin shop behind it. Showing the view
// enters Intro, which resets the chicken and lays the level; once the gate is open InGame moves
// the chicken each frame, and a tile calling OnTileEntered switches to EndGame, which settles
// level and coins and removes the tiles. Shop is entered from outside these methods and can lead
// back to EndGame, which then only shows the result again. Tile choice, speed, coins and shop
// conditions come from HR_LevelBuilder, HR_LevelRules and HR_ShopRules; this code applies their
// answers to the scene. The chicken's z ties the parts together, being both the score and the
// point behind which tiles are trimmed.
TF_REGISTER_COMPONENT(HenrunView);

namespace {

// The bool exists only so that its initializer runs at program start and registers the shop
// methods. The quoted names are separate from the C++ names, so renaming a method leaves its key
// as it is, including the spelling "Prievious".
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = HenrunView;
  UiMethods::Register<V>("HenrunView", "Shop_NextChicken", [](V& v, const UiArg&) { v.Shop_NextChicken(); });
  UiMethods::Register<V>("HenrunView", "Shop_PrieviousChicken", [](V& v, const UiArg&) { v.Shop_PrieviousChicken(); });
  UiMethods::Register<V>("HenrunView", "Shop_ClaimChicken", [](V& v, const UiArg&) { v.Shop_ClaimChicken(); });
  UiMethods::Register<V>("HenrunView", "Shop_SelectChicken", [](V& v, const UiArg&) { v.Shop_SelectChicken(); });
  UiMethods::Register<V>("HenrunView", "Shop_BuyChicken", [](V& v, const UiArg&) { v.Shop_BuyChicken(); });
  return true;
}();

constexpr Color kNightColor{27 / 255.0f, 50 / 255.0f, 65 / 255.0f, 1};
constexpr Color kCompletedColor{255 / 255.0f, 130 / 255.0f, 122 / 255.0f, 1};
constexpr Color kFailedColor{201 / 255.0f, 236 / 255.0f, 249 / 255.0f, 1};
constexpr Color kGoldLabelColor{0, 0, 0, 1};
// Shop_BuyChicken sets this colour on the gold label when it refuses; the Shop state's update then
// fades it back to kGoldLabelColor.
constexpr Color kRefusedColor{0.85f, 0.05f, 0.05f, 1};
// EnterIntro picks an entry with Random::Range(0, 3), so the 3 there has to follow the length of
// this list.
const char* const kDecoBools[] = {"Idle", "Eat", "Turn Head"};

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

void PlaySound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled()) a->Play();
}

// Null when the controller or its overlay is absent. ScoreBar and EndScreen pass that null on, and
// their callers test it, so a run also works without the overlays.
SharedGUI* Overlays(HenrunView& view) {
  MainController* c = view.controller();
  return c ? c->sharedGUI.Get() : nullptr;
}

ScoreCounterGUI* ScoreBar(HenrunView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->scoreCounter.Get() : nullptr;
}

OnePlayerEndGameGUI* EndScreen(HenrunView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->onePlayerEndGame.Get() : nullptr;
}

void SetBackground(HenrunView& view, const Color& c) {
  if (Camera* cam = view.mainCamera.Get()) cam->backgroundColor = c;
}

}  // namespace

void HenrunView::TileTemplate::Fields(FieldTable<TileTemplate>& t) {
  // The field is called "template" in the table, but that word is reserved in C++, hence the
  // member's shorter name.
  t.Add("template", &TileTemplate::templ);
  t.Add("spawnChance", &TileTemplate::spawnChance);
}

int HenrunView::TileTemplate::GetRandom(const std::vector<TileTemplate>& list, float u) {
  std::vector<float> shares;
  shares.reserve(list.size());
  // The shares keep the order of the list, so the picked index can be used on the list itself.
  for (const TileTemplate& t : list) shares.push_back(t.spawnChance);
  return HR_LevelRules::PickWeighted(shares, u);
}

void HenrunView::Chicken::Fields(FieldTable<Chicken>& t) {
  t.Add("name", &Chicken::name);
  t.Add("texture", &Chicken::texture);
  t.Add("price", &Chicken::price);
  t.Add("leagueRequirement", &Chicken::leagueRequirement);
}

HenrunView::HenrunView() : GameBaseView("Henrun", "HR"), uniform([] { return Random::Value(); }) {}

// Binds field names to scene data. The run state (tiles, builder, runSoundDelay and both skin
// indices) is left out on purpose: it is rebuilt by a run, set in the shop or loaded from
// PlayerPrefs.
void HenrunView::Fields(FieldTable<HenrunView>& t) {
  t.Base<GameBaseView>();
  t.Add("startTile", &HenrunView::startTile);
  t.Add("light", &HenrunView::light);
  t.Add("decoChickens", &HenrunView::decoChickens);
  t.Add("chicken", &HenrunView::chicken);
  t.Add("chickenModel", &HenrunView::chickenModel);
  t.Add("chickenAnimator", &HenrunView::chickenAnimator);
  t.Add("deathSound", &HenrunView::deathSound);
  t.Add("runSounds", &HenrunView::runSounds);
  t.Add("runSoundSource", &HenrunView::runSoundSource);
  t.Add("endGameFX", &HenrunView::endGameFX);
  t.Add("endGameFXSpiral", &HenrunView::endGameFXSpiral);
  t.Add("endGameFXSpiralOffset", &HenrunView::endGameFXSpiralOffset);
  t.Add("chickens", &HenrunView::chickens);
  t.Add("simpleTileTemplates", &HenrunView::simpleTileTemplates);
  t.Add("trapTileTemplates", &HenrunView::trapTileTemplates);
  t.Add("finishTileTemplate", &HenrunView::finishTileTemplate);
  t.Add("tileRoot", &HenrunView::tileRoot);
  t.Add("purchaseSound", &HenrunView::purchaseSound);
  t.Add("notEnoughCoinsSound", &HenrunView::notEnoughCoinsSound);
  t.Add("shopChicken", &HenrunView::shopChicken);
  t.Add("shopGUI", &HenrunView::shopGUI);
  t.Add("shopLeagueRequirement", &HenrunView::shopLeagueRequirement);
  t.Add("shopLeagueRequirementInfo", &HenrunView::shopLeagueRequirementInfo);
  t.Add("shopLeagueRequirementCup", &HenrunView::shopLeagueRequirementCup);
  t.Add("shopBuyButton", &HenrunView::shopBuyButton);
  t.Add("shopSelectButton", &HenrunView::shopSelectButton);
  t.Add("shopClaimButton", &HenrunView::shopClaimButton);
  t.Add("shopCheckMark", &HenrunView::shopCheckMark);
  t.Add("shopCoinsAvailable", &HenrunView::shopCoinsAvailable);
  t.Add("shopChickenName", &HenrunView::shopChickenName);
}

// [SECTION] rules and stored values

float HenrunView::GetRequiredLevelScore(int lvl) { return static_cast<float>(HR_LevelRules::RequiredLevelScore(lvl)); }

// Reads the world z, while UpdateInGame moves the local z. The two agree only as long as the
// chicken's parent is not shifted, turned or scaled along the track.
float HenrunView::Score() const {
  const GameObject* c = chicken.Get();
  return c ? c->transform().position().z : 0.0f;
}

// The purse is kept in coins and converted to gold here; without a controller it counts as empty.
std::int32_t HenrunView::Gold() const {
  MainController* c = mainController.Get();
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

// Null for an index outside the list, which is how callers test an id. The pointer goes into the
// vector, so it must not be kept across a change of chickens.
const HenrunView::Chicken* HenrunView::ChickenAt(int id) const {
  return id >= 0 && id < static_cast<int>(chickens.size()) ? &chickens[static_cast<size_t>(id)] : nullptr;
}

// Skin 0 needs no stored value. For the others only a stored 1 counts, under a key such as
// "HR_IsChickenUnlocked_3".
bool HenrunView::IsChickenUnlocked(int id) {
  return id == 0 || PlayerPrefs::GetInt(kUnlockedKeyPrefix + std::to_string(id), 0) == 1;
}

// Only sets the value; the caller has to flush it with PlayerPrefs::Save, as claiming and buying
// do.
void HenrunView::SetChickenUnlocked(int id, bool value) {
  PlayerPrefs::SetInt(kUnlockedKeyPrefix + std::to_string(id), value ? 1 : 0);
}

// The badge count works from each skin's own price, whereas Shop_BuyChicken charges the fixed
// kSkinCoinPrice.
int HenrunView::GetNumberOfNotifications() {
  std::vector<HR_ShopRules::Skin> skins;
  for (const Chicken& c : chickens) skins.push_back({c.price, c.leagueRequirement});
  return HR_ShopRules::Notifications(skins, Gold(), [](int i) { return IsChickenUnlocked(i); });
}

void HenrunView::LoadData() {
  GameBaseView::LoadData();
  // The check uses the number of skins, so chickens has to be filled before the data is loaded.
  selectedChicken = HR_ShopRules::CheckedSelection(PlayerPrefs::GetInt(kSelectedChickenKey, 0),
                                                   static_cast<int>(chickens.size()),
                                                   [](int i) { return IsChickenUnlocked(i); });
}

// The selection is written before the base data, whose save flushes both.
void HenrunView::SaveData() {
  PlayerPrefs::SetInt(kSelectedChickenKey, selectedChicken);
  GameBaseView::SaveData();
}

// Searches by tag on each call and gives null if the tagged object, its controller or a Henrun
// view is absent, so callers must test the result.
HenrunView* HenrunView::Of(const Component& piece) {
  GameObject* tagged = piece.gameObject().world().FindWithTag("MainController");
  MainController* c = tagged ? tagged->GetComponent<MainController>() : nullptr;
  return c ? dynamic_cast<HenrunView*>(c->GetGameView(MainController::State::Henrun)) : nullptr;
}

void HenrunView::OnTileEntered(const Collider& other) {
  // A second trap touched after the run has ended stops here, so one run is not settled twice.
  if (state != State::InGame) return;
  GameObject* c = chicken.Get();
  if (!c) return;
  // A collider on a child of the chicken counts as the chicken through the rigidbody it belongs
  // to. A collider with no body is compared by its own object.
  const Rigidbody* body = other.attachedRigidbody();
  const GameObject* who = body ? &body->gameObject() : &other.gameObject();
  if (who != c) return;
  EnterState(State::EndGame);
}

// [SECTION] hooks and states

void HenrunView::internalInit() {}

void HenrunView::internalShowView() {
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  SetOn(startTile, true);
  SetOn(light, true);
  SetOn(chicken, true);
  SetOn(chickenModel, true);
  // A view that was hidden during the intro is still in Intro. Going through None first makes the
  // next call a real change of state, so that the level is laid anew.
  if (state == State::Intro) EnterStateWithoutCounter(State::None);
  EnterState(State::Intro);
}

// Switches scene objects off but destroys no tiles in this body; what is left in the list is
// cleared by RebuildLevel at the next intro.
void HenrunView::internalHideView() {
  GameBaseView::internalHideView();
  SetOn(startTile, false);
  SetOn(light, false);
  SetOn(chicken, false);
  SetOn(chickenModel, false);
  if (Animation* fx = endGameFX.Get()) fx->gameObject().SetActive(false);
  SetOn(shopChicken, false);
  SetOn(shopGUI, false);
}

void HenrunView::ApplySkin(GameObject* model, int id) {
  const Chicken* skin = ChickenAt(id);
  // An unknown id or a skin without a texture leaves the model as it was, showing its previous
  // skin.
  if (!model || !skin || !skin->texture) return;
  for (Renderer* r : model->GetComponentsInChildren<Renderer>(true))
    if (std::shared_ptr<Material> m = r->material()) m->SetMainTexture(skin->texture);
}

void HenrunView::EnterIntro() {
  SetBackground(*this, kNightColor);
  if (Animation* fx = endGameFX.Get()) fx->gameObject().SetActive(false);
  // This must come before RebuildLevel, whose UpdateTiles trims by the chicken's z. With the
  // chicken still at z 80 from the last run, the first tiles of the new level could be destroyed
  // as soon as they were laid.
  if (GameObject* c = chicken.Get()) c->transform().SetLocalPosition(Vector3(0));
  if (GameObject* gate = startTile.Get()) {
    if (Animator* a = gate->GetComponentInChildren<Animator>(true)) {
      // The gate restarts from the beginning of "Open", and the zero-length update applies that at
      // once. Otherwise the intro's check could still find "Opened" from the run before and skip
      // the gate.
      a->Play("Open", 0, 0);
      a->Update(0);
    }
    if (AudioSource* s = gate->GetComponentInChildren<AudioSource>(true)) s->PlayDelayed(0.05f);
  }
  SetOn(chickenModel, true);
  ApplySkin(chickenModel.Get(), selectedChicken);
  for (const Ref<Animator>& deco : decoChickens)
    if (Animator* a = deco.Get()) a->SetBool(kDecoBools[Random::Range(0, 3)], true);
  RebuildLevel();
}

void HenrunView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro: EnterIntro(); break;
    case State::InGame:
      // A zero delay makes the first running frame play a sound at once instead of waiting out the
      // rest of the last run's interval.
      runSoundDelay = 0;
      if (ScoreCounterGUI* s = ScoreBar(*this)) s->ShowView(GetRequiredLevelScore(level));
      break;
    case State::EndGame: EnterEndGame(); break;
    case State::Shop:
      SetBackground(*this, kNightColor);
      SetOn(shopChicken, true);
      SetOn(shopGUI, true);
      // The end screen and the shop exclude each other; EnterEndGame shows the screen again when
      // the shop is left.
      if (OnePlayerEndGameGUI* e = EndScreen(*this)) e->HideView();
      UpdateShop();
      break;
    default: break;
  }
}

void HenrunView::internalUpdateState() {
  switch (state) {
    case State::Intro: {
      UpdateTiles();
      GameObject* gate = startTile.Get();
      Animator* a = gate ? gate->GetComponentInChildren<Animator>(true) : nullptr;
      // "Opened" is the state after "Open", so the run waits for the gate's animation to finish. A
      // start tile without an animator starts the run straight away.
      if (!a || a->GetCurrentAnimatorStateInfo(0).IsName("Opened")) EnterState(State::InGame);
      break;
    }
    case State::InGame: UpdateInGame(); break;
    case State::EndGame: {
      const OnePlayerEndGameGUI* e = EndScreen(*this);
      // The spiral belongs to the failure effect, which EnterEndGame leaves off after a completed
      // level, so there is nothing to scroll.
      if (e && e->IsLevelComplete()) break;
      // The helper object serves as a number: its local x, negated, becomes the texture offset, so
      // x = 0.3 gives -0.3.
      if (Renderer* spiral = endGameFXSpiral.Get(); spiral && endGameFXSpiralOffset)
        if (std::shared_ptr<Material> m = spiral->material())
          m->SetMainTextureOffset(Vector2(-endGameFXSpiralOffset->transform().localPosition().x, 0));
      break;
    }
    case State::Shop:
      // Each frame covers a share of the remaining difference, 3% for a 0.02 s frame, so the fade
      // is quick at first and then slows.
      if (Text* gold = shopCoinsAvailable.Get()) gold->color = LerpColor(gold->color, kGoldLabelColor, 1.5f * Time::deltaTime());
      break;
    default: break;
  }
}

void HenrunView::UpdateInGame() {
  UpdateTiles();
  if (state != State::InGame) return;
  // The score is read before this frame's move, so the bar shows where the chicken stood at the
  // end of the previous frame.
  if (ScoreCounterGUI* s = ScoreBar(*this)) s->Update(Score());
  const bool run = !Input::GetMouseButton(0);
  if (Animator* a = chickenAnimator.Get()) a->SetBool("Run", run);
  float belt = 0;
  GameObject* c = chicken.Get();
  if (!c) return;
  if (run) {
    // The delay runs down only while the chicken runs. Standing freezes it, so quick taps on the
    // pointer do not set off extra sounds.
    runSoundDelay -= Time::deltaTime();
    if (runSoundDelay <= 0) {
      if (AudioSource* src = runSoundSource.Get(); src && !runSounds.empty()) {
        src->SetClip(runSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(runSounds.size())))]);
        if (src->isActiveAndEnabled()) src->Play();
      }
      runSoundDelay = HR_LevelRules::kRunSoundInterval;
    }
  }
  Transform& t = c->transform();
  RaycastHit hit;
  // The ray starts 0.1 above the chicken's origin so that it does not begin inside or below the
  // floor, and it ignores triggers so that a trap's volume does not hide the tile underneath.
  if (Physics::Raycast(t.position() + Vector3(0, 0.1f, 0), -t.up(), hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                       QueryTriggerInteraction::Ignore) &&
      hit.collider) {
    // The name is read from the object holding the collider that was hit, so a conveyor's collider
    // must sit on the copied tile object itself and not on a child with another name. Other floors
    // leave belt at 0.
    const std::string& name = hit.collider->gameObject().name();
    if (name == kForwardTileName) belt = HR_LevelRules::kForwardBoost;
    else if (name == kBackwardTileName) belt = HR_LevelRules::kBackwardDrag;
  }
  const float v = HR_LevelRules::Speed(run, belt);
  t.SetLocalPosition(t.localPosition() + Vector3(0, 0, v * Time::deltaTime()));
}

void HenrunView::EnterEndGame() {
  if (Animator* a = chickenAnimator.Get()) a->SetBool("Run", false);
  const float score = Score();
  // The finish can move the level, so it returns the level before and after. The required score
  // and the bonus below use the level that was played, not the new one.
  const auto [before, after] = OnLevelFinish(score, true);
  if (ScoreCounterGUI* s = ScoreBar(*this)) s->HideView();
  OnePlayerEndGameGUI* e = EndScreen(*this);
  if (e)
    e->ShowView(*this, GetNumberOfNotifications(), before, after, std::min(1.0f, score / GetRequiredLevelScore(before)),
                GetLevelBonusCoins(before), true, nullptr);
  // The end screen's verdict is asked for after ShowView has given it the result; the plain score
  // comparison stands in only when there is no end screen.
  const bool completed = e ? e->IsLevelComplete() : score >= GetRequiredLevelScore(before);
  SetBackground(*this, completed ? kCompletedColor : kFailedColor);
  // Back from the shop, the same run is shown again with a fresh notification count. Leaving here
  // keeps its coins from being paid a second time and the death sound and effect from repeating.
  if (previousState == State::Shop) {
    SetOn(shopChicken, false);
    SetOn(shopGUI, false);
    return;
  }
  if (MainController* c = mainController.Get())
    c->GiveCoins(HR_LevelRules::RunCoins(score, NormalizedLevel(), [](float x) { return MainController::GetAdjustedCoins(x); }));
  if (!completed) {
    PlaySound(deathSound);
    if (Animation* fx = endGameFX.Get()) {
      // The effect's object is switched on before its clip is started, and the clip only if it
      // exists under that name.
      fx->gameObject().SetActive(true);
      if (fx->GetState("idle")) fx->Play("idle");
    }
  }
  // Only the model is hidden. The chicken object keeps its place, so Score() still gives this
  // run's result if the shop leads back here.
  SetOn(chickenModel, false);
  ClearTiles();
}

// [SECTION] level

void HenrunView::ClearTiles() {
  World& world = gameObject().world();
  // A tile may already be gone, leaving an empty reference; such entries are just dropped with the
  // list.
  for (const Ref<GameObject>& ref : tiles)
    if (GameObject* t = ref.Get()) world.Destroy(t);
  tiles.clear();
}

// The list and the builder have to be reset together. If old tiles stayed, the last run's finish
// tile at the back would be reported to the fresh builder as the end of the new level.
void HenrunView::RebuildLevel() {
  ClearTiles();
  builder.Reset();
  UpdateTiles();
}

// Lays tiles until the builder stops, then removes those far behind the chicken. It is called each
// frame of Intro and InGame; once the finish is laid, the first part ends on its first pass.
void HenrunView::UpdateTiles() {
  const int required = HR_LevelRules::RequiredLevelScore(level);
  const double nl = NormalizedLevel();
  // Both weight lists follow the order of their template lists, which is what makes next.index
  // valid for either.
  std::vector<float> plain, traps;
  for (const TileTemplate& t : simpleTileTemplates) plain.push_back(t.spawnChance);
  for (const TileTemplate& t : trapTileTemplates) traps.push_back(t.spawnChance);
  GameObject* parent = tileRoot.Get();
  for (;;) {
    const GameObject* last = tiles.empty() ? nullptr : tiles.back().Get();
    // The finish is recognised by the name of its copy, so renaming the template without changing
    // kFinishTileName would leave the builder unaware that the level is complete.
    const bool lastIsFinish = last && last->name() == kFinishTileName;
    const HR_LevelBuilder::Tile next = builder.Next(required, nl, lastIsFinish, plain, traps, uniform);
    GameObject* templ = nullptr;
    switch (next.kind) {
      case HR_LevelBuilder::Kind::Plain:
        if (next.index < static_cast<int>(simpleTileTemplates.size())) templ = simpleTileTemplates[static_cast<size_t>(next.index)].templ.Get();
        break;
      case HR_LevelBuilder::Kind::Trap:
        if (next.index < static_cast<int>(trapTileTemplates.size())) templ = trapTileTemplates[static_cast<size_t>(next.index)].templ.Get();
        break;
      case HR_LevelBuilder::Kind::Finish: templ = finishTileTemplate.Get(); break;
      case HR_LevelBuilder::Kind::Stop: break;
    }
    // This is the loop's normal way out, since Stop leaves templ null. An unset template, an index
    // past its list or a missing tileRoot ends the laying in the same way instead of looping
    // forever.
    if (!templ || !parent) break;
    GameObject* copy = SharedFunctions::AttachTemplate(parent->transform(), *templ);
    if (!copy) break;
    copy->SetActive(true);
    copy->transform().SetLocalPosition(Vector3(0, 0, static_cast<float>(next.position)));
    tiles.emplace_back(copy);
  }
  const float z = Score();
  World& world = gameObject().world();
  // Tiles were added in order along the track, so the search can stop at the first one still in
  // range. With the chicken at 30, a tile at 12 is 18 behind and goes only if kTrimBehind is less
  // than 18. Empty references are removed on the way.
  while (!tiles.empty()) {
    GameObject* first = tiles.front().Get();
    if (first && z - first->transform().position().z <= HR_LevelRules::kTrimBehind) break;
    if (first) world.Destroy(first);
    tiles.pop_front();
  }
}

// [SECTION] shop

void HenrunView::UpdateShop() {
  // Redraws the whole shop from the shown skin, the stored unlocks and the purse. Each shop button
  // handler ends with this call, so none of them updates labels or buttons itself.
  const int s = shopChickenSelected;
  const Chicken* skin = ChickenAt(s);
  const bool unlocked = IsChickenUnlocked(s);
  const int earned = LeaguesView::GetRewardEarned(ShortGameName);
  if (Text* gold = shopCoinsAvailable.Get()) gold->text = std::to_string(Gold());
  ApplySkin(shopChicken.Get(), s);
  // With no skin at this index the rules get a default Skin, and the name below becomes empty.
  const HR_ShopRules::Skin rules = skin ? HR_ShopRules::Skin{skin->price, skin->leagueRequirement} : HR_ShopRules::Skin{};
  const HR_ShopRules::Display d = HR_ShopRules::Shown(rules, unlocked, s == selectedChicken, earned);
  SetOn(shopLeagueRequirement, d.requirement);
  if (d.requirement) {
    MainController* c = mainController.Get();
    const LeaguesView* leagues = c ? c->leaguesView.Get() : nullptr;
    // A negative requirement would turn into a huge index here and fail both size checks below, so
    // it reads nothing outside the lists.
    const size_t r = static_cast<size_t>(rules.leagueRequirement);
    if (Text* info = shopLeagueRequirementInfo.Get()) {
      const std::string league = leagues && r < leagues->leaguesNames.size() ? leagues->leaguesNames[r] : "";
      info->text = "Reach " + league + " to earn it";
    }
    if (Image* cup = shopLeagueRequirementCup.Get(); cup && leagues && r < leagues->leaguesSprites.size())
      cup->sprite = leagues->leaguesSprites[r];
  }
  if (Text* name = shopChickenName.Get()) name->text = skin ? skin->name : "";
  SetOn(shopClaimButton, d.claim);
  SetOn(shopBuyButton, d.buy);
  SetOn(shopSelectButton, d.select);
  SetOn(shopCheckMark, d.check);
}

void HenrunView::Shop_NextChicken() {
  // Browsing changes only the skin on show. The one used in a run is selectedChicken, which stays
  // as it is until Shop_SelectChicken.
  shopChickenSelected = HR_ShopRules::Wrap(shopChickenSelected + 1, static_cast<int>(chickens.size()));
  UpdateShop();
}

void HenrunView::Shop_PrieviousChicken() {
  shopChickenSelected = HR_ShopRules::Wrap(shopChickenSelected - 1, static_cast<int>(chickens.size()));
  UpdateShop();
}

void HenrunView::Shop_ClaimChicken() {
  const Chicken* skin = ChickenAt(shopChickenSelected);
  // The condition is tested again at the click rather than relying on the button being hidden. A
  // claim takes no coins and does not select the skin.
  if (skin && HR_ShopRules::CanClaim({skin->price, skin->leagueRequirement}, IsChickenUnlocked(shopChickenSelected),
                                     LeaguesView::GetRewardEarned(ShortGameName))) {
    SetChickenUnlocked(shopChickenSelected, true);
    PlayerPrefs::Save();
    PlaySound(purchaseSound);
  }
  UpdateShop();
}

void HenrunView::Shop_SelectChicken() {
  // The choice is held in memory until SaveData writes it, and the next intro puts it on the
  // model. The click sounds even when a locked skin leaves the choice unchanged.
  if (ChickenAt(shopChickenSelected) && IsChickenUnlocked(shopChickenSelected)) selectedChicken = shopChickenSelected;
  PlayGUIClickSound();
  UpdateShop();
}

void HenrunView::Shop_BuyChicken() {
  MainController* c = mainController.Get();
  // The controller is tested first because the purchase needs it to take the coins. No league is
  // checked here, so a league skin can also be bought before its league is reached.
  if (!c || !ChickenAt(shopChickenSelected) || !HR_ShopRules::CanBuy(IsChickenUnlocked(shopChickenSelected), Gold())) {
    PlaySound(notEnoughCoinsSound);
    if (Text* gold = shopCoinsAvailable.Get()) gold->color = kRefusedColor;
  } else {
    PlaySound(purchaseSound);
    // The unlock and the lower purse are written together and flushed at once.
    SetChickenUnlocked(shopChickenSelected, true);
    // The price is taken as a negative gift in coins, the purse's own unit, while the check above
    // compares gold.
    c->GiveCoins(-HR_LevelRules::kSkinCoinPrice);
    c->SaveData();
    PlayerPrefs::Save();
  }
  UpdateShop();
}

}  // namespace tf

/*
 * Runs a maze game for one player as a state machine. InGame clears the old level, generates a
 * maze or copies a hand-built template, and places the player; its update fills the progress bars
 * from the found and total counters and pays a bonus when a bar is full. EndGame adds a chest and
 * opens the end screen. Shop swaps the level for a treasury where chests become coins, then leads
 * back to EndGame. OnChangeFragment picks the visible parts of the level, so currentFragmentID and
 * the visited flags must belong to the level now loaded.
 */
#include "games/tombpath/TombpathView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/shared/SK_SpawnTile.h"
#include "games/tombpath/TP_CameraController.h"
#include "games/tombpath/TP_ItemPedestal.h"
#include "games/tombpath/TP_Pickup.h"
#include "games/tombpath/TP_Player.h"
#include "games/tombpath/TP_Rules.h"
#include "games/tombpath/TP_SmartMaze.h"
#include "shell/controller/MainController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace tf {

TF_REGISTER_COMPONENT(TombpathView);

namespace {

constexpr Color kAmbient{124 / 255.0f, 124 / 255.0f, 124 / 255.0f, 1};
constexpr Color kBackground{56 / 255.0f, 43 / 255.0f, 29 / 255.0f, 1};
constexpr const char* kPyramidIntro = "PyramidIntro";

// An empty reference is skipped, so callers can switch optional scene objects without checking
// them first.
void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

bool IsShown(const Ref<GameObject>& o) {
  GameObject* g = o.Get();
  return g && g->activeSelf();
}

// The panel's own animator wins over one below it. The search below includes inactive children, so
// it also works on a panel that is still hidden.
Animator* PanelAnimator(const Ref<GameObject>& panel) {
  GameObject* g = panel.Get();
  if (!g) return nullptr;
  if (Animator* a = g->GetComponent<Animator>()) return a;
  return g->GetComponentInChildren<Animator>(true);
}

void SetFill(const Ref<Image>& image, float fill) {
  if (Image* i = image.Get()) i->fillAmount = fill;
}

bool IsBlankWall(const GameObject& o) { return o.name() == "BlankWall" || o.name() == "BlankWall(Clone)"; }

// Pieces of two fragments stand on one spot when their world positions agree within 1e-5;
// they stand on whole cells, so a key of the position in tenths of a millimetre finds them.
std::uint64_t SpotKey(const Vector3& p) {
  // Each coordinate keeps 21 bits, so three fit into 63. For example 1.5 becomes 15000, and -1
  // becomes -10000, which the mask wraps to 2087152. Coordinates 2^21 steps (about 209.7 units)
  // apart therefore share a key, which is why the lookup still compares real distances.
  auto part = [](float v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::llround(v * 1e4f)) & 0x1FFFFF); };
  return part(p.x) | part(p.y) << 21 | part(p.z) << 42;
}

void DestroyNow(World& world, const Ref<GameObject>& ref) {
  if (GameObject* g = ref.Get()) {
    // Out of play at once; the object itself goes at the end of the frame.
    g->SetActive(false);
    world.Destroy(g);
  }
}

// The action is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by the time the delay ends.
Task AfterSeconds(float seconds, std::function<void()> action) {
  co_await WaitForSeconds{seconds};
  action();
}

}  // namespace

TombpathView::TombpathView() : GameBaseView("Tombpath", "TP") {}

// Only what the scene supplies is bound here. Play state such as currentMaze and availableChests
// is left out, and cameraController is looked up in internalInit.
void TombpathView::Fields(FieldTable<TombpathView>& t) {
  t.Base<GameBaseView>();
  t.Add("player", &TombpathView::player);
  t.Add("root", &TombpathView::root);
  t.Add("directionalLight", &TombpathView::directionalLight);
  t.Add("mazeTemplate", &TombpathView::mazeTemplate);
  t.Add("gameMask", &TombpathView::gameMask);
  t.Add("guiExitButton", &TombpathView::guiExitButton);
  t.Add("levels", &TombpathView::levels);
  t.Add("guiTutorial", &TombpathView::guiTutorial);
  t.Add("guiTutorialAnubis", &TombpathView::guiTutorialAnubis);
  t.Add("inGameCoinGO", &TombpathView::inGameCoinGO);
  t.Add("inGameAmberGO", &TombpathView::inGameAmberGO);
  t.Add("inGameCoinFX", &TombpathView::inGameCoinFX);
  t.Add("inGameAmberFX", &TombpathView::inGameAmberFX);
  t.Add("inGameCoinGainFX", &TombpathView::inGameCoinGainFX);
  t.Add("inGameAmberGainFX", &TombpathView::inGameAmberGainFX);
  t.Add("inGameCoinProgress", &TombpathView::inGameCoinProgress);
  t.Add("inGameAmberProgress", &TombpathView::inGameAmberProgress);
  t.Add("onCollectAllSound", &TombpathView::onCollectAllSound);
  t.Add("iconShopMaterial", &TombpathView::iconShopMaterial);
  t.Add("treasuryRoot", &TombpathView::treasuryRoot);
  t.Add("treasurySpawn", &TombpathView::treasurySpawn);
  t.Add("treasurySpawnMaterial", &TombpathView::treasurySpawnMaterial);
  t.Add("treasuryChestTemplate", &TombpathView::treasuryChestTemplate);
  t.Add("gainTreasureEffectGUITemplate", &TombpathView::gainTreasureEffectGUITemplate);
}

// Passing 1 coin through the controller's adjustment yields the multiplier itself, which the bonus
// and treasure rules then take as an argument.
float TombpathView::RewardFactor() { return MainController::GetAdjustedCoins(1.0f); }

// --- stored data

void TombpathView::LoadData() {
  availableChests = TP_Rules::CheckedChests(PlayerPrefs::GetInt(ShortGameName + kChestsKeySuffix, 0));
  GameBaseView::LoadData();
}

void TombpathView::SaveData() {
  PlayerPrefs::SetInt(ShortGameName + kChestsKeySuffix, availableChests);
  // The purse with the chests: a chest used is stored with the gold it paid.
  if (MainController* c = mainController.Get()) c->SaveData();
  GameBaseView::SaveData();
}

// --- view hooks

void TombpathView::internalInit() { cameraController = gameObject().GetComponentInChildren<TP_CameraController>(true); }

void TombpathView::internalShowView() {
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = kAmbient;
  s.ambientIntensity = 1;
  s.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  SetOn(directionalLight, true);
  if (Renderer* mask = gameMask.Get()) mask->gameObject().SetActive(false);
  // Play starts at once, while the transition still plays: back to None without its entry
  // step, then InGame.
  state = State::None;
  EnterState(State::InGame);
}

// Can be called from any state: each step does nothing when its object is absent, so hiding during
// play, on the end screen or in the treasury needs no separate path.
void TombpathView::internalHideView() {
  SetOn(directionalLight, false);
  if (TP_Player* p = player.Get()) p->gameObject().SetActive(false);
  ClearLevel();
  if (Renderer* mask = gameMask.Get()) mask->gameObject().SetActive(false);
  SetOn(guiTutorial, false);
  SetOn(guiTutorialAnubis, false);
  SetOn(guiExitButton, false);
  SetOn(inGameCoinGO, false);
  SetOn(inGameAmberGO, false);
  SetOn(inGameCoinFX, false);
  SetOn(inGameAmberFX, false);
  SetOn(inGameCoinGainFX, false);
  SetOn(inGameAmberGainFX, false);
  CloseTreasury();
  GameBaseView::internalHideView();
}

void TombpathView::internalEnterState(State newState) {
  switch (newState) {
    case State::InGame: EnterInGame(); break;
    case State::EndGame: EnterEndGame(); break;
    case State::Shop: EnterShop(); break;
    default: break;
  }
}

void TombpathView::internalUpdateState() {
  if (Camera* camera = mainCamera.Get()) camera->backgroundColor = kBackground;
  switch (state) {
    // Intro has no content of its own here; the next update moves on to InGame.
    case State::Intro: EnterState(State::InGame); break;
    case State::InGame: UpdateInGame(); break;
    case State::EndGame: UpdateEndGame(); break;
    default: break;
  }
}

// --- levels

int TombpathView::HandBuiltLevelIndex() const {
  // Levels count from 1 and the templates from 0. With three templates, level 3 gives index 2,
  // while level 4 gives -1 and so a generated maze.
  return level >= 1 && level <= static_cast<int>(levels.size()) ? level - 1 : -1;
}

// Drops whichever kind of level is loaded together with its visited flags, which are indexed by
// fragment id and would mean nothing for the next level. Calling it with no level loaded is
// harmless.
void TombpathView::ClearLevel() {
  World& world = gameObject().world();
  if (TP_SmartMaze* maze = currentMaze.Get()) DestroyNow(world, Ref<GameObject>(&maze->gameObject()));
  currentMaze = nullptr;
  DestroyNow(world, currentLevel);
  currentLevel = nullptr;
  isFragmentVisitedByPlayer.clear();
}

// The index must come from HandBuiltLevelIndex, as it is not range-checked here. When the template
// or root is missing, currentLevel stays empty and EnterInGame sets both totals to 0. The local
// `level` is the template and hides the level number of the same name.
void TombpathView::StartHandBuiltLevel(int index) {
  GameObject* parent = root.Get();
  GameObject* level = levels[static_cast<size_t>(index)].Get();
  if (!parent || !level) {
    LogError("Tombpath: hand-built level " + std::to_string(index + 1) + " is missing");
    return;
  }
  GameObject* copy = SharedFunctions::AttachTemplate(parent->transform(), *level);
  if (!copy) return;
  copy->SetActive(true);
  currentLevel = copy;
}

void TombpathView::GenerateMaze() {
  World& world = gameObject().world();
  // The previous maze is switched off at once, so it does not overlap the new one during the rest
  // of this frame. This also lets the method be called without ClearLevel before it.
  if (TP_SmartMaze* previous = currentMaze.Get()) DestroyNow(world, Ref<GameObject>(&previous->gameObject()));
  currentMaze = nullptr;
  GameObject* parent = root.Get();
  GameObject* templ = mazeTemplate.Get();
  if (!parent || !templ) {
    LogError("Tombpath: no maze template or root to build a maze under");
    return;
  }
  GameObject* copy = SharedFunctions::AttachTemplate(parent->transform(), *templ);
  if (!copy) return;
  copy->SetActive(true);
  TP_SmartMaze* maze = copy->GetComponent<TP_SmartMaze>();
  if (!maze) {
    LogError("Tombpath: the maze template has no TP_SmartMaze");
    return;
  }
  currentMaze = maze;
  const TP_Rules::MazeRequest request = TP_Rules::MazeForLevel(level, Random::Value());
  maze->GenerateMaze(request.depth, request.floors, request.anubisEnabled, true, false, false, true, true);
  // One flag per fragment, all unvisited; OnChangeFragment sets the entrance's flag when play
  // starts.
  isFragmentVisitedByPlayer.assign(maze->fragmentsGO.size(), false);
}

// Counts pieces, not their amounts. Three pickups with 10 gold each, one pickup holding both gold
// and ambers, and two pedestals give 4 gold and 3 ambers: the mixed pickup counts on both sides
// and a pedestal counts as one amber.
void TombpathView::CountHandBuiltTotals(const GameObject& level, int& oGold, int& oAmbers) {
  oGold = 0;
  oAmbers = 0;
  for (TP_Pickup* p : level.GetComponentsInChildren<TP_Pickup>(true)) {
    if (p->gold > 0) ++oGold;
    if (p->ambers > 0) ++oAmbers;
  }
  oAmbers += static_cast<int>(level.GetComponentsInChildren<TP_ItemPedestal>(true).size());
}

// --- states

void TombpathView::EnterInGame() {
  SetOn(inGameCoinGO, true);
  SetOn(inGameAmberGO, true);
  SetFill(inGameCoinProgress, 0);
  SetFill(inGameAmberProgress, 0);

  // The old level has to go before a new one is built, and the maze has to exist before the player
  // is placed, because the start position is read from its entrance. Hand-built levels start at
  // the origin.
  ClearLevel();
  const int handBuilt = HandBuiltLevelIndex();
  if (handBuilt < 0) GenerateMaze();
  if (Renderer* mask = gameMask.Get()) mask->gameObject().SetActive(false);
  MainController* c = mainController.Get();
  // Remembers the purse at the start of the level, before any of its treasure is paid; 0 without a
  // controller.
  gameStartCoinsCollected = c ? c->coinsCollected : 0;

  TP_SmartMaze* maze = currentMaze.Get();
  const Vector3 start = maze ? Vector3(static_cast<float>(maze->GetEntrancePositionX()), 0,
                                       static_cast<float>(maze->GetEntrancePositionZ()))
                             : Vector3(0, 0, 0);
  if (TP_Player* p = player.Get()) {
    p->gameObject().SetActive(true);
    p->PlaceAt(start, IdentityQuat());
    if (Animator* a = p->animator.Get()) {
      a->SetTrigger("MazeReady");
      a->SetTrigger("ElevatorEntrance");
    }
    SharedFunctions::SetRenderingEnabled(p->gameObject(), true);
  }

  if (maze) {
    // The id is set first, then OnChangeFragment hides everything but the entrance fragment and
    // marks it visited. A hand-built copy skips that call and keeps the visibility its template
    // came with, with fragment 0 taken as the current one.
    currentFragmentID = maze->GetEntranceFragmentID();
    OnChangeFragment(currentFragmentID);
  } else {
    if (handBuilt >= 0) StartHandBuiltLevel(handBuilt);
    currentFragmentID = 0;
  }

  if (TP_Player* p = player.Get()) p->OnAnubisStaffReturn();
  if (Camera* camera = mainCamera.Get()) camera->gameObject().SetActive(true);

  // The found counters restart with each level. OnTreasureFound only pays coins and leaves these
  // counters alone, so a piece's payment and its progress are separate steps.
  totalGoldFoundInGeneratedMaze = 0;
  totalAmbersFoundInGeneratedMaze = 0;
  totalItemPedestalFoundInGeneratedMaze = 0;
  if (maze) {
    totalGoldInMaze = maze->GetTotalGold();
    // Pedestals are part of the amber total, matching UpdateInGame, which adds found ambers and
    // found pedestals before computing the fill.
    totalAmbersInMaze = maze->GetTotalAmbers() + maze->GetTotalItemPedestal();
  } else if (GameObject* level = currentLevel.Get()) {
    CountHandBuiltTotals(*level, totalGoldInMaze, totalAmbersInMaze);
  } else {
    totalGoldInMaze = totalAmbersInMaze = 0;
  }

  if (TP_CameraController* camera = cameraController.Get()) {
    // The start is relative to root, so root's world position is added for the camera. Only the
    // offset is applied, not a rotation or scale of root.
    const Vector3 rootPosition = root ? root->transform().position() : Vector3(0);
    camera->PlayCinematic(kPyramidIntro, start + rootPosition);
  }
  if (IsTutorialEnabled(GameName)) ShowTutorialPanel(guiTutorial.Get());
  else SetOn(guiTutorial, false);
  SetOn(guiExitButton, true);
}

void TombpathView::ShowTutorialPanel(GameObject* panel) {
  if (!panel) return;
  panel->SetActive(true);
  // A panel fast-forwarded by a tap must not keep that speed into its next showing.
  if (Animator* a = PanelAnimator(Ref<GameObject>(panel))) a->speed = 1;
}

void TombpathView::UpdateInGame() {
  // A tap speeds up a panel only while its animator is in "Show". ShowTutorialPanel sets the speed
  // back to 1 for the next showing.
  if (Input::GetMouseButtonDown(0)) {
    for (const Ref<GameObject>* panel : {&guiTutorial, &guiTutorialAnubis}) {
      if (!IsShown(*panel)) continue;
      if (Animator* a = PanelAnimator(*panel); a && a->GetCurrentAnimatorStateInfo(0).IsName("Show")) a->speed = 10;
    }
  }
  // The panel stays active until its animator has arrived in "None", so its closing animation can
  // play out before the object is switched off.
  if (IsShown(guiTutorial))
    if (Animator* a = PanelAnimator(guiTutorial); a && a->GetCurrentAnimatorStateInfo(0).IsName("None"))
      SetOn(guiTutorial, false);

  const float coinFill = TP_Rules::Fill(totalGoldFoundInGeneratedMaze, totalGoldInMaze);
  const float amberFill =
      TP_Rules::Fill(totalAmbersFoundInGeneratedMaze + totalItemPedestalFoundInGeneratedMaze, totalAmbersInMaze);
  SetFill(inGameCoinProgress, coinFill);
  SetFill(inGameAmberProgress, amberFill);

  // The visible panel doubles as the "not yet paid" flag: PayCollectAll hides it, so the bonus is
  // paid once although the fill stays at 1, and EnterInGame shows it again. The check for a total
  // above 0 keeps a level without gold from paying.
  if (totalGoldInMaze > 0 && coinFill >= 1 && IsShown(inGameCoinGO))
    PayCollectAll(inGameCoinGO, inGameCoinFX, inGameCoinGainFX, TP_Rules::CollectAllGoldBonus(totalGoldInMaze, RewardFactor()));
  if (totalAmbersInMaze > 0 && amberFill >= 1 && IsShown(inGameAmberGO))
    PayCollectAll(inGameAmberGO, inGameAmberFX, inGameAmberGainFX,
                  TP_Rules::CollectAllAmberBonus(totalAmbersInMaze, RewardFactor()));
}

// Hiding the panel comes first because it is what stops the next frame from paying again. The
// bonus already contains the reward factor, so the label shows and the purse receives the same
// number.
void TombpathView::PayCollectAll(const Ref<GameObject>& panel, const Ref<GameObject>& fx, const Ref<GameObject>& gainFx,
                                 int bonus) {
  SetOn(panel, false);
  SetOn(fx, true);
  SetOn(gainFx, true);
  if (GameObject* gain = gainFx.Get()) {
    if (Text* label = gain->GetComponentInChildren<Text>(true)) label->text = std::to_string(bonus);
    if (Animator* a = PanelAnimator(gainFx)) a->Play("Show", 0, 0);
  }
  if (AudioSource* s = onCollectAllSound.Get(); s && s->isActiveAndEnabled()) s->Play();
  if (MainController* c = mainController.Get()) c->GiveCoins(bonus);
}

void TombpathView::UpdateEndGame() {
  if (Renderer* mask = gameMask.Get(); mask && mask->gameObject().activeSelf()) {
    // Alpha grows by the frame time from the 0 set in EnterEndGame and stops at 0.5, so the
    // darkening takes half a second: 25 frames of 0.02 s. After the treasury the mask is inactive
    // and this is skipped.
    const auto m = mask->material();
    const float alpha = m ? m->color().a : 0.0f;
    SharedFunctions::SetAlpha(*mask, std::min(0.5f, alpha + Time::deltaTime()));
  }
  SetOn(inGameCoinGO, false);
  SetOn(inGameAmberGO, false);
}

void TombpathView::ShowEndScreen(bool afterShop, int completed, int newLevel) {
  MainController* c = mainController.Get();
  SharedGUI* gui = c ? c->sharedGUI.Get() : nullptr;
  OnePlayerEndGameGUI* end = gui ? gui->onePlayerEndGame.Get() : nullptr;
  if (!end) return;
  // The end screen gets the chest count, or no count at all when the player returns from the
  // treasury with none left. Returning with 1 chest passes 1; returning with 0 passes an empty
  // value. The level bonus is 0 on return, since the first end screen already carried it.
  std::optional<int> shopItems = availableChests;
  if (afterShop && availableChests <= 0) shopItems.reset();
  end->ShowView(*this, shopItems, completed, newLevel, 1.0f, afterShop ? 0 : GetLevelBonusCoins(completed), false,
                iconShopMaterial);
}

void TombpathView::EnterEndGame() {
  SetOn(guiExitButton, false);
  // The panels would lie over the end screen.
  SetOn(guiTutorial, false);
  SetOn(guiTutorialAnubis, false);
  const auto [completed, newLevel] = OnLevelFinish(1.0f, false);
  // This state is entered both after a level and after the treasury. Only the first case earns a
  // chest; without this branch, each chest opened would be handed back on return.
  if (previousState == State::Shop) {
    CloseTreasury();
    ShowEndScreen(true, completed, newLevel);
    return;
  }
  availableChests += 1;
  DisableTutorial(GameName);
  if (Renderer* mask = gameMask.Get()) {
    mask->gameObject().SetActive(true);
    SharedFunctions::SetAlpha(*mask, 0);
  }
  ShowEndScreen(false, completed, newLevel);
}

void TombpathView::EnterShop() {
  SetOn(guiExitButton, true);
  MainController* c = mainController.Get();
  SharedGUI* gui = c ? c->sharedGUI.Get() : nullptr;
  if (OnePlayerEndGameGUI* end = gui ? gui->onePlayerEndGame.Get() : nullptr) end->HideView();
  if (Renderer* mask = gameMask.Get()) mask->gameObject().SetActive(false);
  // The level's bars would lie over the chest.
  SetOn(inGameCoinGO, false);
  SetOn(inGameAmberGO, false);
  // The level is only hidden here, not destroyed. ClearLevel removes it when the next level starts
  // or the view hides.
  if (TP_SmartMaze* maze = currentMaze.Get()) maze->gameObject().SetActive(false);
  else SetOn(currentLevel, false);
  if (TP_Player* p = player.Get()) {
    p->PlaceAt(Vector3(0, 0, 1), Euler(0, 180, 0));
    p->gameObject().SetActive(false);
    p->SilenceRunSound();
  }
  SetOn(treasuryRoot, true);
  if (GameObject* templ = treasuryChestTemplate.Get(); templ && treasuryRoot) {
    if (GameObject* chest = SharedFunctions::AttachTemplate(treasuryRoot->transform(), *templ)) {
      chest->SetActive(true);
      treasuryChest = chest;
    }
  }
  if (SK_SpawnTile* tile = treasurySpawn.Get()) {
    tile->gameObject().SetActive(true);
    Transform& t = tile->transform();
    // The renderer sits two levels below the tile, so both child counts are checked before going
    // down. The material is set before OnSpawn starts the tile's appearance.
    if (t.childCount() > 0 && t.GetChild(0)->childCount() > 0 && treasurySpawnMaterial)
      if (Renderer* r = t.GetChild(0)->GetChild(0)->gameObject().GetComponent<Renderer>()) r->SetSharedMaterial(treasurySpawnMaterial);
    tile->OnSpawn();
  }
}

// Removes the chest copy so that each visit starts with a fresh one. With no chest open it only
// makes sure the treasury is off.
void TombpathView::CloseTreasury() {
  DestroyNow(gameObject().world(), treasuryChest);
  treasuryChest = nullptr;
  SetOn(treasuryRoot, false);
}

// Only while the treasury is open: after the quit button the outro may still be running, and
// leaving its state later (when a replay's level intro starts) must not end that level.
void TombpathView::MusicBoxOutroComplete() {
  if (state == State::Shop) EnterState(State::EndGame);
}

bool TombpathView::IsPlayingCinematic() const {
  TP_CameraController* camera = cameraController.Get();
  return camera && camera->IsPlayingCinematic();
}

// --- treasure

void TombpathView::OnTreasureFound(int gold, int ambers) {
  const int coins = TP_Rules::TreasureCoins(gold, ambers, RewardFactor());
  MainController* c = mainController.Get();
  if (c) c->GiveCoins(coins);
  // During a level a find only pays coins. The label and the use of a chest belong to the
  // treasury.
  if (state != State::Shop) return;
  Canvas* canvas = nullptr;
  if (GameObject* exit = guiExitButton.Get()) canvas = exit->GetComponentInParent<Canvas>();
  if (GameObject* templ = gainTreasureEffectGUITemplate.Get(); templ && canvas) {
    if (GameObject* label = SharedFunctions::AttachTemplate(canvas->transform(), *templ)) {
      label->transform().SetLocalScale(Vector3(1, 1, 1));
      label->SetActive(true);
      if (Text* text = label->GetComponentInChildren<Text>(true)) text->text = "+" + std::to_string(coins);
      if (Animator* a = label->GetComponentInChildren<Animator>(true)) a->SetTrigger("Show");
      // The label removes itself after one second; nothing else keeps track of it.
      gameObject().world().Destroy(label, 1.0f);
    }
  }
  // Outside the label's conditions on purpose of the count: a chest is used up even when no label
  // could be created.
  availableChests -= 1;
}

// Sums amounts over the fragment's direct children, with a pedestal's ambers weighing ten each. A
// pickup with 5 gold and 1 amber beside a pedestal with 2 ambers gives 5 + 1 + 20 = 26. Whether a
// child is active makes no difference.
int TombpathView::GetTreasureLeft(int fragmentID) const {
  TP_SmartMaze* maze = currentMaze.Get();
  if (fragmentID < 0 || !maze || fragmentID >= static_cast<int>(maze->fragmentsGO.size())) return 0;
  GameObject* fragment = maze->fragmentsGO[static_cast<size_t>(fragmentID)].Get();
  if (!fragment) return 0;
  int left = 0;
  Transform& t = fragment->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (const TP_Pickup* p = child.GetComponent<TP_Pickup>()) left += p->gold + p->ambers;
    if (const TP_ItemPedestal* p = child.GetComponent<TP_ItemPedestal>()) left += p->ambers * 10;
  }
  return left;
}

// --- fragments

void TombpathView::OnChangeFragment(int destinationID) {
  if (TP_SmartMaze* maze = currentMaze.Get()) ChangeGeneratedFragment(*maze, destinationID);
  else ChangeHandBuiltFragment(destinationID);
  // Updated last, because ChangeHandBuiltFragment still needs the old id to know which fragment to
  // hide.
  currentFragmentID = destinationID;
}

// Going from 0 to 1 switches Fragment1 on and then Fragment0 off. The destination must differ from
// the current fragment: with equal ids the second step would hide what the first one showed.
void TombpathView::ChangeHandBuiltFragment(int destinationID) {
  GameObject* level = currentLevel.Get();
  if (!level) return;
  if (Transform* shown = level->transform().Find("Fragment" + std::to_string(destinationID))) shown->gameObject().SetActive(true);
  if (Transform* hidden = level->transform().Find("Fragment" + std::to_string(currentFragmentID)))
    hidden->gameObject().SetActive(false);
}

void TombpathView::ChangeGeneratedFragment(TP_SmartMaze& maze, int destinationID) {
  std::vector<Ref<GameObject>>& fragments = maze.fragmentsGO;
  const int count = static_cast<int>(fragments.size());
  if (destinationID < 0 || destinationID >= count) {
    LogWarning("Tombpath: no fragment " + std::to_string(destinationID) + " to show");
    return;
  }
  // Grows the flags if there are fewer than fragments, keeping those already set, so the indexing
  // below stays in range.
  if (static_cast<int>(isFragmentVisitedByPlayer.size()) < count) isFragmentVisitedByPlayer.resize(static_cast<size_t>(count), false);
  isFragmentVisitedByPlayer[static_cast<size_t>(destinationID)] = true;
  const int floor = maze.GetFragmentFloor(destinationID);

  // Every fragment hidden; the destination and all its pieces back on.
  for (const Ref<GameObject>& f : fragments)
    if (GameObject* g = f.Get()) g->SetActive(false);
  GameObject* destination = fragments[static_cast<size_t>(destinationID)].Get();
  if (!destination) return;
  Transform& dt = destination->transform();
  // A multimap, because several pieces of the destination can stand on the same spot and each must
  // be compared.
  std::unordered_multimap<std::uint64_t, GameObject*> spots;
  spots.reserve(static_cast<size_t>(dt.childCount()));
  for (int i = 0; i < dt.childCount(); ++i) {
    GameObject& c = dt.GetChild(i)->gameObject();
    // Undoes what earlier calls hid in this fragment. Pieces of the other fragments are not reset,
    // so a piece hidden there stays hidden until its own fragment becomes the destination.
    c.SetActive(true);
    spots.emplace(SpotKey(c.transform().position()), &c);
  }

  // The visited fragments of the same floor, each doubled piece shown once: the destination's
  // blank wall gives way to the neighbour's piece, any other neighbour piece to the
  // destination's. The choices are made while the fragments are still hidden, so a piece
  // that is to stay hidden never wakes.
  std::vector<GameObject*> shown;
  for (int id = 0; id < count; ++id) {
    if (id == destinationID || !isFragmentVisitedByPlayer[static_cast<size_t>(id)]) continue;
    GameObject* other = fragments[static_cast<size_t>(id)].Get();
    if (!other || maze.GetFragmentFloor(id) != floor) continue;
    shown.push_back(other);
    Transform& ot = other->transform();
    for (int i = 0; i < ot.childCount(); ++i) {
      GameObject& o = ot.GetChild(i)->gameObject();
      const Vector3 p = o.transform().position();
      const auto [first, last] = spots.equal_range(SpotKey(p));
      for (auto it = first; it != last; ++it) {
        GameObject& c = *it->second;
        // The key only narrows the search; this confirms the match. The squared distance 1e-10
        // stands for a distance of 1e-5.
        if (SqrMagnitude(c.transform().position() - p) >= 1e-10f) continue;
        if (IsBlankWall(c)) c.SetActive(false);
        else o.SetActive(false);
      }
    }
  }
  // Fragments come on only after all pieces are decided. Unvisited fragments and those on other
  // floors stay off from the first loop.
  destination->SetActive(true);
  for (GameObject* g : shown) g->SetActive(true);
}

// --- tasks for the pieces

void TombpathView::RunAfter(float seconds, std::function<void()> action) {
  StartCoroutine(AfterSeconds(seconds, std::move(action)));
}

}  // namespace tf

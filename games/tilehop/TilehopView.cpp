// After the UI methods and scene fields:
// [SECTION] rules and stored values
// [SECTION] hooks
// [SECTION] states
// [SECTION] track
// [SECTION] shop
#include "games/tilehop/TilehopView.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/tilehop/TH_DestinationTile.h"
#include "games/tilehop/TH_Player.h"
#include "games/tilehop/TH_RunRules.h"
#include "shell/controller/MainController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tf {

TF_REGISTER_COMPONENT(TilehopView);

namespace {

// Initialising this constant runs the registration, which ties the names used by UI events to the
// two shop methods. The value itself is not needed.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = TilehopView;
  UiMethods::Register<V>("TilehopView", "OnShop_BuySelect", [](V& v, const UiArg& a) { v.OnShop_BuySelect(a.AsInt()); });
  UiMethods::Register<V>("TilehopView", "OnShop_Close", [](V& v, const UiArg&) { v.OnShop_Close(); });
  return true;
}();

const Vector3 kIntroCameraPosition{1.58f, 15.6f, -36.72f};
constexpr Color kGoldLabelColor{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1};
constexpr Color kRefusedColor{0.9f, 0.1f, 0.1f, 1};

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

// A source that is switched off or missing is skipped in silence.
void PlaySound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get(); a && a->isActiveAndEnabled()) a->Play();
}

// Returns null for an index outside the list, so a scene list with fewer entries than there are
// environments leaves the matching part untouched.
template <typename T>
const T* At(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

// Null until the controller and its shared GUI are both there. ScoreBar and EndScreen build on
// this, and their callers treat null as "nothing to show".
SharedGUI* Overlays(TilehopView& view) {
  MainController* c = view.controller();
  return c ? c->sharedGUI.Get() : nullptr;
}

ScoreCounterGUI* ScoreBar(TilehopView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->scoreCounter.Get() : nullptr;
}

OnePlayerEndGameGUI* EndScreen(TilehopView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->onePlayerEndGame.Get() : nullptr;
}

}  // namespace

TilehopView::TilehopView() : GameBaseView("Tilehop", "TH") {}

void TilehopView::Fields(FieldTable<TilehopView>& t) {
  t.Base<GameBaseView>();
  t.Add("root", &TilehopView::root);
  t.Add("player", &TilehopView::player);
  t.Add("playerAnimator", &TilehopView::playerAnimator);
  t.Add("cameraPosition", &TilehopView::cameraPosition);
  t.Add("background", &TilehopView::background);
  t.Add("clouds", &TilehopView::clouds);
  t.Add("startingTileTemplate", &TilehopView::startingTileTemplate);
  t.Add("destinationTileTemplate", &TilehopView::destinationTileTemplate);
  t.Add("tileTemplates", &TilehopView::tileTemplates);
  t.Add("windAudioSource", &TilehopView::windAudioSource);
  t.Add("windAudioMixers", &TilehopView::windAudioMixers);
  t.Add("introAudioSource", &TilehopView::introAudioSource);
  t.Add("achievmentAudioSource", &TilehopView::achievmentAudioSource);
  t.Add("purchaseSound", &TilehopView::purchaseSound);
  t.Add("notEnoughCoinsSound", &TilehopView::notEnoughCoinsSound);
  // Prices are whole gold coins, 0 or more: a negative one would pay the player.
  t.AddProperty<std::vector<int>>(
      "environmentPrice", [](const TilehopView& v) { return v.environmentPrice; },
      [](TilehopView& v, const std::vector<int>& prices) {
        // The whole list is checked before the assignment, so a refused list leaves the earlier
        // prices in place.
        for (int p : prices)
          if (p < 0) throw std::invalid_argument("an environment's price is whole gold coins, 0 or more, not " + std::to_string(p));
        v.environmentPrice = prices;
      });
  t.Add("endGameFX", &TilehopView::endGameFX);
  t.Add("endGameFXSpiral", &TilehopView::endGameFXSpiral);
  t.Add("endGameFXSpiralOffset", &TilehopView::endGameFXSpiralOffset);
  t.Add("petalColors", &TilehopView::petalColors);
  t.Add("cameraColors", &TilehopView::cameraColors);
  t.Add("shopGUI", &TilehopView::shopGUI);
  t.Add("shopRoot", &TilehopView::shopRoot);
  t.Add("shopGUIGoldOwnedLabel", &TilehopView::shopGUIGoldOwnedLabel);
  t.Add("shopGUIBuySelectButton", &TilehopView::shopGUIBuySelectButton);
  t.Add("shopGUIBuySelectButtonLabel", &TilehopView::shopGUIBuySelectButtonLabel);
  t.Add("shopGUIBuySelectButtonCoins", &TilehopView::shopGUIBuySelectButtonCoins);
  t.Add("shopGUIBuySelectButtonCheck", &TilehopView::shopGUIBuySelectButtonCheck);
}

// [SECTION] rules and stored values

float TilehopView::GetRequiredLevelScore(int lvl) { return TH_RunRules::RequiredLevelScore(lvl); }

// Without a controller the player counts as having no gold, so every environment with a price
// above 0 is refused.
int TilehopView::Gold() const {
  MainController* c = mainController.Get();
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

// The index is checked because it runs over the price list, whose length comes from the scene and
// need not match the unlock array.
int TilehopView::GetNumberOfNotifications() {
  return TH_RunRules::NotificationCount(Gold(), environmentPrice, [this](int i) {
    return i >= 0 && i < TH_RunRules::kEnvironmentCount && isEnvironmentUnlocked[i];
  });
}

// The unlock flags must be loaded before the selection, because CheckedEnvironment reads them
// through the callback. Only a stored 1 counts as unlocked. The callback can index without a
// check, since values outside 0..2 and 0 itself are settled before it is called.
void TilehopView::LoadData() {
  isEnvironmentUnlocked[0] = true;
  for (int i = 1; i < TH_RunRules::kEnvironmentCount; ++i)
    isEnvironmentUnlocked[i] = PlayerPrefs::GetInt(kUnlockedKeyPrefix + std::to_string(i), 0) == 1;
  selectedEnvironmentID = TH_RunRules::CheckedEnvironment(PlayerPrefs::GetInt(kSelectedEnvironmentKey, 0),
                                                          [this](int i) { return isEnvironmentUnlocked[i]; });
  GameBaseView::LoadData();
}

void TilehopView::SaveData() {
  PlayerPrefs::SetInt(kSelectedEnvironmentKey, selectedEnvironmentID);
  // Starts at 1 because environment 0 is always unlocked in LoadData and has no stored flag.
  for (int i = 1; i < TH_RunRules::kEnvironmentCount; ++i)
    PlayerPrefs::SetInt(kUnlockedKeyPrefix + std::to_string(i), isEnvironmentUnlocked[i] ? 1 : 0);
  GameBaseView::SaveData();
}

Color TilehopView::PetalColor() const {
  const Color* c = At(petalColors, selectedEnvironmentID);
  return c ? *c : Color(1, 1, 1, 1);
}

// The runner's local z serves as distance, score and streaming position alike; without a runner
// all three are 0.
float TilehopView::RunnerZ() const {
  const TH_Player* p = player.Get();
  return p ? p->transform().localPosition().z : 0.0f;
}

bool TilehopView::IsDestination(const TH_Tile* tile) const { return dynamic_cast<const TH_DestinationTile*>(tile) != nullptr; }

Transform* TilehopView::CameraTransform() const {
  Camera* c = mainCamera.Get();
  return c ? &c->transform() : nullptr;
}

// [SECTION] hooks

void TilehopView::internalInit() {
  spawnedTiles.clear();
  lastSpawnedTile = nullptr;
  // Scaling the speed by the clip's length makes each clip last 1 / 0.04 = 25 seconds, however
  // long it was authored. A 10 second clip, for example, plays at speed 0.4.
  if (Animation* a = clouds.Get())
    for (AnimationState* s : a->States()) s->speed = 0.04f * s->length();
  if (Transform* cam = CameraTransform()) {
    cam->SetLocalPosition(kIntroCameraPosition);
    cam->SetLocalRotation(Quaternion(1, 0, 0, 0));
  }
}

// Called on showing the view and on entering the intro, so an environment picked in the shop gets
// its backdrop with the next run and not while the shop is open.
void TilehopView::ShowSelectedBackdrop() {
  for (int i = 0; i < static_cast<int>(background.size()); ++i)
    if (Animation* a = background[static_cast<size_t>(i)].Get()) a->gameObject().SetActive(i == selectedEnvironmentID);
}

void TilehopView::internalShowView() {
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
  s.ambientIntensity = 1;
  s.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  ShowSelectedBackdrop();
  // Starts silent and looping; internalUpdate then raises the volume, so the wind fades in.
  if (AudioSource* wind = windAudioSource.Get()) {
    wind->SetVolume(0);
    wind->SetLoop(true);
    wind->Play();
  }
  lastCoinDistance = 0;
  // When the view was last left in Intro it goes through None first, so that the call below is a
  // real change of state and not a repeat.
  if (state == State::Intro) EnterStateWithoutCounter(State::None);
  EnterState(State::Intro);
}

void TilehopView::internalHideView() {
  GameBaseView::internalHideView();
  if (TH_Player* p = player.Get()) p->gameObject().SetActive(false);
  SetOn(shopGUI, false);
  SetOn(shopRoot, false);
  if (AudioSource* wind = windAudioSource.Get()) wind->Stop();
  if (Animation* fx = endGameFX.Get()) fx->gameObject().SetActive(false);
}

// The state is updated first, so the wind already follows a state entered in this frame.
void TilehopView::internalUpdate() {
  internalUpdateState();
  if (AudioSource* wind = windAudioSource.Get()) {
    const bool playing = state == State::Tutorial || state == State::Intro || state == State::InGame;
    wind->SetVolume(Lerp(wind->volume(), playing ? 1.0f : 0.0f, Time::deltaTime() * kWindFollow));
  }
}

// Places the camera at the node's local position plus its parent's, with the parent's z negated: a
// node at (0, 5, -10) under a parent at (0, 1, 3) gives (0, 6, -13). Only the position is written;
// during a run the rotation comes from the runner's LookAt. Without a node the camera stays where
// it is.
void TilehopView::internalLateUpdate() {
  Transform* cam = CameraTransform();
  GameObject* node = cameraPosition.Get();
  if (!cam || !node) return;
  const Transform* parent = node->transform().parent();
  const Vector3 p = parent ? parent->localPosition() : Vector3(0);
  cam->SetLocalPosition(node->transform().localPosition() + Vector3(p.x, p.y, -p.z));
}

void TilehopView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro: EnterIntro(); break;
    case State::InGame: EnterInGame(); break;
    case State::EndGame: EnterEndGame(); break;
    // The end screen is hidden before the shop appears, and UpdateShop runs at once so the buttons
    // are right when the shop is first drawn.
    case State::Shop: {
      if (OnePlayerEndGameGUI* e = EndScreen(*this)) e->HideView();
      SetOn(shopGUI, true);
      SetOn(shopRoot, true);
      UpdateShop();
      break;
    }
    default: break;
  }
}

void TilehopView::internalUpdateState() {
  // The backdrops stand still in the intro and otherwise take 1 / 0.02 = 50 seconds per clip. The
  // speed is set again each frame, so it follows the state without a hook on the change.
  for (int i = 0; i < static_cast<int>(background.size()); ++i)
    if (Animation* a = background[static_cast<size_t>(i)].Get())
      for (AnimationState* s : a->States()) s->speed = (state == State::Intro ? 0.0f : 0.02f) * s->length();
  switch (state) {
    case State::Intro:
      // The run begins when the intro animation is no longer playing. A missing runner also ends
      // the intro, so the view cannot get stuck here.
      if (!(player && player->IsPlayingAnimation("MainMenu_Intro"))) EnterState(State::InGame);
      break;
    case State::InGame: UpdateInGame(); break;
    case State::EndGame:
      // Another object's local x drives the texture offset, so moving that object scrolls the
      // spiral.
      if (Renderer* spiral = endGameFXSpiral.Get(); spiral && endGameFXSpiralOffset)
        spiral->material()->SetMainTextureOffset(Vector2(-endGameFXSpiralOffset->transform().localPosition().x, 0));
      break;
    case State::Shop: UpdateShop(); break;
    default: break;
  }
}

// [SECTION] states

void TilehopView::EnterIntro() {
  // The previous run may have raised the scale up to 1.7, and the intro has to play at normal
  // speed.
  Time::SetTimeScale(1);
  // An environment without a group entry leaves the wind on the group it had.
  if (AudioSource* wind = windAudioSource.Get())
    if (const std::string* group = At(windAudioMixers, selectedEnvironmentID)) wind->SetOutputGroup(*group);
  // Puts the runner back at z 0, which also resets the score, as RunnerZ reads that position.
  if (TH_Player* p = player.Get()) {
    p->gameObject().SetActive(true);
    p->transform().SetLocalPosition(Vector3(0));
    if (Rigidbody* rb = p->gameObject().GetComponent<Rigidbody>()) {
      rb->isKinematic = true;  // still until the run starts
      rb->SetVelocity(Vector3(0));
    }
  }
  ShowSelectedBackdrop();
  CreateStartingTile();
  if (Animator* a = playerAnimator.Get()) {
    a->gameObject().SetActive(true);
    // Evaluates the animator without advancing it, so its intro state can be read straight away.
    // Otherwise the next internalUpdateState might not find "MainMenu_Intro" and would start the
    // run at once.
    a->Update(0);
  }
  if (Transform* cam = CameraTransform()) {
    cam->SetLocalPosition(kIntroCameraPosition);
    // Undoes the rotation that the runner's LookAt left behind in the last run.
    cam->SetLocalRotation(Quaternion(1, 0, 0, 0));
  }
  PlaySound(introAudioSource);
  time = 0;
}

void TilehopView::EnterInGame() {
  DisableTutorial(kPlayTutorial);
  // Makes the body dynamic again after EnterIntro froze it; the runner's Update does nothing
  // before this.
  if (TH_Player* p = player.Get()) p->Reset();
  lastCoinDistance = 0;
  // The bonus grows with each coin of a run, so it has to go back to its base value here.
  coinBonus = MainController::GetAdjustedCoins(1);
  if (ScoreCounterGUI* s = ScoreBar(*this)) s->ShowView(GetRequiredLevelScore(level));
  if (Animation* fx = endGameFX.Get()) fx->gameObject().SetActive(false);
}

// Pays coins, checks for the goal, then updates the score bar and the track. A fall does not show
// up here: the runner's trigger enters EndGame itself.
void TilehopView::UpdateInGame() {
  time += Time::deltaTime();
  const float z = RunnerZ();
  if (TH_RunRules::IsCoinDue(z, lastCoinDistance)) {
    const TH_CoinPayment pay =
        TH_RunRules::PayCoin(coinBonus, selectedEnvironmentID, level, MainController::GetAdjustedCoins(1));
    // Stores the runner's z and not the mark it passed. This does not shift later coins, since
    // IsCoinDue compares whole marks: after a coin at 76.2 the next is still due at 150.
    lastCoinDistance = z;
    if (MainController* c = mainController.Get()) c->GiveCoins(pay.coins);
    coinBonus = pay.nextBonus;
  }
  if (TH_Tile* last = lastSpawnedTile.Get(); last && IsDestination(last)) {
    // Both conditions must hold. At level 1 the target is 200: a goal tile at 203 ends the run at
    // 200, not at 198, while one at 230 ends it at 225.
    if (z >= last->transform().localPosition().z - TH_RunRules::kGoalReach && z >= GetRequiredLevelScore(level)) {
      PlaySound(achievmentAudioSource);
      EnterState(State::EndGame);
      // EnterEndGame has just cleared the tiles and hidden the score bar, so the two calls below
      // must not run for this frame.
      return;
    }
  }
  if (ScoreCounterGUI* s = ScoreBar(*this)) s->Update(z);
  UpdateTiles();
}

// Reached from the goal, from a fall and from closing the shop. The end screen and the colours are
// set on each entry; the clean-up of the run is done only when the shop was not the previous
// state.
void TilehopView::EnterEndGame() {
  // The runner keeps its position until the next intro, so the same score is read again on the way
  // back from the shop.
  const float score = RunnerZ();
  const auto [before, after] = OnLevelFinish(score, true);
  if (ScoreCounterGUI* s = ScoreBar(*this)) s->HideView();
  // Progress and bonus use the level before the finish, since that is the one just played: a score
  // of 150 at level 1 shows as 150 / 200 = 0.75, and anything past the target as 1.
  if (OnePlayerEndGameGUI* e = EndScreen(*this))
    e->ShowView(*this, GetNumberOfNotifications(), before, after, std::min(1.0f, score / GetRequiredLevelScore(before)),
                GetLevelBonusCoins(before), true, nullptr);
  if (previousState != State::Shop) {
    if (score > TH_RunRules::kHintDistance) DisableTutorial(kHintTutorial);
    ClearTiles();
    if (Animator* a = playerAnimator.Get()) a->gameObject().SetActive(false);
    if (TH_Player* p = player.Get()) {
      // A fall has already frozen the body, but at the goal it is still running and would carry on
      // behind the end screen.
      if (Rigidbody* rb = p->gameObject().GetComponent<Rigidbody>()) rb->isKinematic = true;
      if (AudioSource* run = p->runAudioSource.Get()) run->SetVolume(0);
    }
    // Brings the clock back from the run's raised scale, so the end screen's animations play at
    // normal speed.
    Time::SetTimeScale(1);
    if (Animation* fx = endGameFX.Get()) {
      fx->gameObject().SetActive(true);
      if (fx->GetState("idle")) fx->Play("idle");
    }
  }
  // Outside the check above on purpose of order: a selection made in the shop reaches the
  // particles and the camera background when the end screen returns.
  const Color petal = PetalColor();
  if (Animation* fx = endGameFX.Get())
    for (ParticleSystem* ps : fx->gameObject().GetComponentsInChildren<ParticleSystem>(true)) ps->startColor = MinMaxColor(petal);
  if (Camera* cam = mainCamera.Get())
    if (const Color* c = At(cameraColors, selectedEnvironmentID)) cam->backgroundColor = *c;
}

// [SECTION] track

void TilehopView::ClearTiles() {
  World& world = gameObject().world();
  // A reference may already be empty if its tile was destroyed elsewhere, hence the check.
  for (const Ref<TH_Tile>& ref : spawnedTiles)
    if (TH_Tile* t = ref.Get()) world.Destroy(&t->gameObject());
  spawnedTiles.clear();
  // CreateStartingTile adds nothing while this is set, so a new run depends on it being cleared.
  lastSpawnedTile = nullptr;
}

// Copies a template under root and records the copy as the newest tile. Returns null when there is
// no root, the copy fails or the template has no TH_Tile; the track's records are then unchanged.
TH_Tile* TilehopView::AddTile(GameObject& templ, const Vector3& localPosition) {
  GameObject* parent = root.Get();
  if (!parent) return nullptr;
  GameObject* copy = SharedFunctions::AttachTemplate(parent->transform(), templ);
  if (!copy) return nullptr;
  copy->SetActive(true);
  copy->transform().SetLocalPosition(localPosition);
  // The rotation is taken from the template, while the position is the caller's and is local to
  // root.
  copy->transform().SetLocalRotation(templ.transform().localRotation());
  TH_Tile* tile = copy->GetComponent<TH_Tile>();
  if (!tile) {
    LogError("Tilehop: the tile template " + templ.name() + " has no TH_Tile");
    // The copy is already in the scene at this point, so it has to be destroyed or it would stay
    // there without an entry in spawnedTiles.
    gameObject().world().Destroy(copy);
    return nullptr;
  }
  lastSpawnedTile = tile;
  // New tiles go to the back, which keeps the list in order of creation; UpdateTiles relies on
  // this when it looks only at the front for removal.
  spawnedTiles.emplace_back(tile);
  return tile;
}

void TilehopView::CreateStartingTile() {
  // A tile left on the track blocks a second start tile.
  if (lastSpawnedTile || !startingTileTemplate) return;
  AddTile(*startingTileTemplate, Vector3(0));
}

// Adds at most one tile and removes at most one per call, so the track fills up over several
// frames at the start of a run.
void TilehopView::UpdateTiles() {
  const float z = RunnerZ();
  TH_Tile* last = lastSpawnedTile.Get();
  if (last) {
    const float lastZ = last->transform().localPosition().z;
    // With the runner at 100 and the last tile at 340 the gap is 240, so another tile is due; with
    // the last at 360 it is not.
    if (lastZ - z < TH_RunRules::kStreamAhead) {
      const int n = static_cast<int>(tileTemplates.size());
      const TH_TileChoice choice = TH_RunRules::ChooseTile(level, lastZ, n);
      // The upper bound is exclusive, so nodeUpper 10 gives nodes 1 to 9. At 1 or less the range
      // would be empty, and node 1 is taken directly.
      const int k = choice.nodeUpper <= 1 ? 1 : Random::Range(1, choice.nodeUpper);
      const Vector3 p = last->GetNextTileNodePosition(k);
      // The zero vector means the last tile has no node k. Nothing is added then, and the next
      // frame draws a new k.
      if (p != Vector3(0)) {
        GameObject* templ = nullptr;
        // Ordinary tiles start before the target score; the first node at or past it gets the
        // destination. Once that is the last tile neither branch picks a template, so the track
        // ends there.
        if (p.z < GetRequiredLevelScore(level)) {
          // The range is empty when the scene has no templates, and drawing from it would index
          // outside the list.
          if (choice.templateLo < choice.templateHi)
            templ = tileTemplates[static_cast<size_t>(Random::Range(choice.templateLo, choice.templateHi))].Get();
        } else if (!IsDestination(last)) {
          templ = destinationTileTemplate.Get();
        }
        if (templ) {
          GameObject* parent = root.Get();
          // The node position is in world space, but AddTile expects one local to root.
          const Vector3 local = parent ? parent->transform().InverseTransformPoint(p) : p;
          // The distance is that of the tile before the new one. If it is under 100 units the new
          // tile is close too, as at the start of a run, and is shown in place without rolling in.
          if (TH_Tile* tile = AddTile(*templ, local); tile && lastZ - z < TH_RunRules::kWarmUpDistance) tile->WarmUp();
        }
      }
    }
  }
  if (!spawnedTiles.empty()) {
    TH_Tile* first = spawnedTiles.front().Get();
    // Only the oldest tile is looked at, and it goes once the runner is more than 50 units past
    // its origin: a tile at 100 is removed after z 150. An entry whose tile is already gone is
    // dropped as well.
    if (!first || z > first->transform().localPosition().z + TH_RunRules::kRemoveBehind) {
      if (first) gameObject().world().Destroy(&first->gameObject());
      spawnedTiles.erase(spawnedTiles.begin());
    }
  }
}

// [SECTION] shop

void TilehopView::UpdateShop() {
  if (Text* gold = shopGUIGoldOwnedLabel.Get()) {
    gold->text = std::to_string(Gold());
    // Moves the label back towards its normal colour, so the red of a refused purchase fades out
    // over the following frames.
    gold->color = LerpColor(gold->color, kGoldLabelColor, Time::deltaTime() * 1.5f);
  }
  // Each environment shows one of three looks: selected has only the check mark, unlocked has a
  // button reading "SELECT", and locked has its price with the coins.
  for (int i = 0; i < TH_RunRules::kEnvironmentCount; ++i) {
    const bool unlocked = isEnvironmentUnlocked[i];
    const bool selected = unlocked && i == selectedEnvironmentID;
    // Two things can be missing: the list may be shorter than the environment count, or its entry
    // may be empty.
    if (const Ref<GameObject>* b = At(shopGUIBuySelectButton, i); b && *b) {
      (*b)->SetActive(!selected);
      // The button's parent carries a graphic of its own, which has to be hidden along with the
      // button.
      if (Transform* parent = (*b)->transform().parent())
        if (Graphic* g = parent->gameObject().GetComponent<Graphic>()) g->SetEnabled(!selected);
    }
    if (const Ref<Text>* label = At(shopGUIBuySelectButtonLabel, i); label && *label) {
      (*label)->gameObject().SetActive(!selected);
      const int* price = At(environmentPrice, i);
      (*label)->text = unlocked ? "SELECT" : std::to_string(price ? *price : 0);
    }
    if (const Ref<GameObject>* coins = At(shopGUIBuySelectButtonCoins, i)) SetOn(*coins, !unlocked);
    if (const Ref<GameObject>* check = At(shopGUIBuySelectButtonCheck, i)) SetOn(*check, selected);
  }
  if (Input::TakeKeyDown(KeyCode::Escape)) OnShop_Close();
}

// Selects an environment that is already unlocked, or else buys it and selects it in one step. An
// id outside 0..2 is ignored, since it indexes the unlock array.
void TilehopView::OnShop_BuySelect(int id) {
  if (id < 0 || id >= TH_RunRules::kEnvironmentCount) return;
  if (isEnvironmentUnlocked[id]) {
    PlayGUIClickSound();
    // Changes only the field; the shop's look follows in the next UpdateShop, and SaveData is what
    // stores the selection.
    selectedEnvironmentID = id;
    return;
  }
  const int* price = At(environmentPrice, id);
  MainController* c = mainController.Get();
  // A price equal to the gold owned is enough. An environment without a price entry is refused,
  // although its button shows 0.
  if (!price || !c || *price > Gold()) {
    PlaySound(notEnoughCoinsSound);
    if (Text* gold = shopGUIGoldOwnedLabel.Get()) gold->color = kRefusedColor;
    return;
  }
  // The unlock and the lower purse are written together and flushed at once.
  isEnvironmentUnlocked[id] = true;
  selectedEnvironmentID = id;
  // Prices are in gold, and one gold is 100 coins here, so a price of 250 takes 25000 coins. The
  // product is formed in 64 bits because a large price would overflow an int, and the cap makes
  // sure the negated amount fits in 32 bits.
  const std::int64_t coins = std::min<std::int64_t>(static_cast<std::int64_t>(*price) * 100, std::numeric_limits<std::int32_t>::max());
  c->GiveCoins(static_cast<std::int32_t>(-coins));
  PlayerPrefs::SetInt(kUnlockedKeyPrefix + std::to_string(id), 1);
  c->SaveData();
  PlayerPrefs::Save();
  PlaySound(purchaseSound);
}

void TilehopView::OnShop_Close() {
  // The button and the Escape key both lead here; the check makes a second close do nothing once
  // the state has changed.
  if (state != State::Shop) return;
  PlayGUIClickSound();
  SetOn(shopRoot, false);
  SetOn(shopGUI, false);
  // Back to the end screen: the run was already counted when it first ended.
  EnterStateWithoutCounter(State::EndGame);
}

}  // namespace tf

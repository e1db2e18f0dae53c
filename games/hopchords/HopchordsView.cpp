// After the scene fields:
// [SECTION] hooks
// [SECTION] states
// [SECTION] rounds
// [SECTION] tracks
#include "games/hopchords/HopchordsView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "games/hopchords/HC_Background.h"
#include "games/hopchords/HC_Platform.h"
#include "games/hopchords/HC_Rules.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace tf {

TF_REGISTER_COMPONENT(HopchordsView);

namespace {

[[maybe_unused]] const bool kMethodsRegistered = [] {
  UiMethods::Register<HopchordsView>("HopchordsView", "OnShop_Close", [](HopchordsView& v, const UiArg&) { v.OnShop_Close(); });
  return true;
}();

constexpr Color kGoldLabelColor{0, 0, 0, 1};
constexpr Color kRefusedColor{0.85f, 0.1f, 0.1f, 1};
constexpr float kGoldLabelRate = 1.5f;
constexpr float kGlowScroll = 0.5f;
constexpr float kGlowFade = 2;

// A short list and an unset entry both come back as null, so the shop code needs one pointer test
// and works with a scene that has fewer buttons.
template <typename T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

void SetOnAt(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
  if (GameObject* g = At(list, i)) g->SetActive(on);
}

bool Shown(const Renderer* r) { return r && r->gameObject().activeInHierarchy() && r->enabled(); }

bool Hit(const Renderer* r, const Ray& ray) { return r && r->gameObject().activeInHierarchy() && r->bounds().IntersectRay(ray); }

constexpr Color kAmbient{0.2f, 0.2f, 0.2f, 1};
constexpr Color kEndButtonColor{52 / 255.0f, 71 / 255.0f, 18 / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kMusicRate = 0.5f;
constexpr float kRigSlideRate = 2;

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

// Full volume while a round is waiting, starting or running, silence in Winner, EndGame, Shop and
// every other state.
float MusicTarget(GameBaseView::State s) {
  using S = GameBaseView::State;
  return s == S::None || s == S::Intro || s == S::InGame ? 1.0f : 0.0f;
}

// Covers a share of the remaining distance each frame, so the motion slows as it nears the target:
// with rate 2 and a frame of 0.02 s the share is 4%.
float Step(float current, float target, float rate) { return Lerp(current, target, rate * Time::deltaTime()); }

// Throws with the field's name during internalInit, so that Reset and MakeRunner can dereference
// these fields without a test.
template <typename T>
void Need(const T& field, const char* name) {
  if (!field) throw std::runtime_error(std::string("HopchordsView: the scene field ") + name + " is missing");
}

Vector3 WithZ(Vector3 p, float z) {
  p.z = z;
  return p;
}

}  // namespace

HopchordsView::HopchordsView() : GameBaseView("Hopchords", "HC") {}

HopchordsView* HopchordsView::Of(MainController* controller) {
  return controller ? dynamic_cast<HopchordsView*>(controller->GetGameView(MainController::State::Hopchords)) : nullptr;
}

void HopchordsView::Fields(FieldTable<HopchordsView>& t) {
  t.Base<GameBaseView>();
  t.Add("characterTemplate", &HopchordsView::characterTemplate);
  t.Add("topCharacterRoot", &HopchordsView::topCharacterRoot);
  t.Add("bottomCharacterRoot", &HopchordsView::bottomCharacterRoot);
  t.Add("topRoot", &HopchordsView::topRoot);
  t.Add("bottomRoot", &HopchordsView::bottomRoot);
  t.Add("water", &HopchordsView::water);
  t.Add("characterTextures", &HopchordsView::characterTextures);
  t.Add("characterSounds", &HopchordsView::characterSounds);
  t.Add("characterColors", &HopchordsView::characterColors);
  t.Add("backgroundTextures", &HopchordsView::backgroundTextures);
  t.Add("environmentMusic", &HopchordsView::environmentMusic);
  t.Add("environmentAudioSource", &HopchordsView::environmentAudioSource);
  t.Add("guiRoot", &HopchordsView::guiRoot);
  t.Add("guiSplitBoundary", &HopchordsView::guiSplitBoundary);
  t.Add("guiSplitBoundaryLine", &HopchordsView::guiSplitBoundaryLine);
  t.Add("endGameCupMaterial", &HopchordsView::endGameCupMaterial);
  t.Add("topPlatformRoot", &HopchordsView::topPlatformRoot);
  t.Add("bottomPlatformRoot", &HopchordsView::bottomPlatformRoot);
  t.Add("topBackgroundRoot", &HopchordsView::topBackgroundRoot);
  t.Add("bottomBackgroundRoot", &HopchordsView::bottomBackgroundRoot);
  t.Add("platformTemplate", &HopchordsView::platformTemplate);
  t.Add("platformSpawnTemplate", &HopchordsView::platformSpawnTemplate);
  t.Add("backgroundTemplate", &HopchordsView::backgroundTemplate);
  t.Add("bubblesBkgFXTemplate", &HopchordsView::bubblesBkgFXTemplate);
  t.Add("topCamera", &HopchordsView::topCamera);
  t.Add("guiShop", &HopchordsView::guiShop);
  t.Add("guiShopRoot", &HopchordsView::guiShopRoot);
  t.Add("guiShopPlatform", &HopchordsView::guiShopPlatform);
  t.Add("guiShopPlatformGlow", &HopchordsView::guiShopPlatformGlow);
  t.Add("guiShopRunner", &HopchordsView::guiShopRunner);
  t.Add("guiShopButtonNext", &HopchordsView::guiShopButtonNext);
  t.Add("guiShopButtonPrevious", &HopchordsView::guiShopButtonPrevious);
  t.Add("guiShopButtonSelect", &HopchordsView::guiShopButtonSelect);
  t.Add("guiShopButtonBuy", &HopchordsView::guiShopButtonBuy);
  t.Add("guiShopButtonSelectCheckIcon", &HopchordsView::guiShopButtonSelectCheckIcon);
  t.Add("guiShopButtonSelectSelectIcon", &HopchordsView::guiShopButtonSelectSelectIcon);
  t.Add("guiShopLockIcon", &HopchordsView::guiShopLockIcon);
  t.Add("guiShopButtonBuyPlayer1Digits", &HopchordsView::guiShopButtonBuyPlayer1Digits);
  t.Add("guiShopButtonBuyPlayer2Digits", &HopchordsView::guiShopButtonBuyPlayer2Digits);
  t.Add("guiShopGoldOwnedLabel", &HopchordsView::guiShopGoldOwnedLabel);
  t.Add("purchaseSound", &HopchordsView::purchaseSound);
  t.Add("notEnoughCoinsSound", &HopchordsView::notEnoughCoinsSound);
}

float HopchordsView::GetRequiredLevelScore(int lvl) { return HC_Rules::RequiredLevelScore(lvl); }

int HopchordsView::PlatformNameToHeightID(const std::string& name) { return HC_Rules::PlatformNameToHeightID(name); }

std::shared_ptr<Texture> HopchordsView::BackgroundTexture() const {
  const int id = selectedBackgroundID;
  return id >= 0 && id < static_cast<int>(backgroundTextures.size()) ? backgroundTextures[static_cast<size_t>(id)] : nullptr;
}

std::shared_ptr<Texture> HopchordsView::CharacterTexture(int id) const {
  return id >= 0 && id < static_cast<int>(characterTextures.size()) ? characterTextures[static_cast<size_t>(id)] : nullptr;
}

Color HopchordsView::CharacterColor(int id) const {
  return id >= 0 && id < static_cast<int>(characterColors.size()) ? characterColors[static_cast<size_t>(id)] : kWhite;
}

// [SECTION] hooks

void HopchordsView::internalInit() {
  // Only what a round cannot be built without is checked here. Water, sounds, music and shop
  // fields may be missing, and are tested where they are used.
  Need(characterTemplate.Get(), "characterTemplate");
  Need(topCharacterRoot.Get(), "topCharacterRoot");
  Need(bottomCharacterRoot.Get(), "bottomCharacterRoot");
  Need(topRoot.Get(), "topRoot");
  Need(bottomRoot.Get(), "bottomRoot");
  Need(topPlatformRoot.Get(), "topPlatformRoot");
  Need(bottomPlatformRoot.Get(), "bottomPlatformRoot");
  Need(topBackgroundRoot.Get(), "topBackgroundRoot");
  Need(bottomBackgroundRoot.Get(), "bottomBackgroundRoot");
  Need(platformTemplate.Get(), "platformTemplate");
  Need(backgroundTemplate.Get(), "backgroundTemplate");
  // Entry 0 must exist because UpdatePlatform falls back to it for a missing or empty entry. Later
  // entries may be absent.
  if (platformSpawnTemplate.empty() || !platformSpawnTemplate.front())
    throw std::runtime_error("HopchordsView: the scene field platformSpawnTemplate has no first chunk");
  if (backgroundTextures.empty()) throw std::runtime_error("HopchordsView: the scene field backgroundTextures is empty");
  // A character needs its texture, sound and colour, so the shortest list sets the count: 10
  // textures, 10 sounds and 7 colours make 7 characters, which is refused because ids up to 7 need
  // 8. The defaults must exist since CheckedSelection returns its fallback unchecked.
  const int characters = static_cast<int>(std::min({characterTextures.size(), characterSounds.size(), characterColors.size()}));
  if (characters <= std::max(HC_Rules::kDefaultTopCharacter, HC_Rules::kDefaultBottomCharacter))
    throw std::runtime_error("HopchordsView: the scene holds " + std::to_string(characters) +
                             " characters (textures, sounds and colours); characters 4 and 7 must exist");
  for (auto* list : {&topPlatformSpawn, &bottomPlatformSpawn, &topBackground, &bottomBackground, &topBubblesBkgFXSpawn,
                     &bottomBubblesBkgFXSpawn})
    list->clear();
  if (GameObject* boundary = guiSplitBoundary.Get()) boundary->transform().SetLocalScale(Vector3(kSplitBoundaryScale));
}

void HopchordsView::internalShowView() {
  // Runs before Reset, which uses the index for the background tiles, the music and both runners.
  // Index 0 exists because internalInit refuses an empty list.
  if (selectedBackgroundID < 0 || selectedBackgroundID >= static_cast<int>(backgroundTextures.size())) selectedBackgroundID = 0;
  SetOn(guiRoot, true);
  Reset();
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = kAmbient;
  s.ambientIntensity = 1;
  s.fogEnabled = false;
  // None is a waiting state: the round is already built, and internalUpdate starts it once the
  // controller's transition has ended.
  EnterStateWithoutCounter(State::None);
}

void HopchordsView::internalHideView() {
  GameBaseView::internalHideView();
  SetOn(guiShop, false);
  SetOn(guiShopRoot, false);
  SetOn(guiRoot, false);
  if (AudioSource* music = environmentAudioSource.Get()) music->Stop();
}

void HopchordsView::internalUpdate() {
  GameBaseView::internalUpdate();
  if (state == State::None)
    if (MainController* c = controller(); !c || !c->IsInTransition()) EnterState(State::InGame);
}

// [SECTION] states

void HopchordsView::internalUpdateState() {
  // Each rig follows its runner along z and keeps its own x and y. The bottom rig takes the
  // negated value: a runner at local z -12 puts it at 12. In Winner and EndGame the rigs keep the
  // z they last had.
  if (state == State::None || state == State::Intro || state == State::InGame) {
    if (Transform* rig = topRoot.Get(); rig && topCharacter)
      rig->SetLocalPosition(WithZ(rig->localPosition(), topCharacter->transform().localPosition().z));
    if (Transform* rig = bottomRoot.Get(); rig && bottomCharacter)
      rig->SetLocalPosition(WithZ(rig->localPosition(), -bottomCharacter->transform().localPosition().z));
  }
  if (AudioSource* music = environmentAudioSource.Get())
    music->SetVolume(Step(music->volume(), MusicTarget(state), kMusicRate));
  switch (state) {
    case State::Intro:
      // Intro lasts for one update. internalEnterState has already picked the new background, so
      // Reset builds the round with it.
      Reset();
      EnterState(State::InGame);
      break;
    case State::InGame: {
      // Must come first: EnterWinner compares this score with the required one, and UpdatePlatform
      // derives the difficulty of new chunks from it.
      score = RoundScore();
      HC_Character* top = topCharacter.Get();
      HC_Character* bottom = bottomCharacter.Get();
      if ((top && top->IsDrowning()) || (bottom && bottom->IsDrowning())) EnterState(State::Winner);
      SpawnSide(true);
      SpawnSide(false);
      // The last argument is the direction of the track along z: 1 for the top runner, -1 for the
      // bottom one.
      UpdatePlatform(topPlatformSpawn, lastTopPlatform, top, topPlatformRoot.Get(), topCharacterID, 1);
      UpdatePlatform(bottomPlatformSpawn, lastBottomPlatform, bottom, bottomPlatformRoot.Get(), bottomCharacterID, -1);
      break;
    }
    case State::Winner:
      // With nobody to crown the cups never show, so nothing else would end the round.
      if (!topWon_ && !bottomWon_) {
        noWinnerTime_ += Time::deltaTime();
        if (noWinnerTime_ >= kNoWinnerDelay) EnterState(State::EndGame);
      }
      // Winner shares the rig slide with EndGame, so the rigs keep moving across the change of
      // state without a jump.
      [[fallthrough]];
    case State::EndGame:
      if (Transform* rig = topRoot.Get()) {
        Vector3 p = rig->localPosition();
        p.y = Step(p.y, kTopRootWinnerY, kRigSlideRate);
        rig->SetLocalPosition(p);
      }
      if (Transform* rig = bottomRoot.Get()) {
        Vector3 p = rig->localPosition();
        p.y = Step(p.y, kBottomRootWinnerY, kRigSlideRate);
        rig->SetLocalPosition(p);
      }
      break;
    case State::Shop: UpdateShop(); break;
    default: break;
  }
}

void HopchordsView::ShowPlayObjects(bool on) {
  SetOn(guiSplitBoundary, on);
  for (const Ref<GameObject>& w : water) SetOn(w, on);
}

void HopchordsView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro:
      // The upper bound is excluded: 3 textures give 0, 1 or 2. The scene objects still show the
      // old background until Reset runs in the Intro update.
      selectedBackgroundID = Random::Range(0, static_cast<int>(backgroundTextures.size()));
      SetOn(guiRoot, true);
      ShowPlayObjects(true);
      break;
    case State::InGame:
      SetOn(guiRoot, true);
      ShowPlayObjects(true);
      break;
    case State::Winner: EnterWinner(); break;
    case State::EndGame: EnterEndGame(); break;
    case State::Shop: EnterShop(); break;
    default: break;
  }
}

void HopchordsView::EnterWinner() {
  SetOn(guiSplitBoundary, false);
  if (score >= RequiredLevelScore()) DisableTutorial(GameName);
  for (const Ref<GameObject>& w : water) SetOn(w, false);
  const HC_Character* top = topCharacter.Get();
  const HC_Character* bottom = bottomCharacter.Get();
  // A round that both runners lose is timed from here; without the reset a second one would start
  // with the time of the first.
  noWinnerTime_ = 0;
  // A runner wins by not drowning at the moment this runs. Both flags are false if both are
  // drowning, and EnterEndGame reuses them.
  topWon_ = top && !top->IsDrowning();
  bottomWon_ = bottom && !bottom->IsDrowning();
  MainController* c = controller();
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerWinner)
    overlays->twoPlayerWinner->ShowView(*this, topWon_, bottomWon_, CharacterColor(topCharacterID), CharacterColor(bottomCharacterID));
  // Counted here and not in EnterEndGame, because EndGame is entered again when the shop closes
  // and would count the win twice.
  if (topWon_) ++totalTopPlayerScore;
  if (bottomWon_) ++totalBottomPlayerScore;
}

void HopchordsView::EnterEndGame() {
  SetOn(guiSplitBoundary, false);
  MainController* c = controller();
  // The badge is counted afresh on each call, so it reflects a purchase made in the shop.
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerEndGame)
    overlays->twoPlayerEndGame->ShowView(*this, GetNumberOfNotifications(), endGameCupMaterial, endGameCupMaterial, bottomWon_, topWon_,
                                         CharacterColor(topCharacterID), CharacterColor(bottomCharacterID), totalTopPlayerScore,
                                         totalBottomPlayerScore, kEndButtonColor, kWhite);
}

// [SECTION] rounds

float HopchordsView::RoundScore() const {
  // Adds how far both runners are from the origin of their parents along z: 120 and -80 give 200.
  // The absolute values let the two run in opposite directions.
  float s = 0;
  if (const HC_Character* top = topCharacter.Get()) s += std::fabs(top->transform().localPosition().z);
  if (const HC_Character* bottom = bottomCharacter.Get()) s += std::fabs(bottom->transform().localPosition().z);
  return s;
}

// Copies the template under the root and dresses the copy for one side. A template without
// HC_Character throws, so callers never get null.
HC_Character* HopchordsView::MakeRunner(Transform* root, int characterID, HC_Character::PlaySide side) {
  GameObject* copy = SharedFunctions::AttachTemplate(*root, *characterTemplate);
  copy->SetActive(true);
  HC_Character* runner = copy->GetComponent<HC_Character>();
  if (!runner) throw std::runtime_error("HopchordsView: characterTemplate carries no HC_Character");
  runner->Init(controller(), characterID, selectedBackgroundID, CharacterTexture(characterID),
               characterID >= 0 && characterID < static_cast<int>(characterSounds.size())
                   ? characterSounds[static_cast<size_t>(characterID)]
                   : std::string(),
               CharacterColor(characterID), side);
  return runner;
}

void HopchordsView::DestroyAll(std::vector<Ref<GameObject>>& list) {
  World& world = gameObject().world();
  for (const Ref<GameObject>& o : list)
    if (GameObject* g = o.Get()) world.Destroy(g);
  list.clear();
}

// Rebuilds the round: runners, rig positions, first background tiles, music and the start of both
// tracks. The runners come first because UpdatePlatform returns at once without one and measures
// from its position.
void HopchordsView::Reset() {
  World& world = gameObject().world();
  for (Ref<HC_Character>* runner : {&topCharacter, &bottomCharacter}) {
    if (HC_Character* r = runner->Get()) world.Destroy(&r->gameObject());
    *runner = nullptr;
  }
  topCharacter = MakeRunner(topCharacterRoot.Get(), topCharacterID, HC_Character::PlaySide::Top);
  bottomCharacter = MakeRunner(bottomCharacterRoot.Get(), bottomCharacterID, HC_Character::PlaySide::Bottom);

  // Undoes the z movement of the round and the y slide of the Winner and EndGame states.
  topRoot->SetLocalPosition(Vector3(0, kTopRootY, 0));
  bottomRoot->SetLocalPosition(Vector3(0, 0, 0));

  DestroyAll(topBackground);
  DestroyAll(bottomBackground);
  // The bottom side mirrors the top with a negative offset. The lists are empty here, so the first
  // tile stays where it is attached, and neither the offset nor the z of 0 has an effect yet.
  for (auto [list, root, offset] : {std::tuple{&topBackground, topBackgroundRoot.Get(), kBackgroundLength},
                                    std::tuple{&bottomBackground, bottomBackgroundRoot.Get(), -kBackgroundLength}}) {
    if (GameObject* tile = UpdateSpawn(*list, backgroundTemplate.Get(), 0, root, offset))
      if (HC_Background* b = tile->GetComponent<HC_Background>()) b->Init(BackgroundTexture());
  }

  if (AudioSource* music = environmentAudioSource.Get()) {
    // A background without a music entry keeps the clip that is already set.
    if (selectedBackgroundID >= 0 && selectedBackgroundID < static_cast<int>(environmentMusic.size()))
      music->SetClip(AudioSystem::Of(world).Clip(environmentMusic[static_cast<size_t>(selectedBackgroundID)]));
    music->SetVolume(0);
    if (music->isActiveAndEnabled()) music->Play();
  }

  // The finished round's score must not make the new round's first chunks hard.
  score = 0;
  // Null tells UpdatePlatform to lay a first chunk. The references go before the platforms they
  // point at are destroyed.
  lastTopPlatform = nullptr;
  lastBottomPlatform = nullptr;
  DestroyAll(topPlatformSpawn);
  DestroyAll(bottomPlatformSpawn);
  UpdatePlatform(topPlatformSpawn, lastTopPlatform, topCharacter.Get(), topPlatformRoot.Get(), topCharacterID, 1);
  UpdatePlatform(bottomPlatformSpawn, lastBottomPlatform, bottomCharacter.Get(), bottomPlatformRoot.Get(), bottomCharacterID, -1);

  if (Renderer* line = guiSplitBoundaryLine.Get())
    if (std::shared_ptr<Material> m = line->material()) m->SetMainTexture(BackgroundTexture());
}

// [SECTION] tracks

void HopchordsView::UpdatePlatform(std::vector<Ref<GameObject>>& platformList, Ref<Transform>& lastPlatform,
                                   HC_Character* character, Transform* platformRoot, int characterID, float offset) {
  // Lays chunks for the runner, each with one platform, then removes at most one chunk that lies
  // too far off. Without a runner or a root it does nothing.
  if (!character || !platformRoot) return;
  World& world = gameObject().world();
  const float runnerZ = character->transform().position().z;
  // Each pass moves lastPlatform on, so one call may lay several chunks until the last platform is
  // kPlatformSpawnDistanse or more away from the runner.
  while (!lastPlatform || std::fabs(runnerZ - lastPlatform->position().z) < kPlatformSpawnDistanse) {
    // Later chunks are looked up by the last platform's name, a copy's "(Clone)" name: entry 0.
    const size_t entry = lastPlatform ? static_cast<size_t>(PlatformNameToHeightID(lastPlatform->gameObject().name())) : 0;
    const GameObject* chunkTemplate =
        entry < platformSpawnTemplate.size() && platformSpawnTemplate[entry] ? platformSpawnTemplate[entry].Get()
                                                                             : platformSpawnTemplate.front().Get();
    GameObject* chunk = SharedFunctions::AttachTemplate(*platformRoot, *chunkTemplate);
    chunk->SetActive(true);
    Transform* row = nullptr;
    // Read before lastPlatform is replaced below, since the previous platform's length gives the
    // place of the next chunk.
    HC_Platform* last = lastPlatform ? lastPlatform->gameObject().GetComponent<HC_Platform>() : nullptr;
    if (!lastPlatform) {
      // The shift runs against offset, so the two tracks start on opposite sides of their roots
      // along z. The first chunk itself serves as the row.
      chunk->transform().SetPosition(platformRoot->position() + Vector3(0, 0, -kFirstChunkBehind * offset));
      row = &chunk->transform();
    } else {
      // The next chunk starts where the last platform ends: z 40 and length 6 give 46 on the top
      // track, z -40 gives -46 on the bottom one.
      const float z = lastPlatform->position().z + offset * (last ? last->GetLength() : 0.0f);
      chunk->transform().SetPosition(WithZ(chunk->transform().position(), z));
      const int rows = chunk->transform().childCount();
      row = rows > 0 ? chunk->transform().GetChild(Random::Range(0, rows)) : &chunk->transform();
    }
    // At score 331 d is one third, and a row of 6 slots offers slots 1 to 3. Reset sets the score
    // to 0 first, so the opening chunks use d = 0.
    const float d = HC_Rules::Difficulty(score);
    const int slots = row->childCount();
    Transform* slot = row;
    // A row with 1 slot at d = 0 has the empty range [0, 0), from which Pick returns 0. The clamp
    // keeps the index a valid child for any row that has slots.
    if (slots > 0) slot = row->GetChild(std::clamp(HC_Rules::Pick(HC_Rules::SlotRange(slots, d)), 0, slots - 1));
    GameObject* platform = SharedFunctions::AttachTemplate(*slot, *platformTemplate);
    platform->transform().SetLocalRotation(platformTemplate->transform().localRotation());
    platform->SetActive(true);
    // Uses lastPlatform before it is reassigned: null still means the first platform, which gets
    // the start id 0.
    const int id = lastPlatform ? HC_Rules::Pick(HC_Rules::PlatformIDRange(d)) : 0;
    // The row's name decides the height, so a row named H3 gives 2 and a name outside H1 to H5
    // gives 0.
    const int height = PlatformNameToHeightID(row->gameObject().name());
    if (HC_Platform* p = platform->GetComponent<HC_Platform>()) p->Init(id, height, BackgroundTexture(), CharacterTexture(characterID));
    // This is the platform, while the list below holds the chunk. Distances for laying are
    // measured from the platform, those for removal from the chunk.
    lastPlatform = &platform->transform();
    platformList.emplace_back(chunk);
    if (!platform->GetComponent<HC_Platform>()) break;  // a template without its component would never advance
  }
  if (!platformList.empty()) {
    GameObject* oldest = platformList.front().Get();
    // The front is the oldest chunk, since new ones go to the back. The distance has no sign, so
    // the test works for both directions. A chunk that no longer exists only loses its entry.
    if (!oldest || std::fabs(oldest->transform().position().z - runnerZ) > kPlatformSpawnDistanse) {
      if (oldest) world.Destroy(oldest);
      platformList.erase(platformList.begin());
    }
  }
}

// Adds at most one copy to a row of background objects and returns it, or null when none was made,
// so the caller knows whether there is a new tile to Init.
GameObject* HopchordsView::UpdateSpawn(std::vector<Ref<GameObject>>& list, const GameObject* templateObject, float positionZ,
                                       Transform* root, float offset) {
  if (!templateObject || !root) return nullptr;
  GameObject* last = list.empty() ? nullptr : list.back().Get();
  // A new copy is due only while the newest one is closer to positionZ than the spawn distance. An
  // empty list gets one at once.
  if (last && std::fabs(positionZ - last->transform().position().z) >= kBackgroundSpawnDistanse) return nullptr;
  GameObject* copy = SharedFunctions::AttachTemplate(*root, *templateObject);
  copy->SetActive(true);
  // The whole position is taken from the last copy, so x and y carry on and the spacing does not
  // depend on the frame in which the runner came near.
  if (last) copy->transform().SetPosition(last->transform().position() + Vector3(0, 0, offset));
  list.emplace_back(copy);
  return copy;
}

// The counterpart of UpdateSpawn: drops the oldest entry once it is beyond the distance. One entry
// goes per call, which keeps pace because UpdateSpawn adds at most one.
void HopchordsView::CleanSpawned(std::vector<Ref<GameObject>>& list, float positionZ, float distance) {
  if (list.empty()) return;
  GameObject* oldest = list.front().Get();
  if (oldest && std::fabs(oldest->transform().position().z - positionZ) <= distance) return;
  if (oldest) gameObject().world().Destroy(oldest);
  list.erase(list.begin());
}

void HopchordsView::SpawnSide(bool top) {
  HC_Character* runner = top ? topCharacter.Get() : bottomCharacter.Get();
  if (!runner) return;
  const float s = top ? 1.0f : -1.0f;
  const float z = runner->transform().position().z;
  auto& backgrounds = top ? topBackground : bottomBackground;
  if (GameObject* tile = UpdateSpawn(backgrounds, backgroundTemplate.Get(), z, top ? topBackgroundRoot.Get() : bottomBackgroundRoot.Get(),
                                     kBackgroundLength * s))
    if (HC_Background* b = tile->GetComponent<HC_Background>()) b->Init(BackgroundTexture());
  CleanSpawned(backgrounds, z, kBackgroundSpawnDistanse);
  auto& bubbles = top ? topBubblesBkgFXSpawn : bottomBubblesBkgFXSpawn;
  // Bubbles hang under the platform root, not the background root, and get no Init, so the result
  // is ignored. Without a template UpdateSpawn returns null and adds nothing.
  UpdateSpawn(bubbles, bubblesBkgFXTemplate.Get(), z, top ? topPlatformRoot.Get() : bottomPlatformRoot.Get(), kBubbleStep * s);
  CleanSpawned(bubbles, z, kBubbleCleanDistance);
}

// [SECTION] shop

bool HopchordsView::IsCharacterUnlocked(int id) {
  // The two defaults need no stored key, so both sides have a playable character on an empty
  // store, and LoadData's fallback is never a locked one.
  if (id == HC_Rules::kDefaultTopCharacter || id == HC_Rules::kDefaultBottomCharacter) return true;
  return PlayerPrefs::GetInt(kUnlockedKeyPrefix + std::to_string(id), 0) == 1;
}

void HopchordsView::SetCharacterUnlocked(int id, bool value) {
  PlayerPrefs::SetInt(kUnlockedKeyPrefix + std::to_string(id), value ? 1 : 0);
}

// Gold is derived from the controller's coins on each call and not kept here. No controller counts
// as 0.
int HopchordsView::Gold() const {
  MainController* c = mainController.Get();
  return c ? MainController::GetGoldCollected(c->coinsCollected) : 0;
}

int HopchordsView::GetNumberOfNotifications() { return HC_Rules::Badge(Gold(), [](int id) { return IsCharacterUnlocked(id); }); }

void HopchordsView::DressPreview(HC_Character* runner, int id, HC_Character::PlaySide side) {
  if (!runner) return;
  runner->Init(controller(), id, selectedBackgroundID, CharacterTexture(id),
               id >= 0 && id < static_cast<int>(characterSounds.size()) ? characterSounds[static_cast<size_t>(id)] : std::string(),
               CharacterColor(id), side);
}

void HopchordsView::SetGlowTexture(Renderer* glow, int id) {
  if (!glow) return;
  if (std::shared_ptr<Material> m = glow->material()) m->SetTexture("_MainTex2", CharacterTexture(id));
}

// The ray must come from the camera that draws the touched part of the screen. Outside an active
// top camera's pixel rectangle the main camera is used.
Camera* HopchordsView::CameraAt(const Vector3& screenPoint) const {
  Camera* top = topCamera.Get();
  if (top && top->isActiveAndEnabled() && top->pixelRect().Contains(Vector2(screenPoint.x, screenPoint.y))) return top;
  return mainCamera.Get();
}

void HopchordsView::EnterShop() {
  // The shop pages through its own copies, so browsing changes no selection until Select or Buy is
  // pressed.
  shopTopCharacterID = topCharacterID;
  shopBottomCharacterID = bottomCharacterID;
  SetOn(guiShop, true);
  SetOn(guiShopRoot, true);
  for (const Ref<Renderer>& platform : guiShopPlatform)
    if (Renderer* r = platform.Get())
      if (std::shared_ptr<Material> m = r->material()) m->SetMainTexture(BackgroundTexture());
  // In the shop's paired lists entry 0 belongs to the bottom player and entry 1 to the top one.
  DressPreview(At(guiShopRunner, 0), shopBottomCharacterID, HC_Character::PlaySide::Bottom);
  DressPreview(At(guiShopRunner, 1), shopTopCharacterID, HC_Character::PlaySide::Top);
  for (size_t i = 0; i < guiShopPlatformGlow.size(); ++i)
    if (Renderer* glow = guiShopPlatformGlow[i].Get()) {
      SharedFunctions::SetAlpha(*glow, 0);
      SetGlowTexture(glow, i == 0 ? shopBottomCharacterID : shopTopCharacterID);
    }
  for (const Ref<HC_Character>& runner : guiShopRunner)
    if (HC_Character* r = runner.Get())
      if (Animator* a = r->animator.Get()) a->Play("ShopIntro", 0, 0.0f);
  MainController* c = controller();
  // OnShop_Close goes back to EndGame, and EnterEndGame shows this overlay again.
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerEndGame)
    overlays->twoPlayerEndGame->HideView();
  UpdateShop();
}

void HopchordsView::UpdateShop() {
  const float dt = Time::deltaTime();
  if (Text* gold = guiShopGoldOwnedLabel.Get()) {
    gold->text = std::to_string(Gold());
    // A refused purchase turns the label red; this brings it back to black over the next frames.
    gold->color = LerpColor(gold->color, kGoldLabelColor, kGoldLabelRate * dt);
  }
  const int shown[2] = {shopBottomCharacterID, shopTopCharacterID};
  const int own[2] = {bottomCharacterID, topCharacterID};
  const int other[2] = {topCharacterID, bottomCharacterID};
  for (size_t half = 0; half < 2; ++half) {
    const bool unlocked = IsCharacterUnlocked(shown[half]);
    // A character the opponent has selected cannot be selected here, and a locked one offers Buy
    // in place of Select. With 7 shown on the top side while the bottom side has 7 selected, the
    // top Select button is hidden.
    if (Renderer* select = At(guiShopButtonSelect, half)) select->gameObject().SetActive(unlocked && shown[half] != other[half]);
    SetOnAt(guiShopButtonSelectCheckIcon, half, shown[half] == own[half]);
    SetOnAt(guiShopButtonSelectSelectIcon, half, shown[half] != own[half]);
    if (Renderer* buy = At(guiShopButtonBuy, half)) buy->gameObject().SetActive(!unlocked);
    SetOnAt(guiShopLockIcon, half, !unlocked);
  }
  SharedFunctions::SplitDigit(kCharacterPrice, guiShopButtonBuyPlayer1Digits, true, true);
  SharedFunctions::SplitDigit(kCharacterPrice, guiShopButtonBuyPlayer2Digits, true, true);
  for (const Ref<Renderer>& g : guiShopPlatformGlow)
    if (Renderer* glow = g.Get())
      if (std::shared_ptr<Material> m = glow->material()) {
        Vector2 offset = m->mainTextureOffset();
        offset.x += kGlowScroll * dt;
        m->SetMainTextureOffset(offset);
        SharedFunctions::SetAlpha(*glow, Lerp(m->color().a, 0.0f, kGlowFade * dt));
      }

  if (Input::GetMouseButtonDown(0)) {
    const Vector3 pointer = Input::mousePosition();
    if (Camera* camera = CameraAt(pointer)) {
      const Ray ray = camera->ScreenPointToRay(pointer);
      HC_Character* runner0 = At(guiShopRunner, 0);
      HC_Character* runner1 = At(guiShopRunner, 1);
      Renderer* glow0 = At(guiShopPlatformGlow, 0);
      Renderer* glow1 = At(guiShopPlatformGlow, 1);
      using Side = HC_Character::PlaySide;
      if (Hit(At(guiShopButtonNext, 0), ray))
        ShopOnNextCharacter(shopBottomCharacterID, shopTopCharacterID, topCharacterID, runner0, glow0, Side::Top);
      if (Hit(At(guiShopButtonNext, 1), ray))
        ShopOnNextCharacter(shopTopCharacterID, shopBottomCharacterID, bottomCharacterID, runner1, glow1, Side::Bottom);
      if (Hit(At(guiShopButtonPrevious, 0), ray))
        ShopOnPreviousCharacter(shopBottomCharacterID, shopTopCharacterID, topCharacterID, runner0, glow0, Side::Top);
      if (Hit(At(guiShopButtonPrevious, 1), ray))
        ShopOnPreviousCharacter(shopTopCharacterID, shopBottomCharacterID, bottomCharacterID, runner1, glow1, Side::Bottom);
      // Shown is needed here because the button is hidden for unlocked characters, and
      // ShopOnBuyCharacter does not test that itself.
      if (Renderer* buy = At(guiShopButtonBuy, 0); Shown(buy) && Hit(buy, ray)) ShopOnBuyCharacter(shopBottomCharacterID, bottomCharacterID);
      if (Renderer* buy = At(guiShopButtonBuy, 1); Shown(buy) && Hit(buy, ray)) ShopOnBuyCharacter(shopTopCharacterID, topCharacterID);
      if (Renderer* select = At(guiShopButtonSelect, 0); Shown(select) && Hit(select, ray)) {
        bottomCharacterID = shopBottomCharacterID;
        PlayGUIClickSound();
      }
      if (Renderer* select = At(guiShopButtonSelect, 1); Shown(select) && Hit(select, ray)) {
        topCharacterID = shopTopCharacterID;
        PlayGUIClickSound();
      }
    }
  }
  // The state is tested first, so outside Shop the key is not taken at all.
  if (state == State::Shop && Input::TakeKeyDown(KeyCode::Escape)) OnShop_Close();
}

// The first parameter is the shop's id passed by reference, so the new page is kept for the next
// frame. The skip looks at the other player's selection, not at the page that player has open.
void HopchordsView::ShopOnNextCharacter(std::int32_t& shown, std::int32_t /*otherShown*/, std::int32_t otherSelected,
                                        HC_Character* runner, Renderer* glow, HC_Character::PlaySide side) {
  shown = HC_Rules::NextCharacter(shown, otherSelected, CharacterCount());
  DressPreview(runner, shown, side);
  SetGlowTexture(glow, shown);
  if (runner)
    if (Animator* a = runner->animator.Get()) a->Play("ShopIntro", 0, 0.0f);
}

void HopchordsView::ShopOnPreviousCharacter(std::int32_t& shown, std::int32_t /*otherShown*/, std::int32_t otherSelected,
                                            HC_Character* runner, Renderer* glow, HC_Character::PlaySide side) {
  // Stepping down wraps as well: with 10 characters, 0 shown and 9 selected by the other player,
  // the result is 8.
  shown = HC_Rules::PreviousCharacter(shown, otherSelected, CharacterCount());
  DressPreview(runner, shown, side);
  SetGlowTexture(glow, shown);
  if (runner)
    if (Animator* a = runner->animator.Get()) a->Play("ShopIntro", 0, 0.0f);
}

void HopchordsView::ShopOnBuyCharacter(std::int32_t shown, std::int32_t& selected) {
  MainController* c = mainController.Get();
  // A refusal comes before anything is written: it plays the sound, turns the label red and leaves
  // selection and purse as they were.
  if (!c || Gold() < kCharacterPrice) {
    if (AudioSource* a = notEnoughCoinsSound.Get(); a && a->isActiveAndEnabled()) a->Play();
    if (Text* gold = guiShopGoldOwnedLabel.Get()) gold->color = kRefusedColor;
    return;
  }
  // The character and the purse are written together and flushed at once.
  SetCharacterUnlocked(shown, true);
  // Buying also selects. This has to precede SaveData, which stores the selection.
  selected = shown;
  // The price is compared in gold but taken from the purse in coins, hence the factor 100 and the
  // minus sign.
  c->GiveCoins(-kCharacterPrice * 100);
  SaveData();
  c->SaveData();
  PlayerPrefs::Save();
  if (AudioSource* a = purchaseSound.Get(); a && a->isActiveAndEnabled()) a->Play();
}

void HopchordsView::OnShop_Close() {
  // Does nothing outside Shop, since this is also registered as a UI method and can be called by
  // name at other times.
  if (state != State::Shop) return;
  PlayGUIClickSound();
  SetOn(guiShop, false);
  SetOn(guiShopRoot, false);
  EnterStateWithoutCounter(State::EndGame);
}

// [SECTION] stored data

void HopchordsView::LoadData() {
  // A stored id is checked against the current number of characters and its unlock flag: 12 with
  // 10 characters gives the default. A missing key reads as the default too.
  const int count = CharacterCount();
  auto unlocked = [](int id) { return IsCharacterUnlocked(id); };
  topCharacterID = HC_Rules::CheckedSelection(PlayerPrefs::GetInt(kTopCharacterKey, HC_Rules::kDefaultTopCharacter), count,
                                              HC_Rules::kDefaultTopCharacter, unlocked);
  bottomCharacterID = HC_Rules::CheckedSelection(PlayerPrefs::GetInt(kBottomCharacterKey, HC_Rules::kDefaultBottomCharacter), count,
                                                 HC_Rules::kDefaultBottomCharacter, unlocked);
  GameBaseView::LoadData();
}

void HopchordsView::SaveData() {
  PlayerPrefs::SetInt(kTopCharacterKey, topCharacterID);
  PlayerPrefs::SetInt(kBottomCharacterKey, bottomCharacterID);
  GameBaseView::SaveData();
}

}  // namespace tf

// After the scene fields:
// [SECTION] hooks
// [SECTION] states
// [SECTION] rounds
// [SECTION] tracks
#include "games/hopchords/HopchordsView.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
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

constexpr Color kAmbient{0.2f, 0.2f, 0.2f, 1};
constexpr Color kEndButtonColor{52 / 255.0f, 71 / 255.0f, 18 / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kMusicRate = 0.5f;
constexpr float kRigSlideRate = 2;

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

float MusicTarget(GameBaseView::State s) {
  using S = GameBaseView::State;
  return s == S::None || s == S::Intro || s == S::InGame ? 1.0f : 0.0f;
}

float Step(float current, float target, float rate) { return Lerp(current, target, rate * Time::deltaTime()); }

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
  t.Add("guiShopPlatformGlow", &HopchordsView::guiShopPlatformGlow);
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
  if (platformSpawnTemplate.empty() || !platformSpawnTemplate.front())
    throw std::runtime_error("HopchordsView: the scene field platformSpawnTemplate has no first chunk");
  if (backgroundTextures.empty()) throw std::runtime_error("HopchordsView: the scene field backgroundTextures is empty");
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
  if (selectedBackgroundID < 0 || selectedBackgroundID >= static_cast<int>(backgroundTextures.size())) selectedBackgroundID = 0;
  SetOn(guiRoot, true);
  Reset();
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = kAmbient;
  s.ambientIntensity = 1;
  s.fogEnabled = false;
  EnterStateWithoutCounter(State::None);
}

void HopchordsView::internalHideView() {
  GameBaseView::internalHideView();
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
      Reset();
      EnterState(State::InGame);
      break;
    case State::InGame: {
      score = RoundScore();
      HC_Character* top = topCharacter.Get();
      HC_Character* bottom = bottomCharacter.Get();
      if ((top && top->IsDrowning()) || (bottom && bottom->IsDrowning())) EnterState(State::Winner);
      SpawnSide(true);
      SpawnSide(false);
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
    default: break;
  }
}

void HopchordsView::EnterWinner() {
  SetOn(guiSplitBoundary, false);
  if (score >= RequiredLevelScore()) DisableTutorial(GameName);
  for (const Ref<GameObject>& w : water) SetOn(w, false);
  const HC_Character* top = topCharacter.Get();
  const HC_Character* bottom = bottomCharacter.Get();
  noWinnerTime_ = 0;
  topWon_ = top && !top->IsDrowning();
  bottomWon_ = bottom && !bottom->IsDrowning();
  MainController* c = controller();
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerWinner)
    overlays->twoPlayerWinner->ShowView(*this, topWon_, bottomWon_, CharacterColor(topCharacterID), CharacterColor(bottomCharacterID));
  if (topWon_) ++totalTopPlayerScore;
  if (bottomWon_) ++totalBottomPlayerScore;
}

void HopchordsView::EnterEndGame() {
  SetOn(guiSplitBoundary, false);
  MainController* c = controller();
  if (SharedGUI* overlays = c ? c->sharedGUI.Get() : nullptr; overlays && overlays->twoPlayerEndGame)
    overlays->twoPlayerEndGame->ShowView(*this, std::nullopt, endGameCupMaterial, endGameCupMaterial, bottomWon_, topWon_,
                                         CharacterColor(topCharacterID), CharacterColor(bottomCharacterID), totalTopPlayerScore,
                                         totalBottomPlayerScore, kEndButtonColor, kWhite);
}

// [SECTION] rounds

float HopchordsView::RoundScore() const {
  float s = 0;
  if (const HC_Character* top = topCharacter.Get()) s += std::fabs(top->transform().localPosition().z);
  if (const HC_Character* bottom = bottomCharacter.Get()) s += std::fabs(bottom->transform().localPosition().z);
  return s;
}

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

void HopchordsView::Reset() {
  World& world = gameObject().world();
  for (Ref<HC_Character>* runner : {&topCharacter, &bottomCharacter}) {
    if (HC_Character* r = runner->Get()) world.Destroy(&r->gameObject());
    *runner = nullptr;
  }
  topCharacter = MakeRunner(topCharacterRoot.Get(), topCharacterID, HC_Character::PlaySide::Top);
  bottomCharacter = MakeRunner(bottomCharacterRoot.Get(), bottomCharacterID, HC_Character::PlaySide::Bottom);

  topRoot->SetLocalPosition(Vector3(0, kTopRootY, 0));
  bottomRoot->SetLocalPosition(Vector3(0, 0, 0));

  DestroyAll(topBackground);
  DestroyAll(bottomBackground);
  for (auto [list, root, offset] : {std::tuple{&topBackground, topBackgroundRoot.Get(), kBackgroundLength},
                                    std::tuple{&bottomBackground, bottomBackgroundRoot.Get(), -kBackgroundLength}}) {
    if (GameObject* tile = UpdateSpawn(*list, backgroundTemplate.Get(), 0, root, offset))
      if (HC_Background* b = tile->GetComponent<HC_Background>()) b->Init(BackgroundTexture());
  }

  if (AudioSource* music = environmentAudioSource.Get()) {
    if (selectedBackgroundID >= 0 && selectedBackgroundID < static_cast<int>(environmentMusic.size()))
      music->SetClip(AudioSystem::Of(world).Clip(environmentMusic[static_cast<size_t>(selectedBackgroundID)]));
    music->SetVolume(0);
    if (music->isActiveAndEnabled()) music->Play();
  }

  // The finished round's score must not make the new round's first chunks hard.
  score = 0;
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
  if (!character || !platformRoot) return;
  World& world = gameObject().world();
  const float runnerZ = character->transform().position().z;
  while (!lastPlatform || std::fabs(runnerZ - lastPlatform->position().z) < kPlatformSpawnDistanse) {
    // Later chunks are looked up by the last platform's name, a copy's "(Clone)" name: entry 0.
    const size_t entry = lastPlatform ? static_cast<size_t>(PlatformNameToHeightID(lastPlatform->gameObject().name())) : 0;
    const GameObject* chunkTemplate =
        entry < platformSpawnTemplate.size() && platformSpawnTemplate[entry] ? platformSpawnTemplate[entry].Get()
                                                                             : platformSpawnTemplate.front().Get();
    GameObject* chunk = SharedFunctions::AttachTemplate(*platformRoot, *chunkTemplate);
    chunk->SetActive(true);
    Transform* row = nullptr;
    HC_Platform* last = lastPlatform ? lastPlatform->gameObject().GetComponent<HC_Platform>() : nullptr;
    if (!lastPlatform) {
      chunk->transform().SetPosition(platformRoot->position() + Vector3(0, 0, -kFirstChunkBehind * offset));
      row = &chunk->transform();
    } else {
      const float z = lastPlatform->position().z + offset * (last ? last->GetLength() : 0.0f);
      chunk->transform().SetPosition(WithZ(chunk->transform().position(), z));
      const int rows = chunk->transform().childCount();
      row = rows > 0 ? chunk->transform().GetChild(Random::Range(0, rows)) : &chunk->transform();
    }
    const float d = HC_Rules::Difficulty(score);
    const int slots = row->childCount();
    Transform* slot = row;
    if (slots > 0) slot = row->GetChild(std::clamp(HC_Rules::Pick(HC_Rules::SlotRange(slots, d)), 0, slots - 1));
    GameObject* platform = SharedFunctions::AttachTemplate(*slot, *platformTemplate);
    platform->transform().SetLocalRotation(platformTemplate->transform().localRotation());
    platform->SetActive(true);
    const int id = lastPlatform ? HC_Rules::Pick(HC_Rules::PlatformIDRange(d)) : 0;
    const int height = PlatformNameToHeightID(row->gameObject().name());
    if (HC_Platform* p = platform->GetComponent<HC_Platform>()) p->Init(id, height, BackgroundTexture(), CharacterTexture(characterID));
    lastPlatform = &platform->transform();
    platformList.emplace_back(chunk);
    if (!platform->GetComponent<HC_Platform>()) break;  // a template without its component would never advance
  }
  if (!platformList.empty()) {
    GameObject* oldest = platformList.front().Get();
    if (!oldest || std::fabs(oldest->transform().position().z - runnerZ) > kPlatformSpawnDistanse) {
      if (oldest) world.Destroy(oldest);
      platformList.erase(platformList.begin());
    }
  }
}

GameObject* HopchordsView::UpdateSpawn(std::vector<Ref<GameObject>>& list, const GameObject* templateObject, float positionZ,
                                       Transform* root, float offset) {
  if (!templateObject || !root) return nullptr;
  GameObject* last = list.empty() ? nullptr : list.back().Get();
  if (last && std::fabs(positionZ - last->transform().position().z) >= kBackgroundSpawnDistanse) return nullptr;
  GameObject* copy = SharedFunctions::AttachTemplate(*root, *templateObject);
  copy->SetActive(true);
  if (last) copy->transform().SetPosition(last->transform().position() + Vector3(0, 0, offset));
  list.emplace_back(copy);
  return copy;
}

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
  UpdateSpawn(bubbles, bubblesBkgFXTemplate.Get(), z, top ? topPlatformRoot.Get() : bottomPlatformRoot.Get(), kBubbleStep * s);
  CleanSpawned(bubbles, z, kBubbleCleanDistance);
}

}  // namespace tf

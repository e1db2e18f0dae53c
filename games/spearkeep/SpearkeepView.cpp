/*
 * Runs a Spearkeep visit from the scene check to the end screen through hooks that override
 * GameBaseView's. Button presses are passed to the two towers, and each update polls the towers'
 * health, moves the background and enters Winner once one is down. The towers own the health that
 * decides a round; the view owns the score totals and the tutorial step. A visit starts in state
 * None, then goes to Tutorial or Intro. Fingers are switched on in InGame and off again in Winner.
 */
#include "games/spearkeep/SpearkeepView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiEvent.h"
#include "games/shared/SK_SpawnTile.h"
#include "games/spearkeep/SK_DuelRules.h"
#include "games/spearkeep/SK_Soldier.h"
#include "games/spearkeep/SK_Spear.h"
#include "games/spearkeep/SK_Tower.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/FingerManager.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace tf {

TF_REGISTER_COMPONENT(SpearkeepView);

namespace {

// Nothing reads this bool: it exists so that its initialiser, run with the other static objects,
// registers the button methods. They are found by these strings, so a renamed method keeps its old
// name here until the text is changed too.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  using V = SpearkeepView;
  UiMethods::Register<V>("SpearkeepView", "Player1Attack", [](V& v, const UiArg&) { v.Player1Attack(); });
  UiMethods::Register<V>("SpearkeepView", "Player2Attack", [](V& v, const UiArg&) { v.Player2Attack(); });
  UiMethods::Register<V>("SpearkeepView", "Player1StartDefend", [](V& v, const UiArg&) { v.Player1StartDefend(); });
  UiMethods::Register<V>("SpearkeepView", "Player1StopDefend", [](V& v, const UiArg&) { v.Player1StopDefend(); });
  UiMethods::Register<V>("SpearkeepView", "Player2StartDefend", [](V& v, const UiArg&) { v.Player2StartDefend(); });
  UiMethods::Register<V>("SpearkeepView", "Player2StopDefend", [](V& v, const UiArg&) { v.Player2StopDefend(); });
  return true;
}();

// An empty reference is skipped, so callers pass scene objects without testing them first.
void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

// Null without a controller, and also when the controller has no shared GUI, so callers test the
// result before use.
SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- life of the view

void SpearkeepView::internalInit() {
  GameBaseView::internalInit();
  std::string missing;
  // Gaps are collected instead of thrown one at a time, so one error names them all: without a
  // camera and a background it reads "mainCamera, background".
  auto need = [&missing](bool present, const std::string& field) {
    if (!present) missing += (missing.empty() ? "" : ", ") + field;
  };
  need(mainCamera.Get() != nullptr, "mainCamera");
  need(directionalLight.Get() != nullptr, "directionalLight");
  need(fingerManager.Get() != nullptr, "fingerManager");
  need(background.Get() != nullptr, "background");
  need(backgroundTile.Get() != nullptr, "backgroundTile");
  need(tutorial.Get() != nullptr && tutorial->GetComponent<Animator>() != nullptr, "tutorial");
  // The count must match exactly, because steps 0 to 3 each show the picture at their own index.
  bool pictures = tutorials.size() == kTutorialSteps;
  for (const Ref<GameObject>& picture : tutorials) pictures = pictures && picture.Get() != nullptr;
  need(pictures, "tutorials");
  need(inGameGUI.Get() != nullptr, "inGameGUI");
  need(soldierRoot.Get() != nullptr, "soldierRoot");
  need(soldierTemplate.Get() != nullptr && soldierTemplate->GetComponent<SK_Soldier>() != nullptr, "soldierTemplate");
  need(backgroundSoundSource.Get() != nullptr, "backgroundSoundSource");
  // A tower that is absent is listed by name alone, as it cannot be asked for its own gaps. One
  // that is present adds its gaps in brackets after its name.
  for (auto [tower, name] : {std::pair{player1Tower.Get(), "player1Tower"}, std::pair{player2Tower.Get(), "player2Tower"}}) {
    need(tower != nullptr, name);
    if (!tower) continue;
    const std::string towerMissing = tower->MissingSceneData();
    need(towerMissing.empty(), std::string(name) + " (" + towerMissing + ")");
  }
  if (!missing.empty()) throw std::runtime_error("missing scene data: " + missing);

  // Needs no null test: the throw above has already ruled out a missing finger manager.
  fingerManager->gameObject().SetActive(false);
}

void SpearkeepView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);
  if (Light* light = directionalLight.Get()) light->gameObject().SetActive(true);

  // The volume goes to 0 before playback starts, so the music begins silent; internalUpdate sets
  // the volume from then on.
  SetMusicVolume(0);
  PlayMusic();

  ShowTowers(true);
  // Cleared here and not in Reset, which also runs on every Intro and would wipe the totals
  // between rounds.
  totalRedScore = 0;
  totalBlueScore = 0;
  SetOn(background, true);

  Reset();
  // None is a waiting state: internalUpdate leaves it when the controller's transition is over.
  EnterStateWithoutCounter(State::None);
}

void SpearkeepView::internalHideView() {
  GameBaseView::internalHideView();
  SetOn(inGameGUI, false);
  if (Light* light = directionalLight.Get()) light->gameObject().SetActive(false);
  SetOn(background, false);
  SetOn(tutorial, false);
  if (AudioSource* music = backgroundSoundSource.Get()) music->Stop();
  StopFingers();
  // A round left before its end takes its soldiers and spears with it: otherwise they would
  // reach a tower on the next visit, before or between rounds.
  DestroySoldiers();
  DestroySpearsSilently();
  ShowTowers(false);
}

// Puts the background straight back to the middle; without this UpdateTug would slide it there
// from where the last round left it.
void SpearkeepView::Reset() {
  if (SK_Tower* t = player1Tower.Get()) t->Reset();
  if (SK_Tower* t = player2Tower.Get()) t->Reset();
  if (Renderer* tile = backgroundTile.Get())
    if (std::shared_ptr<Material> m = tile->material()) m->SetMainTextureOffset(Vector2(0, 0));
}

// ---------------------------------------------------------------- per frame

void SpearkeepView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state's update
  // Checked after the state's update, so a state entered here gets its first update on a later
  // frame.
  if (state == State::None && controller() && !controller()->IsInTransition())
    EnterState(IsTutorialEnabled(GameName) ? State::Tutorial : State::Intro);
  SetMusicVolume(Lerp(0.0f, 1.0f, Time::time()));
}

void SpearkeepView::internalUpdateState() {
  UpdateTug();
  switch (state) {
    case State::InGame:
      // Health is polled, so two towers found down at the same check share one Winner entry and
      // both players score.
      if (AnyTowerFallen()) EnterState(State::Winner);
      break;
    case State::Tutorial: {
      // Step 0 lasts until the tutorial's animator reaches Idle. Until then Player1Attack still
      // calls the tower but does not advance the tutorial, since it looks for step 1.
      if (tutorialID == 0) {
        Animator* animator = tutorial ? tutorial->GetComponent<Animator>() : nullptr;
        if (animator && animator->isActiveAndEnabled() && animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
          tutorialID = 1;
      }
      ShowTutorialPicture();
      // This path skips InGame and can start from any step. The tutorial root is hidden here
      // because entering Winner only hides the in-game panel.
      if (AnyTowerFallen()) {
        SetOn(tutorial, false);
        DisableTutorial(GameName);
        EnterState(State::Winner);
      }
      break;
    }
    default: break;
  }
}

void SpearkeepView::UpdateTug() {
  Renderer* tile = backgroundTile.Get();
  SK_Tower* one = player1Tower.Get();
  SK_Tower* two = player2Tower.Get();
  if (!tile || !one || !two) return;
  std::shared_ptr<Material> m = tile->material();
  if (!m) return;
  const float target = SK_DuelRules::TugTarget(one->GetHealth(), two->GetHealth());
  // Moves a share of the remaining gap each frame, so the slide slows as it nears the target. A
  // 0.02 s frame covers 8 % of it: from 0 towards 1 the offset goes to 0.08, then about 0.154.
  const float current = m->mainTextureOffset().y;
  m->SetMainTextureOffset(Vector2(0, Lerp(current, target, Time::deltaTime() * 4)));
}

// ---------------------------------------------------------------- states

void SpearkeepView::internalEnterState(State newState) {
  SharedGUI* overlays = Overlays(controller());
  SK_Tower* one = player1Tower.Get();
  SK_Tower* two = player2Tower.Get();
  // Read again on every entry, EndGame included. The towers must therefore keep the round's final
  // health until the end screen is shown; a Reset between Winner and EndGame would lose the
  // result.
  const bool oneFell = one && !one->IsAlive();
  const bool twoFell = two && !two->IsAlive();
  switch (newState) {
    case State::Tutorial:
      SetOn(tutorial, true);
      SetOn(inGameGUI, true);
      ShowTutorialPicture();
      break;
    case State::Intro:
      if (overlays && overlays->twoPlayerIntro) overlays->twoPlayerIntro->ShowView(*this, kIntroColor);
      Reset();
      // Winner stopped the music, so a replay has to start it again here, silent at first as in
      // internalShowView.
      SetMusicVolume(0);
      PlayMusic();
      break;
    case State::InGame:
      SetOn(inGameGUI, true);
      if (FingerManager* fingers = fingerManager.Get()) fingers->gameObject().SetActive(true);
      break;
    case State::Winner:
      SetOn(inGameGUI, false);
      // The scores cross over: player 1's fall is a point for the top player, held in
      // totalBlueScore. If both fell, 0-0 becomes 1-1.
      if (oneFell) ++totalBlueScore;
      if (twoFell) ++totalRedScore;
      DestroySoldiers();
      if (one) one->OnEnterWinner();
      if (two) two->OnEnterWinner();
      if (overlays && overlays->twoPlayerWinner)
        overlays->twoPlayerWinner->ShowView(*this, oneFell, twoFell, kTopColor, kBottomColor);
      if (AudioSource* music = backgroundSoundSource.Get()) music->Stop();
      StopFingers();
      break;
    case State::EndGame:
      if (overlays && overlays->twoPlayerEndGame) {
        const std::shared_ptr<Material> cup = EndGameCupMaterial();
        overlays->twoPlayerEndGame->ShowView(*this, std::nullopt, cup, cup, twoFell, oneFell, kTopColor, kBottomColor,
                                             totalBlueScore, totalRedScore, kButtonColor, kButtonIconColor);
      }
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- buttons

void SpearkeepView::Player1Attack() {
  // The step advances on the press itself, whatever OnSoldier then does with it. Player 2's button
  // has no such step.
  if (state == State::Tutorial && tutorialID == 1) tutorialID = 2;
  if (SK_Tower* t = player1Tower.Get()) t->OnSoldier();
}

void SpearkeepView::Player2Attack() {
  if (SK_Tower* t = player2Tower.Get()) t->OnSoldier();
}

void SpearkeepView::Player1StartDefend() {
  if (state == State::Tutorial && tutorialID == 3) {
    // The tutorial's last step goes straight into play: no intro, no reset.
    EnterState(State::InGame);
    SetOn(tutorial, false);
    DisableTutorial(GameName);
  }
  // Comes after the state change, so the press that ends the tutorial also starts defending in the
  // round it opens.
  if (SK_Tower* t = player1Tower.Get()) t->StartDefending();
}

// Passed on in every state, so a button released after the round has ended still clears the
// tower's defending flag.
void SpearkeepView::Player1StopDefend() {
  if (SK_Tower* t = player1Tower.Get()) t->StopDefending();
}

void SpearkeepView::Player2StartDefend() {
  if (SK_Tower* t = player2Tower.Get()) t->StartDefending();
}

void SpearkeepView::Player2StopDefend() {
  if (SK_Tower* t = player2Tower.Get()) t->StopDefending();
}

// ---------------------------------------------------------------- helpers

std::shared_ptr<Material> SpearkeepView::EndGameCupMaterial() const {
  // Goalbrawl's view is known here only as a GameBaseView, so its material is looked up by field
  // name through the component registry. Any link missing on the way gives null.
  const MainController* c = controller();
  GameBaseView* goalbrawl = c ? c->GetGameView(MainController::State::Goalbrawl) : nullptr;
  const ComponentTypeInfo* info = goalbrawl ? ComponentRegistry::FindFor(*goalbrawl) : nullptr;
  const FieldInfo* field = info && info->fields ? info->fields().FindField("endGameCupMaterial") : nullptr;
  // Each test guards a later step: the field must be stored data of asset kind, and getAsset and
  // toObject must be set before they are called below. A non-null field implies a non-null info.
  if (!field || field->isProperty() || !field->type || field->type->kind != FieldKind::Asset || !field->type->getAsset ||
      !info->toObject)
    return nullptr;
  // toObject supplies the object pointer that the field's address is worked out from. The cast
  // gives null if the asset is not a Material.
  return std::dynamic_pointer_cast<Material>(field->type->getAsset(field->address(info->toObject(goalbrawl))));
}

void SpearkeepView::ShowTutorialPicture() {
  // Every picture is set on each call, so the previous one goes off as the new one comes on:
  // tutorialID 2 leaves only the third showing.
  for (size_t i = 0; i < tutorials.size(); ++i)
    if (GameObject* picture = tutorials[i].Get()) picture->SetActive(static_cast<std::int32_t>(i) == tutorialID);
}

// A missing tower counts as standing, so it cannot end a round.
bool SpearkeepView::AnyTowerFallen() const {
  const SK_Tower* one = player1Tower.Get();
  const SK_Tower* two = player2Tower.Get();
  return (one && !one->IsAlive()) || (two && !two->IsAlive());
}

void SpearkeepView::ShowTowers(bool shown) {
  for (SK_Tower* tower : {player1Tower.Get(), player2Tower.Get()}) {
    if (!tower) continue;
    tower->gameObject().SetActive(shown);
    // The spawn tiles are switched through the tower's own list, so they need not be its children.
    for (const Ref<SK_SpawnTile>& tile : tower->soldierSpawnPoints)
      if (SK_SpawnTile* t = tile.Get()) t->gameObject().SetActive(shown);
  }
}

void SpearkeepView::DestroySoldiers() {
  Transform* root = soldierRoot.Get();
  if (!root) return;
  World& world = gameObject().world();
  // Loops over a copy, because destroying a child may change the root's own list. Children without
  // an SK_Soldier are left in place.
  const std::vector<Transform*> children = root->children();
  for (Transform* child : children)
    if (child->gameObject().GetComponent<SK_Soldier>()) world.Destroy(&child->gameObject());
}

void SpearkeepView::DestroySpearsSilently() {
  for (SK_Tower* tower : {player1Tower.Get(), player2Tower.Get()}) {
    Transform* root = tower ? tower->spearRoot.Get() : nullptr;
    if (!root) continue;
    // Copied for the same reason as in DestroySoldiers: removing a spear may alter the list being
    // walked.
    const std::vector<Transform*> children = root->children();
    for (Transform* child : children)
      if (SK_Spear* spear = child->gameObject().GetComponent<SK_Spear>()) spear->RemoveSilently();
  }
}

void SpearkeepView::StopFingers() {
  if (FingerManager* fingers = fingerManager.Get()) {
    // Held fingers are released while the manager is still active, before it is switched off.
    fingers->ReleaseAll();
    fingers->gameObject().SetActive(false);
  }
}

void SpearkeepView::SetMusicVolume(float volume) {
  if (AudioSource* music = backgroundSoundSource.Get()) music->SetVolume(volume);
}

void SpearkeepView::PlayMusic() {
  // Does nothing on an inactive or disabled source, and nothing retries until the next Intro or
  // show.
  if (AudioSource* music = backgroundSoundSource.Get(); music && music->isActiveAndEnabled()) music->Play();
}

// ---------------------------------------------------------------- scene data

void SpearkeepView::Fields(FieldTable<SpearkeepView>& t) {
  t.Base<GameBaseView>();
  t.Add("directionalLight", &SpearkeepView::directionalLight);
  t.Add("fingerManager", &SpearkeepView::fingerManager);
  t.Add("background", &SpearkeepView::background);
  t.Add("backgroundTile", &SpearkeepView::backgroundTile);
  t.Add("tutorial", &SpearkeepView::tutorial);
  t.Add("tutorials", &SpearkeepView::tutorials);
  t.Add("inGameGUI", &SpearkeepView::inGameGUI);
  t.Add("soldierRoot", &SpearkeepView::soldierRoot);
  t.Add("soldierTemplate", &SpearkeepView::soldierTemplate);
  t.Add("player1Tower", &SpearkeepView::player1Tower);
  t.Add("player2Tower", &SpearkeepView::player2Tower);
  t.Add("backgroundSoundSource", &SpearkeepView::backgroundSoundSource);
}

}  // namespace tf

/*
 * Runs the duel as a sequence of states and keeps the score. internalShowView clears the score and
 * leaves the robots disabled in None; internalUpdate enters InGame once the controller's
 * transition is over, and internalUpdateState enters Winner when a robot's health reaches 0. The
 * work of a round sits in internalEnterState: InGame resets the robots, Winner stores the result
 * in roundEnd and counts it, and EndGame shows the cups from that stored result.
 */
#include "games/gearduel/GearduelView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiEvent.h"
#include "games/gearduel/GD_Player.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tf {

TF_REGISTER_COMPONENT(GearduelView);

namespace {

// The fire buttons call their robot's Shoot by name.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  // Buttons find the call by these strings, so they have to change together with the buttons'
  // scene data.
  UiMethods::Register<GD_Player>("GD_Player", "Shoot", [](GD_Player& p, const UiArg&) { p.Shoot(); });
  return true;
}();

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

GD_Player* RobotOf(const Ref<GameObject>& o) {
  GameObject* g = o.Get();
  return g ? g->GetComponent<GD_Player>() : nullptr;
}

// Parents go first, and the child list is held in a local copy so that code run by an activation
// cannot disturb the loop.
void ActivateAll(Transform& root) {
  root.gameObject().SetActive(true);
  const std::vector<Transform*> children = root.children();
  for (Transform* child : children) ActivateAll(*child);
}

}  // namespace

GD_Player* GearduelView::TopRobot() const { return RobotOf(topPlayer); }
GD_Player* GearduelView::BottomRobot() const { return RobotOf(bottomPlayer); }

AudioSource* GearduelView::Music() const {
  GameObject* g = audioListener.Get();
  return g ? g->GetComponent<AudioSource>() : nullptr;
}

// ---------------------------------------------------------------- life of the view

void GearduelView::internalInit() {
  GameBaseView::internalInit();
  std::string missing;
  auto need = [&missing](bool present, const std::string& field) {
    // Collects the absent fields instead of stopping at the first, so one error names them all,
    // for example "missing scene data: gui, map".
    if (!present) missing += (missing.empty() ? "" : ", ") + field;
  };
  need(gui.Get() != nullptr, "gui");
  need(TopRobot() != nullptr, "topPlayer");
  need(BottomRobot() != nullptr, "bottomPlayer");
  need(map.Get() != nullptr, "map");
  need(audioListener.Get() != nullptr && Music() != nullptr, "audioListener");
  need(idleCamera.Get() != nullptr, "idleCamera");
  if (!missing.empty()) throw std::runtime_error("missing scene data: " + missing);
}

void GearduelView::internalShowView() {
  GameBaseView::internalShowView();
  Screen::SetOrientation(ScreenOrientation::Portrait);
  // Scores span the rounds of one showing of the view: Winner adds to them, and entering InGame
  // leaves them alone.
  topPlayerScore = 0;
  bottomPlayerScore = 0;
  SetOn(topPlayer, true);
  SetOn(bottomPlayer, true);
  SetOn(map, true);
  // Still until the round starts: no drive, turn or fire key during the transition.
  EnableRobots(false);
  EnterStateWithoutCounter(State::None);
}

void GearduelView::internalHideView() {
  SetOn(gui, false);
  SetOn(topPlayer, false);
  SetOn(bottomPlayer, false);
  SetOn(map, false);
  SetOn(audioListener, false);
  SetOn(idleCamera, false);
  GameBaseView::internalHideView();
}

// ---------------------------------------------------------------- per frame

void GearduelView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state's update
  // None serves as the waiting state; without a controller the view stays in it.
  if (state == State::None && controller() && !controller()->IsInTransition()) EnterState(State::InGame);
}

void GearduelView::internalUpdateState() {
  if (AudioSource* music = Music()) {
    const float target = state == State::InGame ? 1.0f : 0.0f;
    // Each frame closes a share of the remaining gap, so the fade is quick at first and slows near
    // the target. It comes before the switch, so the music also fades out in states that do
    // nothing there.
    music->SetVolume(Lerp(music->volume(), target, Time::deltaTime() * kMusicFade));
  }
  switch (state) {
    case State::InGame: {
      const GD_Player* top = TopRobot();
      const GD_Player* bottom = BottomRobot();
      // A robot that is not there counts as standing and cannot end the round.
      if ((top && top->Health <= 0) || (bottom && bottom->Health <= 0)) EnterState(State::Winner);
      break;
    }
    // Intro has nothing to wait for and passes on at its first update.
    case State::Intro: EnterState(State::InGame); break;
    default: break;
  }
}

// ---------------------------------------------------------------- states

void GearduelView::EnableRobots(bool on) {
  for (GD_Player* robot : {TopRobot(), BottomRobot()}) {
    if (!robot) continue;
    robot->SetEnabled(on);
    if (!on) {
      // A disabled robot no longer sets its body's speed in LateUpdate, so the body could slide on
      // with the last one. Clearing velocity as well keeps the old motion from returning when the
      // robot is enabled again.
      robot->velocity = Vector3(0);
      if (Rigidbody* body = robot->GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
      }
    }
  }
}

void GearduelView::internalEnterState(State newState) {
  SharedGUI* overlays = Overlays(controller());
  switch (newState) {
    case State::InGame:
      SetOn(gui, true);
      SetOn(audioListener, true);
      // Music that is still playing carries on into the next round instead of starting over.
      if (AudioSource* music = Music(); music && !music->isPlaying()) music->Play();
      SetOn(topPlayer, true);
      SetOn(bottomPlayer, true);
      EnableRobots(true);
      for (GD_Player* robot : {TopRobot(), BottomRobot()})
        if (robot) {
          robot->RelocateToStartingPos();
          robot->Reset();
        }
      SetOn(idleCamera, false);
      break;
    case State::Winner: {
      const GD_Player* top = TopRobot();
      const GD_Player* bottom = BottomRobot();
      // An absent robot is given health 1 and so counts as standing. Top at 0 and bottom at 35
      // sets bottomWins; with both at 0 both flags are set and both scores go up.
      roundEnd = GD_DuelRules::Decide(top ? top->Health : 1, bottom ? bottom->Health : 1);
      if (overlays && overlays->twoPlayerWinner)
        overlays->twoPlayerWinner->ShowView(*this, roundEnd.topWins, roundEnd.bottomWins, kTopPlayerColor, kBottomPlayerColor);
      SetOn(gui, false);
      if (roundEnd.topWins) ++topPlayerScore;
      if (roundEnd.bottomWins) ++bottomPlayerScore;
      // Stops driving, turning, refilling and regeneration while the winner is shown.
      EnableRobots(false);
      break;
    }
    case State::EndGame:
      // Brings back arena objects that were switched off during play, however deep they sit,
      // before the idle camera shows the arena.
      if (GameObject* arena = map.Get()) ActivateAll(arena->transform());
      SetOn(topPlayer, false);
      SetOn(bottomPlayer, false);
      SetOn(idleCamera, true);
      if (overlays && overlays->twoPlayerEndGame) {
        const std::shared_ptr<Material> cup = EndGameCupMaterial();
        // The winners are the ones decided on entering Winner: a rocket landing during the cups
        // must not crown a second winner.
        overlays->twoPlayerEndGame->ShowView(*this, std::nullopt, cup, cup, roundEnd.bottomWins, roundEnd.topWins,
                                             kTopPlayerColor, kBottomPlayerColor, topPlayerScore, bottomPlayerScore,
                                             kButtonColor, kButtonIconColor);
      }
      break;
    default: break;
  }
}

// Goalbrawl's cup, read through its view's scene field table (this game never names Goalbrawl's
// class); null keeps the end screen's own cup.
std::shared_ptr<Material> GearduelView::EndGameCupMaterial() const {
  const MainController* c = controller();
  GameBaseView* goalbrawl = c ? c->GetGameView(MainController::State::Goalbrawl) : nullptr;
  const ComponentTypeInfo* info = goalbrawl ? ComponentRegistry::FindFor(*goalbrawl) : nullptr;
  // The field is looked up by its name as text, so renaming it in Goalbrawl still compiles but
  // gives null here.
  const FieldInfo* field = info && info->fields ? info->fields().FindField("endGameCupMaterial") : nullptr;
  // What follows needs a plain asset field with a getter and a way to reach its object; anything
  // else counts as no cup.
  if (!field || field->isProperty() || !field->type || field->type->kind != FieldKind::Asset || !field->type->getAsset ||
      !info->toObject)
    return nullptr;
  // The address is taken from the pointer toObject returns, not from the base view pointer itself.
  // The cast gives null if the asset is not a Material.
  return std::dynamic_pointer_cast<Material>(field->type->getAsset(field->address(info->toObject(goalbrawl))));
}

void GearduelView::Fields(FieldTable<GearduelView>& t) {
  // Takes in the fields of the shared base view, so this table covers them along with its own.
  t.Base<GameBaseView>();
  t.Add("gui", &GearduelView::gui);
  t.Add("topPlayer", &GearduelView::topPlayer);
  t.Add("bottomPlayer", &GearduelView::bottomPlayer);
  t.Add("map", &GearduelView::map);
  t.Add("audioListener", &GearduelView::audioListener);
  t.Add("idleCamera", &GearduelView::idleCamera);
}

}  // namespace tf

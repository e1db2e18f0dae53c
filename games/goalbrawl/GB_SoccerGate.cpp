/*
 * Turns a ball's contact with a gate into one goal and removes the ball. The shared base filters
 * contacts, finds the view through the controller and destroys the ball, while the two subclasses
 * only decide which player is paid.
 */
#include "games/goalbrawl/GB_SoccerGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/goalbrawl/GB_SoccerBall.h"
#include "games/goalbrawl/GoalbrawlView.h"
#include "shell/controller/MainController.h"

namespace tf {

void GB_SoccerGate::Start() {
  if (GameObject* owner = gameObject().world().Find("MainController")) mainController = owner->GetComponent<MainController>();
}

// Looked up again for each goal rather than stored; the warned flag keeps a missing view from
// logging on every ball.
GoalbrawlView* GB_SoccerGate::View() {
  GoalbrawlView* view = mainController ? GoalbrawlView::Of(mainController.Get()) : nullptr;
  if (!view && !warned) {
    LogWarningF("{}: no Goalbrawl view behind the MainController; balls in this gate score nothing", transform().Path());
    warned = true;
  }
  return view;
}

// The destroyed mark set by the first contact is what stops a second one from paying, so the check
// must stay ahead of Score.
void GB_SoccerGate::OnCollisionEnter(const Collision& collision) {
  GameObject* body = collision.gameObject;
  if (!body || !body->CompareTag(GB_SoccerBall::kBodyTag)) return;
  Transform* parent = body->transform().parent();
  GameObject& ball = parent ? parent->gameObject() : *body;
  if (ball.isDestroyed()) return;
  if (GoalbrawlView* view = View()) Score(*view);
  gameObject().world().Destroy(&ball);
}

void GB_RedSoccerGate::Score(GoalbrawlView& view) { view.OnBlueScore(); }
void GB_BlueSoccerGate::Score(GoalbrawlView& view) { view.OnRedScore(); }

void GB_RedSoccerGate::Fields(FieldTable<GB_RedSoccerGate>& t) { t.Add("mainController", &GB_RedSoccerGate::mainController); }
void GB_BlueSoccerGate::Fields(FieldTable<GB_BlueSoccerGate>& t) {
  t.Add("mainController", &GB_BlueSoccerGate::mainController);
}

TF_REGISTER_COMPONENT(GB_RedSoccerGate);
TF_REGISTER_COMPONENT(GB_BlueSoccerGate);

}  // namespace tf

// The two Goalbrawl gates at the ends of the table: the red gate at the bottom (player 1 defends
// it) and the blue gate at the top (player 2). A ball body (tag "SoccerBall") that touches a
// gate scores for the other side (blue gate -> GoalbrawlView::OnRedScore, red gate ->
// OnBlueScore) and the gate destroys the whole ball (the body's parent).
// Rules beyond the plain behaviour:
// - The gate finds the controller when it starts, as the MainController component of the
//   object named "MainController"; the view is the controller's goalbrawlView. Without either
//   the ball is still swallowed (nothing scores), with one warning.
// - A ball already marked destroyed (it touched two gate colliders in one step) scores nothing
//   more, so one ball is at most one goal.
// - A body without a parent is destroyed itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GoalbrawlView;
class MainController;

class GB_SoccerGate : public Component {
 public:
  Ref<MainController> mainController;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

 protected:
  // Pays the goal this gate gives away.
  virtual void Score(GoalbrawlView& view) = 0;

 private:
  GoalbrawlView* View();
  bool warned = false;
};

// The bottom gate: a ball in it is a goal for the blue (top) player.
class GB_RedSoccerGate : public GB_SoccerGate {
  TF_COMPONENT(GB_RedSoccerGate)

 public:
  static void Fields(FieldTable<GB_RedSoccerGate>& t);

 protected:
  void Score(GoalbrawlView& view) override;
};

// The top gate: a ball in it is a goal for the red (bottom) player.
class GB_BlueSoccerGate : public GB_SoccerGate {
  TF_COMPONENT(GB_BlueSoccerGate)

 public:
  static void Fields(FieldTable<GB_BlueSoccerGate>& t);

 protected:
  void Score(GoalbrawlView& view) override;
};

}  // namespace tf

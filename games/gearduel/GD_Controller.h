// The driver of the duel's scene: when created it finds MainController (tagged
// "MainController", in "Main") and initialises the duel's view with it, hides the view and
// shows it 0.2 s later; each frame it runs the view's update pass; when its scene goes away it
// saves the view's data. A view whose Init throws is marked failed (logged as "Could not
// initialize Gearduel: ...") and the controller is told, so the players land on the menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GearduelView;

class GD_Controller : public Component {
  TF_COMPONENT(GD_Controller)

 public:
  static constexpr float kShowDelay = 0.2f;

  Ref<GearduelView> view;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(FieldTable<GD_Controller>& t);
};

}  // namespace tf

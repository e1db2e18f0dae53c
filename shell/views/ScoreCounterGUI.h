// The score bar of the shared overlays: a one-player game shows it with its level's required
// score and hands it the current score each frame while it plays; the bar fills with the eased
// score against the target. Owned by SharedGUI (hidden by HideAll); takes no frame passes.
// Rules: a target of 0 or less shows a full bar (any score completes such a level); the fill
// is kept within 0..1.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GameObject;
class Image;

class ScoreCounterGUI : public Component {
  TF_COMPONENT(ScoreCounterGUI)

 public:
  // --- scene data
  Ref<GameObject> go;    // shown means active
  Ref<Image> scoreIcon;  // its fill amount is the bar
  // --- state
  float scoreToDisplay = 0;
  float targetScore = 0;

  void ShowView(float target);
  using Component::Update;
  // Eases the shown score towards `score` by 4 x frame time (at most all the way) and fills.
  void Update(float score);
  void HideView();
  bool IsActive() const;

  // The fill for a shown score and target (see the rules above).
  static float FillFor(float shownScore, float target);

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<ScoreCounterGUI>& t);

 private:
  void SetFill(float fill);
};

}  // namespace tf

// Bubbleburst's two-stage tutorial, shown during play while "ShowTutorial_Bubbleburst" is set:
// the first overlay shows how to pop blobs; once it has played and more than 10 blobs have been
// popped, the second one warns about the bombs, and when it has played through the tutorial is
// over (the flag is cleared and bombs may come). BubbleburstView shows it on entering InGame,
// steps it each frame of play and draws its labels from its GUI pass.
// Rules beyond the plain tutorial:
// - The overlays' clips play clamp-forever: each holds its last pose, and a play call on a clip
//   that is already playing goes on, so the second overlay can reach its end.
// - HideView (the level ends, or the view hides) hides both overlays and stops the second one's
//   clip, so it neither stays on the field behind the end screen nor resumes midway later: it
//   plays from its start the next time it is due.
// - Each label is drawn only while its own overlay shows.
#pragma once

#include "engine/core/Ref.h"
#include "shell/views/GameStateBaseView.h"

namespace tf {

class Camera;
class LabelViewSkinned;

class BubbleburstTutorialView : public GameStateBaseView {
  TF_COMPONENT(BubbleburstTutorialView)

 public:
  static constexpr const char* kPart1Text = "POP BUBBLES TO GAIN COINS";
  static constexpr const char* kPart2Text = "CAREFUL! DO NOT TOUCH THE BOMBS!";
  // More pops than this in a level bring the second overlay.
  static constexpr int kPopsBeforeBombWarning = 10;

  // --- scene data
  Ref<GameObject> tutorial1;  // each with one clip
  Ref<GameObject> tutorial2;
  Ref<LabelViewSkinned> tutorialPart1Label;
  Ref<LabelViewSkinned> tutorialPart2Label;

  void ShowView();
  void HideView();
  void Update(int blobsDestroyed);
  // Whether either overlay shows (the view draws the labels only then).
  bool IsShowing() const;
  using Component::OnGUI;
  void OnGUI(const Camera& camera);

  static void Fields(FieldTable<BubbleburstTutorialView>& t);
};

}  // namespace tf

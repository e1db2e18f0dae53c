/*
 * Moves one tutorial piece along with the clip and then lets the base step run. Each Update turns
 * the clip's frame into three answers from the siege rules: which piece to make, which dummy it
 * rides on and what speed its fuse is forced to. activeBalloon carries the piece from frame to
 * frame, whatever its kind, and blocks a new one while it lives.
 */
#include "games/balloonsiege/BalloonsiegeTutorialView.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/balloonsiege/BS_LargeBalloon.h"
#include "games/balloonsiege/BS_SiegeRules.h"
#include "shell/views/LabelViewSkinned.h"
#include "toolkit/SharedFunctions.h"

#include <utility>

namespace tf {

void BalloonsiegeTutorialView::Update() {
  using siege::TutorialPiece;
  // Read once so that making, placing and holding the piece all judge the same frame.
  const float t = GetCurrentFrame();
  auto dummyOf = [this](TutorialPiece piece) -> Transform* {
    switch (piece) {
      case TutorialPiece::Balloon: return balloonDummy.Get();
      case TutorialPiece::Shovel: return showelDummy.Get();
      case TutorialPiece::BigBalloon: return bigBalloonDummy.Get();
      default: return nullptr;
    }
  };

  GameObject* piece = activeBalloon.Get();
  // The reference can still yield an object already marked destroyed; treating it as none lets the
  // next window make its piece.
  if (piece && piece->isDestroyed()) piece = nullptr;
  if (!piece) {
    const TutorialPiece kind = siege::TutorialPieceToCreate(t);
    const GameObject* original = kind == TutorialPiece::Balloon  ? balloonTemplate.Get()
                                 : kind == TutorialPiece::Shovel ? showelTemplate.Get()
                                 : kind == TutorialPiece::BigBalloon ? bigBalloonTemplate.Get()
                                                                     : nullptr;
    // Null outside the three windows, and also when the window's template is not set.
    if (original) {
      const Transform* at = dummyOf(kind);
      // Without a dummy the copy starts where the template stands.
      piece = gameObject().world().Instantiate(*original, at ? at->position() : original->transform().position(),
                                               original->transform().rotation());
    }
    // Stored even when null, which drops the reference to a destroyed piece.
    activeBalloon = piece;
  }

  if (piece) {
    // The dummy follows the frame and not the kind of piece: a balloon still alive at frame 300
    // rides the shovel's dummy.
    if (Transform* dummy = dummyOf(siege::TutorialDummyAt(t))) piece->transform().SetPosition(dummy->position());
    // Finds nothing on a balloon or shovel, so only the big balloon is given a hold state.
    if (auto* big = piece->GetComponentInChildren<BS_LargeBalloon>(true))
      if (std::optional<int> hold = siege::TutorialHoldState(t)) big->SetTutorialHoldState(*hold);
  }

  // Last, because the base step may leave the tutorial, and the piece should be placed for this
  // frame before that.
  GameTutorialBaseView::Update();
}

void BalloonsiegeTutorialView::OnGUI(const Camera& camera) {
  const std::pair<LabelViewSkinned*, const char*> labels[] = {{tutorialPart1Label.Get(), kPart1Text},
                                                               {tutorialPart2Label.Get(), kPart2Text},
                                                               {tutorialPart3Label.Get(), kPart3Text},
                                                               {tutorialPart4Label.Get(), kPart4Text}};
  // A label that is not set is skipped without holding up the others.
  for (const auto& [label, text] : labels)
    if (label) label->OnGUI(camera, SharedFunctions::GetLocalizedString(text, text));
}

// activeBalloon is left out because Update fills it while the tutorial runs.
void BalloonsiegeTutorialView::Fields(FieldTable<BalloonsiegeTutorialView>& t) {
  t.Base<GameTutorialBaseView>();
  t.Add("balloonTemplate", &BalloonsiegeTutorialView::balloonTemplate);
  t.Add("showelTemplate", &BalloonsiegeTutorialView::showelTemplate);
  t.Add("bigBalloonTemplate", &BalloonsiegeTutorialView::bigBalloonTemplate);
  t.Add("balloonDummy", &BalloonsiegeTutorialView::balloonDummy);
  t.Add("showelDummy", &BalloonsiegeTutorialView::showelDummy);
  t.Add("bigBalloonDummy", &BalloonsiegeTutorialView::bigBalloonDummy);
  t.Add("tutorialPart1Label", &BalloonsiegeTutorialView::tutorialPart1Label);
  t.Add("tutorialPart2Label", &BalloonsiegeTutorialView::tutorialPart2Label);
  t.Add("tutorialPart3Label", &BalloonsiegeTutorialView::tutorialPart3Label);
  t.Add("tutorialPart4Label", &BalloonsiegeTutorialView::tutorialPart4Label);
}

TF_REGISTER_COMPONENT(BalloonsiegeTutorialView);

}  // namespace tf

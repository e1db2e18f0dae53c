// Draws Quicksum in a hidden GL window at 540x960 and saves the race, a marker, the flag, the
// end screen and the shop under pictures/ beside the test program (TF_TEST_BIN) for a person
// to look at; checks only that no picture is one flat colour. Skips without a GL context.
#include "games/quicksum/QuicksumView.h"
#include "shell/controller/MainController.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

class QuicksumPicturesTest : public test::MainSceneWorld {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    LeaguesView::DisableInfoTutorial();  // the first-visit leagues list would cover the pictures
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    Frames(1);
    view = dynamic_cast<QuicksumView*>(controller->GetGameView(MainController::State::Quicksum));
    ASSERT_NE(view, nullptr);
  }
  void Save(const char* name) {
    const test::Picture picture = TakePicture(name, "pictures");
    ASSERT_TRUE(picture.written) << picture.path;
    ASSERT_TRUE(picture.read);
    EXPECT_GT(picture.SampledColours(97), 8u) << name;
  }

  QuicksumView* view = nullptr;
};

TEST_F(QuicksumPicturesTest, RaceEndScreenAndShop) {
  controller->TransitionToState(MainController::State::Quicksum);
  for (int i = 0; i < 1200 && view->GetState() != GameBaseView::State::InGame; ++i) Frames(1);
  for (int i = 0; i < 600 && !(view->activeTile && view->activeTile->type == QS_TrackTile::Type::Active); ++i) Frames(1);
  Frames(20);
  Save("quicksum_race.png");
  view->rightAnswer == 0 ? view->OnAnswerLeft() : view->OnAnswerRight();
  Frames(12);
  Save("quicksum_right_answer.png");
  // A distance marker beside the runner, then the goal flag ahead of it.
  GameObject* runner = view->runners[0].go.Get();
  Transform* marker = view->distanceMarkers->transform().GetChild(0);
  Vector3 p = runner->transform().localPosition();
  p.z = marker->position().z - 8;
  runner->transform().SetLocalPosition(p);
  Frames(3);
  Save("quicksum_marker.png");
  p.z = view->highscoreFlag->transform().localPosition().z - 12;
  runner->transform().SetLocalPosition(p);
  Frames(3);
  Save("quicksum_flag.png");
  view->time = 0.01f;
  Frames(150);
  Save("quicksum_end.png");
  controller->coinsCollected = 20 * 100;
  // The end screen's shop button.
  controller->sharedGUI->onePlayerEndGame->OnShopClick();
  ASSERT_EQ(view->GetState(), GameBaseView::State::Shop);
  view->OnShop_NextRunner();
  Frames(30);
  Save("quicksum_shop.png");
}

}  // namespace
}  // namespace tf

// Pictures of the colony in a hidden GL window at 960x540 landscape, written under pictures/
// beside the test program for a person to look at; the checks only make sure a picture is not
// one flat colour. Skips without a GL context.
#include "engine/render/Camera.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "tests/games/droidcolony/DroidcolonyTestSupport.h"

namespace tf {
namespace {

class DroidcolonyPicturesTest : public test::ColonySceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(960, 540)) GTEST_SKIP() << "no GL context here";
    ColonySceneTest::SetUp();
  }
  void Save(const char* name) {
    const test::Picture picture = TakePicture(name, "pictures");
    ASSERT_TRUE(picture.written) << picture.path;
    ASSERT_TRUE(picture.read);
    EXPECT_GT(picture.SampledColours(97), 8u) << name;
  }
  void Show() {
    controller->TransitionToState(MainController::State::Droidcolony);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == MainController::State::Droidcolony && !controller->IsInTransition(); }));
  }
  DC_Tile& At(int x, int z) {
    DC_Tile* t = view->GetChip(x, z);
    EXPECT_NE(t, nullptr) << x << "," << z;
    return *t;
  }
};

// Two rows across the screen (screen right is world -x, -z): above the motherbase each pile
// tier, dug ground and floor under construction; below it the last step of construction,
// finished floor, coins 7 and 42, vials; the motherbase in the middle, flashing.
TEST_F(DroidcolonyPicturesTest, TileStates) {
  ASSERT_NO_FATAL_FAILURE(Show());
  const float upper[] = {5, 15, 25, 35, -5, -10, -35};
  for (int k = 0; k < 7; ++k) {
    DC_Tile& t = At(20006 - k, 0 - k);
    t.SetRubble(upper[k], 1, true, true);
    t.SetCoins(0);
    t.SetColorPickupID(0);
  }
  struct Lower {
    float rubble, coins;
    int vial;
  } lower[] = {{-59, 0, 0}, {-60, 0, 0}, {0, 7, 0}, {0, 42, 0}, {0, 0, 5}, {-60, 0, 3}, {25, 12, 0}};
  for (int k = 0; k < 7; ++k) {
    DC_Tile& t = At(20001 - k, 5 - k);
    t.SetRubble(lower[k].rubble, 1, true, true);
    t.SetCoins(lower[k].coins);
    t.SetColorPickupID(lower[k].vial);
  }
  Camera* camera = view->mainCamera.Get();
  camera->orthographicSize = 5;
  camera->transform().SetLocalPosition(Vector3(-7, 10, 7));
  Frames(2);
  view->motherbase->OnHealDroid();
  view->motherbase->OnBuildDroid();
  Frames(3);
  Save("droidcolony_tiles.png");
  camera->orthographicSize = 5.5f;
  Frames(2);
  Save("droidcolony_map_wide.png");
}

}  // namespace
}  // namespace tf

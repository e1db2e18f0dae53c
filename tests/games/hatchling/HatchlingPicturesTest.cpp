// Draws the egg screen in a hidden GL window at 540x960 and saves it under pictures/ beside
// the test program for a person to look at: the fresh egg with its day popup, the rubbed egg
// with the rubbing hint, the birthday popup, and the dragon on its pile. Checks only that no
// picture is one flat colour. Skips without a GL context.
#include "tests/games/hatchling/HatchlingTestSupport.h"

namespace tf::hltest {
namespace {

class HatchlingPicturesTest : public HatchlingWorld {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    HatchlingWorld::SetUp();
  }
  void Save(const char* name) {
    const test::Picture picture = TakePicture(name, "pictures");
    ASSERT_TRUE(picture.written) << picture.path;
    ASSERT_TRUE(picture.read);
    EXPECT_GT(picture.SampledColours(97), 8u) << name;
  }
};

TEST_F(HatchlingPicturesTest, EggPopupsAndDragon) {
  ASSERT_NO_FATAL_FAILURE(Launch([] { StoreEgg(40 * kDay, HL_EggRules::kMaxHeatDuration, 0, 41); }));
  ASSERT_NO_FATAL_FAILURE(Enter());
  Frames(20);
  Save("hatchling_day_popup.png");
  Frames(200);
  Save("hatchling_egg.png");
  ASSERT_NO_FATAL_FAILURE(Leave());
  Away(2 * kDay);
  ASSERT_NO_FATAL_FAILURE(Enter());
  Frames(30);
  Save("hatchling_birthday.png");
  ASSERT_NO_FATAL_FAILURE(Leave());
  HL_EggStore::SetAge(HL_EggRules::kBirthAge);
  Away(3 * kHour);
  ASSERT_NO_FATAL_FAILURE(Enter());
  Frames(40);
  Save("hatchling_dragon.png");
}

TEST_F(HatchlingPicturesTest, FreshEggWithTheRubbingHint) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(Enter());
  Frames(200);  // the day popup has gone
  Save("hatchling_fresh.png");
}

}  // namespace
}  // namespace tf::hltest

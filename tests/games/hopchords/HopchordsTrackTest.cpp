// The tracks in the real "Main" scene, headless: the start platform and its tutorial sign, the
// coin and flash of a landing, the one removal per list and frame, and the first chunks of a
// round after a long one.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "games/hopchords/HC_Coin.h"
#include "tests/games/hopchords/HopchordsTestSupport.h"

#include <string>

namespace tf::hctest {
namespace {

class HopchordsTrackTest : public HopchordsSceneTest {
 protected:
  static void Land(HC_Platform& platform, const Vector3& at) {
    Collision c;
    c.gameObject = nullptr;
    ContactPoint point;
    point.point = at;
    point.thisCollider = platform.gameObject().GetComponent<BoxCollider>();
    c.contacts.push_back(point);
    platform.OnCollisionEnter(c);
  }
  static GameObject* Sign(HC_Platform& start) {
    Transform* t = start.model->transform().Find("Tutorial");
    return t ? &t->gameObject() : nullptr;
  }
  // Which slot of its row a platform stands on ("SlotK" gives K).
  static int SlotIndex(const HC_Platform& p) {
    const std::string& name = p.transform().parent()->gameObject().name();
    return name.rfind("Slot", 0) == 0 ? std::stoi(name.substr(4)) : -1;
  }
};

TEST_F(HopchordsTrackTest, TheFirstPlatformIsTheStartPlatformWithTheSignWhileTheFlagIsSet) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  for (auto* list : {&view->topPlatformSpawn, &view->bottomPlatformSpawn}) {
    std::vector<HC_Platform*> track = Platforms(*list);
    ASSERT_FALSE(track.empty());
    EXPECT_EQ(track.front()->platformID, 0);
    for (size_t i = 1; i < track.size(); ++i) EXPECT_NE(track[i]->platformID, 0) << "platform " << i;
    ASSERT_NE(Sign(*track.front()), nullptr);
    EXPECT_TRUE(Sign(*track.front())->activeSelf());
    EXPECT_FALSE(track.front()->model->transform().Find("LevelNumberRoot")->gameObject().activeSelf());
  }
  GameBaseView::DisableTutorial("Hopchords");
  view->Reset();
  HC_Platform* start = Platforms(view->bottomPlatformSpawn).front();
  EXPECT_FALSE(Sign(*start)->activeSelf()) << "no sign once the flag is cleared";
}

TEST_F(HopchordsTrackTest, APlatformPaysItsCoinOnceAndFlashesAtEveryLanding) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  HC_Platform& p = *Platforms(view->bottomPlatformSpawn).at(1);
  const int coins = controller->coinsCollected;
  const size_t pops = world.FindObjectsOfType<HC_Coin>(true).size();
  for (int landing = 0; landing < 3; ++landing) {
    p.blendValue = 0;
    Land(p, p.transform().position());
    EXPECT_FLOAT_EQ(p.blendValue, 1) << "landing " << landing;
    EXPECT_FLOAT_EQ(p.renderer->material()->GetFloat("_BlendValue"), 1);
    EXPECT_EQ(controller->coinsCollected, coins + 1) << "one unscaled coin, the first time only";
    EXPECT_EQ(world.FindObjectsOfType<HC_Coin>(true).size(), pops + 1);
  }
  // The flash fades back.
  Frames(60);
  EXPECT_LT(p.blendValue, 0.02f);
  // The start platform neither flashes nor pays.
  HC_Platform& start = *Platforms(view->bottomPlatformSpawn).front();
  Land(start, start.transform().position());
  EXPECT_FLOAT_EQ(start.blendValue, 0);
  EXPECT_EQ(controller->coinsCollected, coins + 1);
}

TEST_F(HopchordsTrackTest, AtMostOneChunkTileAndBubbleGoPerSideAndFrame) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Frames(150);  // a few chunks, tiles and bubble strips made for both runners
  ASSERT_EQ(view->GetState(), GameState::InGame) << "keep the seed's runners alive: nobody touches";
  // Both runners taken 400 ahead, clear of everything they left: all of it is far behind now.
  for (HC_Character* r : {&Top(), &Bottom()}) {
    const float s = r->playSide == HC_Character::PlaySide::Top ? 1.0f : -1.0f;
    Vector3 p = r->transform().position() + Vector3(0, 0, 400 * s);
    r->transform().SetPosition(p);
    r->rigidbody->MovePosition(p);
  }
  auto sizes = [&] {
    return std::vector<size_t>{view->topPlatformSpawn.size(), view->bottomPlatformSpawn.size(), view->topBackground.size(),
                               view->bottomBackground.size(), view->topBubblesBkgFXSpawn.size(),
                               view->bottomBubblesBkgFXSpawn.size()};
  };
  std::vector<size_t> before = sizes();
  for (size_t n : before) ASSERT_GE(n, 2u);
  for (int frame = 0; frame < 2; ++frame) {
    Frames(1);
    const std::vector<size_t> now = sizes();
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i] + 1, before[i]) << "list " << i << ", frame " << frame;
    before = now;
  }
}

TEST_F(HopchordsTrackTest, AfterALongRoundTheNextRoundStartsOnTheEasySlotsAndIds) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  view->score = 1200;  // a round that ended far past the hardest range
  view->Reset();
  EXPECT_FLOAT_EQ(view->score, 0);
  int checked = 0;
  for (auto* list : {&view->topPlatformSpawn, &view->bottomPlatformSpawn}) {
    std::vector<HC_Platform*> track = Platforms(*list);
    for (size_t i = 1; i < track.size(); ++i) {
      EXPECT_GE(track[i]->platformID, 1);
      EXPECT_LE(track[i]->platformID, 3) << "platform " << i << " has a hard id";
      EXPECT_LT(SlotIndex(*track[i]), 2) << "platform " << i << " stands on a hard slot";
      ++checked;
    }
  }
  EXPECT_GE(checked, 6);
}

}  // namespace
}  // namespace tf::hctest

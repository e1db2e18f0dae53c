// Play on the real "Main" scene: what a touch does to blobs and bombs, how a level ends, what
// the shockwave reaches, the colours new blobs take and how a blob flees from a finger.
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "games/bubbleburst/BB_BombShockwave.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/bubbleburst/BubbleburstTestSupport.h"

#include <map>

namespace tf::bbtest {
namespace {

class BubbleburstPlayTest : public BubbleburstSceneTest {
 protected:
  int Coins() const { return controller->coinsCollected; }
};

TEST_F(BubbleburstPlayTest, ASpawningBlobIgnoresATouchAndALiveOneScoresAndPaysTwoAtEitherRewardFactor) {
  StartQuietPlay();
  // A Wednesday pays rewards x2, a Saturday x2.5: one coin rounds to 2 either way.
  const struct {
    int day;
    float factor;
  } days[] = {{23, 2.0f}, {26, 2.5f}};
  int popped = 0;
  for (const auto& d : days) {
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, d.day, 15, 0, 0, DateTimeKind::Utc));
    ASSERT_FLOAT_EQ(MainController::GetAdjustedCoins(1), d.factor);
    GameObject* blob = PutBlob(0, 0);
    Frames(1);
    ASSERT_FALSE(blob->GetComponent<BB_Blob>()->IsAlive());
    const int before = Coins();
    Touch(blob);
    EXPECT_FALSE(blob->isDestroyed()) << "a spawning blob popped at factor " << d.factor;
    EXPECT_EQ(view->blobsDestroyed, popped);
    Lift();
    MakeLive(blob);
    const Ref<GameObject> popping(blob);  // reads as null once the popped blob is gone
    Touch(blob);
    Lift();
    EXPECT_TRUE(!popping || popping->isDestroyed() || Live(BB_Blob::kTag).empty()) << "factor " << d.factor;
    EXPECT_EQ(view->blobsDestroyed, ++popped);
    EXPECT_EQ(Coins() - before, 2) << "factor " << d.factor;
  }
}

TEST_F(BubbleburstPlayTest, ABombTouchedInTheFrameTheTargetIsReachedEndsTheLevelThroughTheBomb) {
  StartQuietPlay();
  GameObject* a = PutBlob(-2.5f, 0);
  GameObject* b = PutBlob(0, 2.5f);
  GameObject* bomb = PutBomb(2.5f, -2.5f);
  MakeLive(a);
  MakeLive(b);
  MakeLive(bomb);
  view->blobsDestroyed = static_cast<int>(view->GetRequiredLevelScore(1)) - 1;
  // Three fingers in one frame: two blobs in the first slots, the bomb in the third.
  const int f = script->NextFrame();
  script->TouchDown(f, 1, ScreenOf(a->transform().position()));
  script->TouchDown(f, 2, ScreenOf(b->transform().position()));
  script->TouchDown(f, 3, ScreenOf(bomb->transform().position()));
  Frames(1);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(view->blobsDestroyed, 26);
  EXPECT_EQ(world.FindObjectsOfType<BB_BombShockwave>().size(), 1u) << "the bomb, not the count, ended the level";
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  EXPECT_TRUE(end->IsLevelComplete()) << "26 of 25 shows as complete";
  EXPECT_EQ(view->Level(), 2);
}

TEST_F(BubbleburstPlayTest, BlobsLeftAtTheEndPayTwoEachAndScoreNothing) {
  StartQuietPlay();
  std::vector<Ref<GameObject>> left = {PutBlob(-2, 2), PutBlob(2, 2), PutBlob(0, -3)};
  for (const Ref<GameObject>& g : left) MakeLive(g.Get());
  left.push_back(PutBlob(0, 0));  // still spawning at the end: it pays too
  const Ref<GameObject> bomb = PutBomb(2, -2);
  MakeLive(bomb.Get());
  // A lost level: no level bonus comes into the purse.
  const int before = Coins();
  Touch(bomb.Get());
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(view->blobsDestroyed, 0);
  EXPECT_EQ(Coins() - before, 2 * static_cast<int>(left.size()));
  // Handles read as null once their objects are gone.
  for (const Ref<GameObject>& g : left) EXPECT_TRUE(!g || g->isDestroyed());
  EXPECT_TRUE(!bomb || bomb->isDestroyed());
  EXPECT_EQ(view->Level(), 1);
}

TEST_F(BubbleburstPlayTest, AShockwavePopsBlobsWithoutScoringAndExplodesASpawningBombThatATouchCannot) {
  StartQuietPlay();
  const Ref<GameObject> blob = PutBlob(1.2f, 0);
  MakeLive(blob.Get());
  GameObject* bomb = PutBomb(-1.2f, 0);
  Frames(1);
  BB_Bomb* b = bomb->GetComponent<BB_Bomb>();
  ASSERT_FALSE(b->IsAlive());
  Touch(bomb);
  Lift();
  EXPECT_FALSE(b->IsExploding()) << "a touch exploded a spawning bomb";
  EXPECT_EQ(view->GetState(), GameState::InGame);

  const int before = Coins();
  world.Instantiate(*view->bombShockwaveTemplate, FieldToWorld(0, 0) - Vector3(0, 0.5f, 0), IdentityQuat());
  ASSERT_TRUE(FramesUntil([&] { return b->IsExploding(); }, 40)) << "the shockwave missed the spawning bomb";
  EXPECT_TRUE(!blob || blob->isDestroyed());
  EXPECT_EQ(Coins() - before, 2);
  EXPECT_EQ(view->blobsDestroyed, 0);
  EXPECT_EQ(view->GetState(), GameState::InGame) << "only a touched bomb ends the level";
  // The shockwave and the exploded bomb clear themselves away.
  EXPECT_TRUE(FramesUntil([&] { return world.FindObjectsOfType<BB_BombShockwave>().empty() && Live(BB_Bomb::kTag).empty(); }, 120));
}

TEST_F(BubbleburstPlayTest, NewBlobsTakeColourZeroUntilColoursAreBoughtThenDrawUniformlyAmongTheUnlocked) {
  StartQuietPlay();
  const BB_Blob& original = *view->BlobTemplate();
  auto draw = [&](int n) {
    std::map<int, int> counts;
    for (int i = 0; i < n; ++i) {
      GameObject* g = PutBlob(0, 0);
      const BB_Blob* blob = g->GetComponent<BB_Blob>();
      ++counts[blob->selectedColorId];
      EXPECT_EQ(blob->selectedColor, original.colors.at(static_cast<size_t>(blob->selectedColorId)));
      world.Destroy(g);
    }
    Frames(1);
    return counts;
  };
  EXPECT_EQ(draw(30), (std::map<int, int>{{0, 30}}));

  BB_Blob::SetIsColorUnlocked(3, true);
  BB_Blob::SetIsColorUnlocked(6, true);
  const std::map<int, int> counts = draw(300);
  ASSERT_EQ(counts.size(), 3u);
  for (int id : {0, 3, 6}) {
    EXPECT_GT(counts.at(id), 70) << "colour " << id;
    EXPECT_LT(counts.at(id), 130) << "colour " << id;
  }
  // The body shows the drawn colour.
  GameObject* g = PutBlob(0, 0);
  const BB_Blob* blob = g->GetComponent<BB_Blob>();
  Renderer* body = blob->model->transform().Find(BB_Blob::kBodyPath)->gameObject().GetComponent<Renderer>();
  EXPECT_EQ(body->sharedMaterial()->color(), blob->selectedColor);
}

TEST_F(BubbleburstPlayTest, ALiftedFingersSpotKeepsRepellingUntilTheBlobIsOneAwayOrMeetsATrigger) {
  StartQuietPlay();
  GameObject* g = PutBlob(0, 0);
  BB_Blob* blob = g->GetComponent<BB_Blob>();
  MakeLive(g);
  blob->kForce = 1;
  const Vector3 start = g->transform().position();
  const Vector3 spot = start - Vector3(0.6f, 0, 0);
  script->TouchDown(script->NextFrame(), 1, ScreenOf(spot));
  Frames(1);
  Lift();
  const Vector3 remembered = blob->closestFingerPosition;
  EXPECT_NEAR(remembered.x, spot.x, 0.05f);
  EXPECT_NEAR(remembered.z, spot.z, 0.05f);
  ASSERT_LT(blob->closestFingerDistance, 1);
  // No finger is down any more, yet the blob flees the spot, away from it (towards +x).
  ASSERT_TRUE(FramesUntil([&] { return blob->closestFingerDistance >= 1; }, 120));
  EXPECT_GT(g->transform().position().x, start.x + 0.2f);
  EXPECT_EQ(blob->closestFingerPosition, remembered) << "the spot is kept, only no longer near";

  // Meeting a trigger forgets the spot.
  GameObject* trigger = world.CreateObject("Trigger");
  trigger->transform().SetPosition(g->transform().position());
  trigger->AddComponent<SphereCollider>()->isTrigger = true;
  ASSERT_TRUE(FramesUntil([&] { return blob->closestFingerPosition == Vector3(0); }, 10));
  EXPECT_EQ(blob->closestFingerDistance, std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace tf::bbtest

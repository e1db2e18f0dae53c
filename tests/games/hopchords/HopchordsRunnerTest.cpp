// The runners in the real "Main" scene, headless: the halves of the screen, jumps and the one
// jump per take-off, notes and impacts on landing, the gravity kept across dressings, and the
// survivor's push after the round.
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "games/hopchords/HC_LandingImpact.h"
#include "tests/games/hopchords/HopchordsTestSupport.h"

#include <cmath>

namespace tf::hctest {
namespace {

class HopchordsRunnerTest : public HopchordsSceneTest {
 protected:
  void SetUp() override {
    HopchordsSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ringsBefore = world.FindObjectsOfType<HC_LandingImpact>(true).size();
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    ASSERT_NO_FATAL_FAILURE(Land());
  }
  static float Vy(HC_Character& r) { return r.rigidbody->velocity().y; }
  // A landing on `platform` reported to the runner as a collision's start.
  static void Report(HC_Character& runner, HC_Platform& platform) {
    Collision c;
    c.gameObject = &platform.gameObject();
    c.collider = platform.gameObject().GetComponent<BoxCollider>();
    runner.OnCollisionEnter(c);
  }
  // Rings made since the test began (the template itself is one).
  size_t Impacts() { return world.FindObjectsOfType<HC_LandingImpact>(true).size() - ringsBefore; }
  size_t ringsBefore = 0;
};

TEST_F(HopchordsRunnerTest, ATouchOnTheMiddleLineMovesNeitherRunnerAndEachHalfJumpsItsOwn) {
  EXPECT_EQ(Screen::width(), 960);
  EXPECT_EQ(Screen::height(), 540);
  Touch(1, Vector2(480, 270), 20);
  Frames(3);
  EXPECT_LT(std::fabs(Vy(Top())), 1) << "the middle line belongs to neither half";
  EXPECT_LT(std::fabs(Vy(Bottom())), 1);
  Frames(20);

  Touch(2, BottomHalf(), 20);
  Frames(3);
  EXPECT_GT(Vy(Bottom()), 5) << "the bottom runner jumps up, toward +y";
  EXPECT_LT(std::fabs(Vy(Top())), 1);
  Frames(60);
  Touch(3, TopHalf(), 20);
  Frames(3);
  EXPECT_LT(Vy(Top()), -5) << "the top runner jumps up its own side, toward -y";
}

TEST_F(HopchordsRunnerTest, NoSecondJumpInTheAirButANewFingerOnTheGroundJumpsWhileAnotherIsHeld) {
  const int f = script->NextFrame();
  script->TouchDown(f, 1, BottomHalf());  // held to the end
  Frames(12);
  ASSERT_FALSE(Bottom().isTouchingGround);
  const float rising = Vy(Bottom());
  script->TouchDown(script->NextFrame(), 2, BottomHalf() + Vector2(100, 0));
  Frames(2);
  EXPECT_LT(Vy(Bottom()), rising) << "a touch in the air must not jump again";
  script->TouchUp(script->NextFrame(), 2, BottomHalf() + Vector2(100, 0));
  // The release of the second finger drops the runner; it lands while the first is still held.
  ASSERT_TRUE(FramesUntil([&] { return Bottom().isTouchingGround; }, 180));
  Frames(3);
  script->TouchDown(script->NextFrame(), 3, BottomHalf() - Vector2(100, 0));
  Frames(2);
  EXPECT_GT(Vy(Bottom()), 5) << "a finger going down on the ground jumps, another one held or not";
}

TEST_F(HopchordsRunnerTest, TheStartPlatformPlaysNoNoteAndLaterPlatformsPlayTheirRowsNote) {
  // Both stand on their start platforms: no note and no ring came with it.
  EXPECT_FALSE(Bottom().audioSource->isPlaying());
  EXPECT_FALSE(Top().audioSource->isPlaying());
  EXPECT_EQ(Impacts(), 0u);
  std::vector<HC_Platform*> track = Platforms(view->bottomPlatformSpawn);
  ASSERT_GE(track.size(), 2u);
  ASSERT_EQ(track.front()->platformID, 0);
  Report(Bottom(), *track.front());
  EXPECT_EQ(Impacts(), 0u) << "the start platform makes no ring";

  const HC_Character& r = Bottom();
  const std::vector<std::int32_t>& chord = r.environmentChords.at(static_cast<size_t>(r.environmentID)).chords;
  HC_Platform& later = *track[1];
  ASSERT_NE(later.platformID, 0);
  std::set<float> pitches;
  for (int row = 0; row < 5; ++row) {
    later.heightID = row;
    Report(Bottom(), later);
    EXPECT_FLOAT_EQ(Bottom().audioSource->pitch(), r.pitchMultipliers.at(static_cast<size_t>(chord.at(static_cast<size_t>(row)))))
        << "row " << row;
    pitches.insert(Bottom().audioSource->pitch());
  }
  EXPECT_EQ(pitches.size(), 5u) << "each height row has its own note in the chord";
  EXPECT_EQ(Impacts(), 5u) << "each landing on a later platform leaves a ring";
}

TEST_F(HopchordsRunnerTest, ARunnerDressedAgainWithTheOtherSideKeepsItsFirstGravity) {
  HC_Character& r = Bottom();
  ASSERT_NE(r.gravity.Get(), nullptr);
  EXPECT_EQ(r.gravity->force, Vector3(0, -18, 0));
  r.Init(controller, 2, 1, view->CharacterTexture(2), "hc_note_2", view->CharacterColor(2), HC_Character::PlaySide::Top);
  EXPECT_EQ(r.playSide, HC_Character::PlaySide::Top);
  EXPECT_EQ(r.gravity->force, Vector3(0, -18, 0)) << "the constant force is never changed";
  EXPECT_EQ(r.gameObject().GetComponents<ConstantForce>().size(), 1u) << "and never added twice";
  EXPECT_EQ(Top().gravity->force, Vector3(0, 18, 0));
}

TEST_F(HopchordsRunnerTest, AfterTheRoundTheSurvivorIsPushedDownItsSideEveryFrame) {
  ASSERT_NO_FATAL_FAILURE(Drown(Top()));
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 30));
  EXPECT_TRUE(Top().IsDrowning());
  for (int i = 0; i < 3; ++i) {
    HC_Character& survivor = Bottom();
    EXPECT_TRUE(survivor.IsTouchEnd()) << "outside InGame the release holds every frame";
    // Lifted clear of the platform, it gets the release push on top of its gravity.
    Vector3 p = survivor.transform().position() + Vector3(0, 6, 0);
    survivor.transform().SetPosition(p);
    survivor.rigidbody->MovePosition(p);
    survivor.rigidbody->SetVelocity(Vector3(0, 0, -15));
    Frames(2);
    EXPECT_LT(Vy(survivor), -20) << "frame " << i << ": gravity alone would give -0.6";
  }
}

}  // namespace
}  // namespace tf::hctest

// The drag through the real input module and the laid pair's own colliders: scripted fingers
// begin on or off a cauldron, stray, lift at either side of the failure threshold, reach the
// end star's area at either side of its threshold; the generated paths read their arc length as
// v and carry the eye along it; and one person with a mouse finishes a pair with a parked
// finger and a left drag.
#include "tests/games/cauldronpair/CauldronpairTestSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/core/Ray.h"

#include <cmath>

namespace tf::cptest {
namespace {

class CauldronpairDragTest : public CauldronpairSceneTest {
 protected:
  // A point on the cauldron's area but behind the path's first point (off the path).
  Vector2 BehindStartOf(CP_Boiler& boiler) {
    const Vector3 start = Part(boiler, "Start").position();
    const Vector3 ahead = PointAt(boiler, 0.03f);
    return ScreenOf(start - Normalized(ahead - start) * 0.25f);
  }
  // Lets the eyes' late pass put the dummies back where the drags are.
  void Settle() { Frames(1); }
};

TEST_F(CauldronpairDragTest, ATouchBeginningOffTheCauldronDragsNothingAndASecondFingerIsIgnored) {
  StartMatch();
  script->TouchDown(script->NextFrame(), 1, ScreenOf(PointAt(Red(), 0.3f)));
  Frames(2);
  EXPECT_EQ(Red().fingerID, -1) << "a touch on the path, not on the cauldron";
  script->TouchUp(script->NextFrame(), 1, ScreenOf(PointAt(Red(), 0.3f)));
  Frames(1);

  script->TouchDown(script->NextFrame(), 2, StartOf(Red()));
  Frames(1);
  const std::int32_t first = Red().fingerID;
  ASSERT_NE(first, -1);
  script->TouchDown(script->NextFrame(), 3, StartOf(Red()));
  Frames(1);
  EXPECT_EQ(Red().fingerID, first) << "the second finger on the same cauldron is ignored";
  EXPECT_EQ(Blue().fingerID, -1);
}

TEST_F(CauldronpairDragTest, LiftingAtEitherSideOfATenthAndReachingTheEndAreaAtEitherSideOfThreeQuarters) {
  StartMatch();
  struct Case {
    const char* what;
    float progress;
    bool pastEnd;  // the finger moves into the end star's area (off the path) before lifting
    float progressBeforeLift;
    int failures;
  };
  const Case cases[] = {
      {"lifted at 0.09", 0.09f, false, 0.09f, 0},
      {"lifted at 0.10", 0.10f, false, 0.10f, 1},
      {"end area at 0.74", 0.74f, true, 0.74f, 1},
      {"end area at 0.75", 0.75f, true, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CP_Boiler& red = Red();
    const int before = red.numFailures;
    script->TouchDown(script->NextFrame(), 7, BehindStartOf(red));
    Frames(1);
    ASSERT_NE(red.fingerID, -1);
    red.progressNormalized = c.progress;
    const Vector2 at = c.pastEnd ? PastEndOf(red) : BehindStartOf(red);
    script->TouchMove(script->NextFrame(), 7, at);
    Frames(1);
    EXPECT_FLOAT_EQ(red.progressNormalized, c.progressBeforeLift);
    EXPECT_EQ(red.IsFinished(), c.progressBeforeLift >= 1);
    script->TouchUp(script->NextFrame(), 7, at);
    Frames(1);
    EXPECT_EQ(red.fingerID, -1);
    EXPECT_FLOAT_EQ(red.progressNormalized, 0);
    EXPECT_EQ(red.numFailures - before, c.failures);
  }
}

TEST_F(CauldronpairDragTest, AFingerLeavingStartPathAndEndLosesTheDragAtOnce) {
  StartMatch();
  DragAlong(Red(), 4, 0.4f);
  ASSERT_NE(Red().fingerID, -1);
  ASSERT_GT(Red().progressNormalized, 0.3f);
  // Well to the side of the path, then straight back onto it.
  const Vector3 onPath = PointAt(Red(), 0.45f);
  script->TouchMove(script->NextFrame(), 4, ScreenOf(onPath + Vector3(1.6f, 0, 0)));
  Frames(1);
  EXPECT_EQ(Red().fingerID, -1);
  EXPECT_EQ(Red().numFailures, 1);
  EXPECT_TRUE(view->isStarLost);
  script->TouchMove(script->NextFrame(), 4, ScreenOf(onPath));
  Frames(1);
  EXPECT_EQ(Red().fingerID, -1) << "coming back does not take the drag again";
  EXPECT_FLOAT_EQ(Red().progressNormalized, 0);
}

TEST_F(CauldronpairDragTest, LiftingAFinishedFingerBeforeTheOtherPathEndsIsAFailure) {
  StartMatch();
  const float scoreBefore = view->score;
  DragAlong(Red(), 1, 0.999f);
  script->TouchMove(script->NextFrame(), 1, PastEndOf(Red()));
  Frames(1);
  ASSERT_TRUE(Red().IsFinished());
  DragAlong(Blue(), 2, 0.5f);
  script->TouchUp(script->NextFrame(), 1, PastEndOf(Red()));
  Frames(1);
  EXPECT_FALSE(Red().IsFinished());
  EXPECT_EQ(Red().numFailures, 1);
  EXPECT_TRUE(view->isStarLost);
  EXPECT_EQ(view->starsEarned, 1);
  EXPECT_FLOAT_EQ(view->score, scoreBefore) << "no pair was completed";
}

TEST_F(CauldronpairDragTest, BothFingersAtTheEndsInOneFrameCompleteThePair) {
  StartMatch();
  GameObject* first = view->path.Get();
  CompletePair();
  EXPECT_NE(view->path.Get(), first) << "the next pair is laid";
  EXPECT_EQ(view->starsEarned, 2);
  EXPECT_GT(view->score, 0);
}

// Every generated path: at arc-length fraction f along the eye's course the path's mesh reads
// v = f, and the eye clip sampled at normalised time f stands over that very point.
TEST_F(CauldronpairDragTest, EveryPathReadsItsArcLengthAndItsEyeClipFollowsIt) {
  StartMatch();
  for (size_t t = 0; t < view->tiers.size(); ++t)
    for (size_t p = 0; p < view->tiers[t].paths.size(); ++p) {
      view->DestroyPaths();
      view->InitializePaths(*view->tiers[t].paths[p]);
      for (CP_Boiler* boiler : {&Red(), &Blue()}) {
        SCOPED_TRACE(testing::Message() << "tier " << t << " pair " << p << " " << boiler->prefix);
        ASSERT_NE(boiler->pathCollider.Get(), nullptr);
        // The course of the eye, sampled finely, and its length.
        constexpr int kSamples = 2000;
        std::vector<Vector3> course;
        std::vector<float> arc{0};
        for (int i = 0; i <= kSamples; ++i) {
          course.push_back(PointAt(*boiler, static_cast<float>(i) / kSamples));
          if (i > 0) arc.push_back(arc.back() + Magnitude(course[i] - course[i - 1]));
        }
        for (float f : {0.05f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 0.95f}) {
          const float target = f * arc.back();
          size_t i = 1;
          while (i < arc.size() - 1 && arc[i] < target) ++i;
          const float w = (target - arc[i - 1]) / std::max(1e-6f, arc[i] - arc[i - 1]);
          const Vector3 at = course[i - 1] + (course[i] - course[i - 1]) * w;
          RaycastHit hit;
          ASSERT_TRUE(boiler->pathCollider->Raycast(Ray(at + Vector3(0, 5, 0), Vector3(0, -1, 0)), hit, 20)) << f;
          EXPECT_NEAR(hit.textureCoord.y, f, 0.005f) << "v at fraction " << f;
          const Vector3 eye = PointAt(*boiler, f);
          EXPECT_NEAR(eye.x, at.x, 0.02f) << f;
          EXPECT_NEAR(eye.z, at.z, 0.02f) << f;
        }
      }
    }
}

// One person with a mouse: drag the red eye to its end with the left button, hold Shift and let
// go (the finger stays down there), then drag the blue eye to its end.
TEST_F(CauldronpairDragTest, AMousePlayerFinishesAPairWithAParkedFingerAndALeftDrag) {
  StartMatch();
  GameObject* first = view->path.Get();
  auto drag = [&](CP_Boiler& boiler) {
    script->MouseDown(script->NextFrame(), 0, StartOf(boiler));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      script->Pointer(script->NextFrame(), ScreenOf(PointAt(boiler, 0.999f * i / 10)));
      Frames(1);
    }
    script->Pointer(script->NextFrame(), PastEndOf(boiler));
    Frames(1);
  };
  drag(Red());
  ASSERT_TRUE(Red().IsFinished());
  script->KeyDown(script->NextFrame(), KeyCode::LeftShift);
  script->MouseUp(script->NextFrame(), 0, PastEndOf(Red()));
  Frames(2);
  script->KeyUp(script->NextFrame(), KeyCode::LeftShift);
  Frames(1);
  EXPECT_TRUE(Red().IsFinished()) << "the parked finger holds the red eye at its end";
  EXPECT_EQ(view->path.Get(), first);
  drag(Blue());
  EXPECT_NE(view->path.Get(), first) << "both ends reached: the pair is complete";
  EXPECT_EQ(view->starsEarned, 2);
}

}  // namespace
}  // namespace tf::cptest

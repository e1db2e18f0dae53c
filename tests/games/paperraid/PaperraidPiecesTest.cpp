// Paperraid's pieces: the pure rules (intercept course, rewards, sound draws, steering) as
// tables, then the buildings, bombs, cannons, rockets, coin drops and the plane over the real
// "Main", and the collision rules and shaders of the scene data.
#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "games/paperraid/PR_Baloon.h"
#include "games/paperraid/PR_Bomb.h"
#include "games/paperraid/PR_Building.h"
#include "games/paperraid/PR_Cannon.h"
#include "games/paperraid/PR_CannonBullet.h"
#include "games/paperraid/PR_CoinDrop.h"
#include "games/paperraid/PR_PieceRules.h"
#include "games/paperraid/PR_PyroBuilding.h"
#include "tests/games/paperraid/PaperraidTestSupport.h"

#include <deque>
#include <set>

namespace tf::prtest {
namespace {

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }

// --- pure rules

TEST(PaperraidRules, InterceptCourse) {
  struct Case {
    Vector3 p, v, q;
    float s;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 0, 100}, {0, 0, 50}, {0, 0, 0}, 100, {0, 0, 100}},  // S = 0.5: meets at z 150 after 1.5 s
      {{0, 0, 100}, {0, 0, 50}, {0, 0, 0}, 10, {0, 0, 0}},     // too slow to catch up
      {{0, 0, 100}, {0, 0, -50}, {0, 0, 0}, 10, {0, 0, 10}},   // coming head-on
      {{0, 0, 0}, {0, 0, 50}, {0, 0, 0}, 100, {0, 0, 0}},      // already there
  };
  for (const Case& c : cases) {
    const Vector3 r = PR_Rules::CalculateInterceptCourse(c.p, c.v, c.q, c.s);
    EXPECT_TRUE(Near(r, c.expected)) << c.s << ": (" << r.x << ", " << r.y << ", " << r.z << ")";
  }
  // A course found is flown at the interceptor's speed and meets the target.
  const Vector3 p(10, 50, 120), v(0, 0, 50), q(-20, 5, 300);
  const Vector3 course = PR_Rules::CalculateInterceptCourse(p, v, q, 100);
  ASSERT_GT(glm::length(course), 0);
  EXPECT_NEAR(glm::length(course), 100, 1e-2);
  // Time to impact from the z rows: q.z + c.z t = p.z + v.z t.
  const float hit = (p.z - q.z) / (course.z - v.z);
  EXPECT_TRUE(Near(q + course * hit, p + v * hit, 0.05f));
}

TEST(PaperraidRules, RewardRoundsHalvesToEven) {
  struct Case {
    int coins;
    float factor;
    int paid;
  };
  for (const Case& c : {Case{1, 2, 2}, Case{3, 2, 6}, Case{1, 2.5f, 2}, Case{3, 2.5f, 8}, Case{5, 2.5f, 12}, Case{0, 2.5f, 0}})
    EXPECT_EQ(PR_Rules::Reward(c.coins, c.factor), c.paid) << c.coins << " x " << c.factor;
}

TEST(PaperraidRules, ExplosionSoundRepeatsOnlyWhenBothDrawsHitTheLast) {
  struct Case {
    std::vector<int> draws;
    int last, played;
  };
  const Case cases[] = {{{1, 1}, 1, 1}, {{1, 0}, 1, 0}, {{0}, 1, 0}, {{1}, 0, 1}};
  for (const Case& c : cases) {
    std::deque<int> left(c.draws.begin(), c.draws.end());
    int used = 0;
    const int played = PR_Rules::PickExplosionSound(2, c.last, [&](int n) {
      EXPECT_EQ(n, 2);
      ++used;
      const int d = left.front();
      left.pop_front();
      return d;
    });
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(used, static_cast<int>(c.draws.size()));
  }
  // Seeded: over many pairs of explosions a repeat needs two draws of the last index.
  Random::InitState(77);
  int last = 1, repeats = 0;
  for (int i = 0; i < 4000; ++i) {
    const int played = PR_Rules::PickExplosionSound(2, last);
    repeats += played == last;
    last = played;
  }
  EXPECT_NEAR(repeats / 4000.0, 0.25, 0.03);
}

TEST(PaperraidRules, SteeringTargetsAndLimits) {
  EXPECT_FLOAT_EQ(PR_Rules::SteerRollTarget(0.2f), 12.5f);
  EXPECT_FLOAT_EQ(PR_Rules::SteerXTarget(0.2f), 37.5f);
  EXPECT_FLOAT_EQ(PR_Rules::SteerXTarget(0.4f), 75);
  PR_Rules::Steer s;
  for (int i = 0; i < 600; ++i) s = PR_Rules::SteerStep(s.roll, s.x, 0.2f, 1 / 60.0f);
  EXPECT_NEAR(s.roll, 12.5f, 1e-3);
  EXPECT_NEAR(s.x, 37.5f, 1e-3);
  for (int i = 0; i < 600; ++i) s = PR_Rules::SteerStep(s.roll, s.x, 0.4f, 1 / 60.0f);
  EXPECT_FLOAT_EQ(s.x, 40);
  // The roll takes the short way round: from 170 towards -170 it goes up through 180.
  const PR_Rules::Steer wrap = PR_Rules::SteerStep(170, 0, -2.72f, 0.1f);  // target -170
  EXPECT_GT(wrap.roll, 170);
}

// --- over the scene

class PaperraidPiecesTest : public PaperraidSceneTest {
 protected:
  PR_Building* BuildingAt(const std::string& name, const Vector3& at) {
    GameObject* g = Spawn(name, at);
    return g ? g->GetComponent<PR_Building>() : nullptr;
  }
  void InGame(bool on) {
    GameBaseView* v = View();
    ASSERT_NE(v, nullptr);
    v->EnterStateWithoutCounter(on ? GameBaseView::State::InGame : GameBaseView::State::None);
  }
};

TEST_F(PaperraidPiecesTest, SceneLoadsWithKnownShadersAndNoPaperraidWarnings) {
  for (const LogLine& l : Log::Lines()) {
    if (l.level < LogLevel::Warning) continue;
    EXPECT_EQ(l.text.find("shader"), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find("aperraid"), std::string::npos) << l.text;
  }
  int renderers = 0;
  for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
    for (const auto& m : r->sharedMaterials) {
      ASSERT_NE(m, nullptr) << r->gameObject().transform().Path();
      EXPECT_TRUE(m->shaderKnown()) << r->gameObject().transform().Path();
    }
    ++renderers;
  }
  EXPECT_GT(renderers, 100);
}

}  // namespace
}  // namespace tf::prtest

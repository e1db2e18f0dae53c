// Paperraid's pieces: the pure rules (intercept course, rewards, sound draws, steering) as
// tables, then the buildings, bombs, cannons, rockets, coin drops and the plane over the real
// "Main", and the collision rules and shaders of the scene data.
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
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
#include "games/paperraid/PR_PlayerCollider.h"
#include "games/paperraid/PR_CoinDrop.h"
#include "games/paperraid/PR_PieceRules.h"
#include "games/paperraid/PR_PyroBuilding.h"
#include "games/paperraid/PR_PyroFactory.h"
#include "games/paperraid/PR_PyroWorkshop.h"
#include "tests/games/paperraid/PaperraidTestSupport.h"

#include <deque>
#include <set>

namespace tf::prtest {
namespace {

// Checks Paperraid's rules and pieces from the inside out. The pure rules run on tables of numbers
// without a scene; the later fixtures spawn pieces far apart along z in the loaded scene, call
// their handlers directly or let frames pass, and read the result back. Times are counted in
// frames at 60 a second, so 120 frames are 2 s. State that depends on the game view, such as the
// repair count-down, needs InGame, which switches the view while carrying the plane's flight state
// across. The plane's fixture also wakes and resets the plane before each test.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }

// --- pure rules

TEST(PaperraidRules, InterceptCourse) {
  // The target is at p with velocity v, the interceptor at q with speed s, and expected is the
  // velocity to fly; a zero vector means there is no course. In the first row 100t = 100 + 50t
  // gives t = 2, so they meet at z 200.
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
  // A zero vector would mean that no course was found, and the time worked out below would then
  // say nothing.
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
  // The factor 2.5 gives the halves: 2.5 goes down to 2, 7.5 up to 8 and 12.5 down to 12, each
  // time to the even neighbour. Plain rounding up would pay 3 and 13 for the first and last of
  // these.
  for (const Case& c : {Case{1, 2, 2}, Case{3, 2, 6}, Case{1, 2.5f, 2}, Case{3, 2.5f, 8}, Case{5, 2.5f, 12}, Case{0, 2.5f, 0}})
    EXPECT_EQ(PR_Rules::Reward(c.coins, c.factor), c.paid) << c.coins << " x " << c.factor;
}

TEST(PaperraidRules, ExplosionSoundRepeatsOnlyWhenBothDrawsHitTheLast) {
  struct Case {
    std::vector<int> draws;
    int last, played;
  };
  // Each row lists the draws, the last index and the index to be played. A first draw that differs
  // from the last is taken at once; one that equals it is drawn again, and the second draw stands
  // even if it is the same.
  const Case cases[] = {{{1, 1}, 1, 1}, {{1, 0}, 1, 0}, {{0}, 1, 0}, {{1}, 0, 1}};
  for (const Case& c : cases) {
    std::deque<int> left(c.draws.begin(), c.draws.end());
    int used = 0;
    // Hands out the scripted draws in order, so a row must list as many as the rule takes;
    // counting them shows that no second draw is made without need.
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
  // Two draws out of two sounds must both hit the last one, so 0.5 x 0.5 = 0.25. Over 4000 rounds
  // the standard deviation is about 0.007, which leaves the tolerance at more than four of them.
  EXPECT_NEAR(repeats / 4000.0, 0.25, 0.03);
}

TEST(PaperraidRules, SteeringTargetsAndLimits) {
  EXPECT_FLOAT_EQ(PR_Rules::SteerRollTarget(0.2f), 12.5f);
  EXPECT_FLOAT_EQ(PR_Rules::SteerXTarget(0.2f), 37.5f);
  EXPECT_FLOAT_EQ(PR_Rules::SteerXTarget(0.4f), 75);
  PR_Rules::Steer s;
  // Ten seconds of steps, each fed with the roll and x of the one before, which is long enough to
  // settle on the targets.
  for (int i = 0; i < 600; ++i) s = PR_Rules::SteerStep(s.roll, s.x, 0.2f, 1 / 60.0f);
  EXPECT_NEAR(s.roll, 12.5f, 1e-3);
  EXPECT_NEAR(s.x, 37.5f, 1e-3);
  for (int i = 0; i < 600; ++i) s = PR_Rules::SteerStep(s.roll, s.x, 0.4f, 1 / 60.0f);
  // The target for this tilt is 75, but the step holds x at the limit of 40: the limit belongs to
  // SteerStep, not to SteerXTarget.
  EXPECT_FLOAT_EQ(s.x, 40);
  // The roll takes the short way round: from 170 towards -170 it goes up through 180.
  const PR_Rules::Steer wrap = PR_Rules::SteerStep(170, 0, -2.72f, 0.1f);  // target -170
  EXPECT_GT(wrap.roll, 170);
}

// --- over the scene

class PaperraidPiecesTest : public PaperraidSceneTest {
 protected:
  // Null when nothing was spawned or the spawned root carries no PR_Building, so callers can tell
  // either case by the pointer.
  PR_Building* BuildingAt(const std::string& name, const Vector3& at) {
    GameObject* g = Spawn(name, at);
    return g ? g->GetComponent<PR_Building>() : nullptr;
  }
  // Puts the view in or out of play without starting a round: the real view resets its plane
  // on entering InGame, so the plane's flight state is carried across the switch.
  void InGame(bool on) {
    GameBaseView* v = View();
    ASSERT_NE(v, nullptr);
    PR_Player* p = Plane();
    if (!p) {
      v->EnterStateWithoutCounter(on ? GameBaseView::State::InGame : GameBaseView::State::None);
      return;
    }
    // The copy has to be taken before the switch, since entering InGame resets the live plane.
    // Only the fields written back below survive; whatever else the reset touches keeps its fresh
    // value.
    const PR_Player kept = *p;
    const Vector3 at = p->transform().position();
    const bool colliderOn = p->collider && p->collider->activeSelf();
    const bool enabled = p->IsEnabled();
    v->EnterStateWithoutCounter(on ? GameBaseView::State::InGame : GameBaseView::State::None);
    p->gameObject().SetActive(true);
    p->health = kept.health;
    p->leftTimeToRepair = kept.leftTimeToRepair;
    p->leftTimeToHeal = kept.leftTimeToHeal;
    p->score = kept.score;
    p->flightDistance = kept.flightDistance;
    p->transform().SetPosition(at);
    if (p->collider) p->collider->SetActive(colliderOn);
    if (enabled) p->Enable();
    // A plane that is down shows no target marker, so the marker is hidden again after the reset.
    if (p->health <= 0 && p->target) p->target->SetActive(false);
    if (Animation* a = p->health <= 0 ? p->PlaneAnimation() : nullptr) {
      a->Play("destroy");
      // Where the kept plane has an animation, the crash clip is put at its end, so that a plane
      // already down does not spend the clip's length crashing again after each switch.
      if (AnimationState* d = a->GetState("destroy")) d->time = kept.PlaneAnimation() ? d->length() : 0;
    }
  }
};

TEST_F(PaperraidPiecesTest, SceneLoadsWithKnownShadersAndNoPaperraidWarnings) {
  for (const LogLine& l : Log::Lines()) {
    if (l.level < LogLevel::Warning) continue;
    EXPECT_EQ(l.text.find("shader"), std::string::npos) << l.text;
    // Leaving out the first letter matches both "Paperraid" and "paperraid".
    EXPECT_EQ(l.text.find("aperraid"), std::string::npos) << l.text;
  }
  int renderers = 0;
  // The true takes in inactive objects too, so templates and hidden pieces under the root have
  // their materials checked as well.
  for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
    for (const auto& m : r->sharedMaterials) {
      ASSERT_NE(m, nullptr) << r->gameObject().transform().Path();
      EXPECT_TRUE(m->shaderKnown()) << r->gameObject().transform().Path();
    }
    ++renderers;
  }
  // Without a lower bound the loop would also pass on a root that holds no renderers.
  EXPECT_GT(renderers, 100);
}

}  // namespace
}  // namespace tf::prtest

namespace tf::prtest {
namespace {

class PaperraidScenePiecesTest : public PaperraidPiecesTest {};

TEST_F(PaperraidScenePiecesTest, BlastReachesByGroundDistanceOnly) {
  struct Case {
    Vector3 at;
    bool destroyed;
  };
  // The radius is 18 and the edge itself is outside. On the diagonal 12.7 gives a distance of
  // 17.96 and 12.8 gives 18.10. The rows with a height of 50 and 30 would be out of reach if y
  // counted.
  const Case cases[] = {{{17.9f, 0, 0}, true}, {{18, 0, 0}, false}, {{0, 50, 17.9f}, true},
                        {{12.7f, 30, 12.7f}, true}, {{12.8f, 0, 12.8f}, false}};
  std::vector<PR_Building*> buildings;
  const Vector3 centre(0, 0, 5000);
  for (const Case& c : cases) buildings.push_back(BuildingAt("House1", centre + c.at));
  Frames(1);
  PR_Bomb::Blast(centre, 18, nullptr);
  for (size_t i = 0; i < buildings.size(); ++i) {
    ASSERT_NE(buildings[i], nullptr);
    EXPECT_EQ(buildings[i]->IsDestroyed(), cases[i].destroyed) << "building " << i;
  }
}

TEST_F(PaperraidScenePiecesTest, ABuildingPaysAndScoresOnce) {
  PR_Player* plane = Plane();
  ASSERT_NE(plane, nullptr);
  Frames(1);
  PR_Building* b = BuildingAt("Tower1", Vector3(0, 0, 3000));
  Frames(1);
  const int coins = controller->coinsCollected;
  const int reward = b->RewardNow();
  EXPECT_EQ(reward, PR_Rules::Reward(b->coins, MainController::GetAdjustedCoins(1)));
  PR_Bomb::Blast(b->transform().position(), 18, nullptr);
  EXPECT_EQ(controller->coinsCollected, coins + reward);
  // Exact equality holds because the plane has neither flown nor scored before this: the
  // building's score is all there is.
  EXPECT_FLOAT_EQ(plane->score, static_cast<float>(b->score));
  // A second blast at once, and one after the destroy clip has run out, pay nothing.
  PR_Bomb::Blast(b->transform().position(), 18, nullptr);
  Frames(90);
  // The end of the destroy clip must not bring the building back to its idle clip.
  EXPECT_FALSE(b->MeshAnimation()->IsPlaying("idle"));
  PR_Bomb::Blast(b->transform().position(), 18, nullptr);
  // The direct call is tried as well as the blast, so the guard against paying twice has to hold
  // on either way in.
  b->Destroy();
  EXPECT_EQ(controller->coinsCollected, coins + reward);
  EXPECT_FLOAT_EQ(plane->score, static_cast<float>(b->score));
}

TEST_F(PaperraidScenePiecesTest, CoinDropShowsOneOrTwoDigitsAndGoes) {
  struct Case {
    int reward;
    bool single;
  };
  for (const Case& c : {Case{12, false}, Case{7, true}}) {
    GameObject* drop = Spawn("CoinDrop", Vector3(0, 0, 4000));
    PR_CoinDrop* coin = drop->GetComponent<PR_CoinDrop>();
    coin->Init(c.reward);
    GameObject* model = coin->coinModel.Get();
    ASSERT_NE(model, nullptr);
    auto shown = [&](const char* path) {
      // A node missing from the model counts as not shown. Since each digit node must be shown in
      // one of the two rows, a missing one still fails there.
      Transform* t = model->transform().Find(path);
      return t && t->gameObject().activeSelf();
    };
    EXPECT_EQ(shown("Coin/DigitSingle"), c.single) << c.reward;
    EXPECT_EQ(shown("Coin/Digit1"), !c.single) << c.reward;
    EXPECT_EQ(shown("Coin/Digit2"), !c.single) << c.reward;
    // The Ref turns null once the object is destroyed, which makes it usable for watching the end.
    // The drop must last 60 frames, 1 s, and be gone by 80, about 1.33 s.
    const Ref<GameObject> alive = drop;
    Frames(60);
    EXPECT_NE(alive.Get(), nullptr) << "gone before its clip ended";
    Frames(20);
    EXPECT_EQ(alive.Get(), nullptr) << "still there after its clip";
  }
}

TEST_F(PaperraidScenePiecesTest, PyroBuildingsSetEachOtherOff) {
  Frames(1);
  PR_Building* first = BuildingAt("Factory", Vector3(0, 0, 6000));
  PR_Building* second = BuildingAt("Workshop", Vector3(0, 0, 6012));
  ASSERT_NE(dynamic_cast<PR_PyroBuilding*>(first), nullptr);
  ASSERT_EQ(dynamic_cast<PR_PyroBuilding*>(first)->rockets, 3);
  Frames(1);
  // Their chimneys smoke.
  EXPECT_EQ(first->GetComponent<PR_PyroFactory>()->smokes.size(), 2u);
  EXPECT_NE(second->GetComponent<PR_PyroWorkshop>()->smoke.Get(), nullptr);
  first->Destroy();
  // Read before any frame runs: Destroy launches all three rockets itself.
  EXPECT_EQ(world.FindObjectsOfType<PR_PyroRocket>().size(), 3u);
  ASSERT_TRUE(FramesUntil([&] { return second->IsDestroyed(); }, 300)) << "the rockets never reached the workshop";
  // The workshop sets its own rockets off in turn, from where it stands.
  int fromWorkshop = 0;
  for (PR_PyroRocket* r : world.FindObjectsOfType<PR_PyroRocket>())
    fromWorkshop += Near(r->transform().position(), second->transform().position());
  // The workshop's rockets are told apart by position alone, within a thousandth of a unit, so no
  // frame may run between its destruction and this count; the factory's rockets started 12 units
  // away.
  EXPECT_EQ(fromWorkshop, dynamic_cast<PR_PyroBuilding*>(second)->rockets);
}

TEST_F(PaperraidScenePiecesTest, FirstFourRocketsFlyFourPaths) {
  std::set<GameObject*> flights;
  for (int i = 0; i < 4; ++i) {
    GameObject* r = Spawn("Rocket", Vector3(0, 0, 7000 + 50.0f * i));
    flights.insert(r->GetComponent<PR_PyroRocket>()->flightTemplate.Get());
  }
  // Null would count as one of the four paths in the set, hence the separate check below.
  EXPECT_EQ(flights.size(), 4u);
  EXPECT_EQ(flights.count(nullptr), 0u);
}

TEST_F(PaperraidScenePiecesTest, CannonShootsOnceWithinRangeInGameOnly) {
  PR_Player* plane = Plane();
  ASSERT_NE(plane, nullptr);
  Frames(1);
  GameObject* g = Spawn("Cannon", Vector3(0, 0, 260));
  PR_Cannon* cannon = g->GetComponent<PR_Cannon>();
  ASSERT_NE(cannon, nullptr);
  ASSERT_NE(cannon->smokeDummy.Get(), nullptr) << "the cannon model has no Smoke node";
  // The cannon stands at z 260, so z 59 is 201 away and z 60 exactly 200, the last distance in
  // range. Height is left out: with the 50 units up, the accepted shot would be 206 away.
  EXPECT_FALSE(cannon->TryShoot(Vector3(0, 50, 59), true)) << "201 away";
  EXPECT_FALSE(cannon->TryShoot(Vector3(0, 50, 100), false)) << "outside InGame";
  // Comes after the two refusals on purpose: a refused attempt must not use up the cannon's only
  // shot.
  EXPECT_TRUE(cannon->TryShoot(Vector3(0, 50, 60), true));
  ASSERT_NE(cannon->shootSound.Get(), nullptr);
  EXPECT_TRUE(cannon->shootSound->isPlaying()) << "the shot is heard";
  EXPECT_FALSE(cannon->TryShoot(Vector3(0, 50, 200), true)) << "a second shot";
  ASSERT_NE(cannon->lastBullet.Get(), nullptr);
  Rigidbody* body = cannon->lastBullet->GetComponent<Rigidbody>();
  Frames(1);
  EXPECT_NEAR(glm::length(body->velocity()), PR_Cannon::kBulletSpeed, 1.0f);

  GameObject* other = Spawn("Cannon", Vector3(30, 0, 400));
  PR_Cannon* destroyed = other->GetComponent<PR_Cannon>();
  Frames(1);
  destroyed->Destroy();
  // Only 10 units away along z and in play, so nothing but the destruction can refuse this shot.
  EXPECT_FALSE(destroyed->TryShoot(Vector3(0, 50, 390), true)) << "a destroyed cannon";
}

TEST_F(PaperraidScenePiecesTest, BallGoesAfterFiveSecondsOrOnTheGroundNotOnABuilding) {
  GameObject* ball = Spawn("CannonBall", Vector3(0, 100, 8000));
  const Ref<GameObject> alive = ball;
  // 290 frames are 4.83 s and the 15 after them bring it to 5.08 s, so the two checks stand close
  // on either side of the five seconds.
  Frames(290);
  EXPECT_NE(alive.Get(), nullptr);
  Frames(15);
  EXPECT_EQ(alive.Get(), nullptr) << "still there after 5 s";

  GameObject* house = Spawn("House1", Vector3(0, 0, 8100));
  GameObject* ground = Spawn("GroundDefault", Vector3(0, 0, 8200));
  GameObject* second = Spawn("CannonBall", Vector3(0, 3, 8100));
  PR_CannonBullet* b = second->GetComponent<PR_CannonBullet>();
  // OnTouch answers whether the touch ends the ball, so false means it flies on.
  EXPECT_FALSE(b->OnTouch(*house)) << "a building does not stop a ball";
  const Ref<GameObject> falling = second;
  second->transform().SetPosition(Vector3(0, 3, 8300));
  // From a height of 3 at 30 units a second the ground is about 0.1 s away. The 60 frames allowed
  // stay far below the ball's five seconds of life, so its age cannot be what ends it.
  second->GetComponent<Rigidbody>()->AddForce(Vector3(0, -30, 0), ForceMode::VelocityChange);
  ASSERT_TRUE(FramesUntil([&] { return falling.Get() == nullptr; }, 60)) << "the ground did not stop the ball";
  (void)ground;
}

TEST_F(PaperraidScenePiecesTest, BalloonDrawnAtSpeedZeroStaysPut) {
  GameObject* g = Spawn("Balloon", Vector3(0, 20, 9000));
  PR_Baloon* balloon = g->GetComponent<PR_Baloon>();
  EXPECT_GE(balloon->speed, 0);
  EXPECT_LE(balloon->speed, PR_Baloon::kMaxSpeed);
  // The speed is drawn anew for each balloon, so the still one is set by hand rather than waited
  // for.
  balloon->speed = 0;
  Frames(60);
  EXPECT_TRUE(Near(g->transform().position(), Vector3(0, 20, 9000)));
  balloon->speed = 3;
  Frames(60);
  // Speed is units a second upwards: 3 for 60 frames lifts it from 20 to 23.
  EXPECT_NEAR(g->transform().position().y, 23, 0.1);
}

}  // namespace
}  // namespace tf::prtest

namespace tf::prtest {
namespace {

class PaperraidPlaneTest : public PaperraidPiecesTest {
 protected:
  void SetUp() override {
    PaperraidPiecesTest::SetUp();
    // The base set-up may have skipped or failed, and then there is no scene to take a plane from;
    // a return inside it does not stop this method.
    if (IsSkipped() || HasFatalFailure()) return;
    plane = Plane();
    ASSERT_NE(plane, nullptr);
    Frames(1);
    // The game view hides the plane with the game at launch; these tests fly it on its own.
    plane->gameObject().SetActive(true);
    plane->Reset();
    plane->Enable();
  }
  // The tilt is scripted for the coming frame and that frame is run, so it is in force when this
  // returns. It stays until the next call.
  void Tilt(float x) {
    script->Tilt(script->NextFrame(), Vector3(x, 0, -1));
    Frames(1);
  }
  float Roll() const {
    float z = ToEuler(plane->transform().rotation()).z;
    // Euler angles come back from 0 to 360; the upper half is turned negative so that a left roll
    // of 347.5 reads as -12.5.
    return z > 180 ? z - 360 : z;
  }
  PR_CannonBullet* Ball(float damage) {
    // Placed 500 ahead, where the plane at 50 a second cannot arrive within the ball's five
    // seconds. The tests hand the ball to a handler themselves, so no contact adds a second hit.
    GameObject* g = Spawn("CannonBall", plane->transform().position() + Vector3(0, 0, 500));
    PR_CannonBullet* b = g->GetComponent<PR_CannonBullet>();
    b->damage = damage;
    return b;
  }
  PR_Player* plane = nullptr;
};

TEST_F(PaperraidPlaneTest, TiltSteersRollAndSideways) {
  struct Case {
    float tilt, roll, x;
  };
  // The rows run on from one another without a reset, so the last one swings from 40 across to
  // -37.5; 480 frames, 8 s, give it time to settle. The 40 in the second row is the sideways
  // limit, not the target of 75.
  for (const Case& c : {Case{0.2f, 12.5f, 37.5f}, Case{0.4f, 25, 40}, Case{-0.2f, -12.5f, -37.5f}}) {
    Tilt(c.tilt);
    Frames(480);
    EXPECT_NEAR(Roll(), c.roll, 0.05) << c.tilt;
    EXPECT_NEAR(plane->transform().position().x, c.x, 0.05) << c.tilt;
  }
  // The collider stays level whatever the roll.
  const Quaternion level = plane->collider->transform().rotation();
  // A quaternion and its negative are the same rotation, so the absolute value of the product with
  // the identity is what must be 1.
  EXPECT_NEAR(std::abs(glm::dot(level, Quaternion(1, 0, 0, 0))), 1, 1e-3);
}

TEST_F(PaperraidPlaneTest, FlyingScoresAQuarterPerUnit) {
  const float z0 = plane->transform().position().z;
  Frames(120);  // 2 s at 50
  const float flown = plane->transform().position().z - z0;
  EXPECT_NEAR(flown, 100, 1);
  EXPECT_NEAR(plane->GetScore(), 0.25f * flown, 1e-2);
  // Only part of the flight's score goes into this field: 100 units flown give 25 in GetScore, of
  // which 10 are here.
  EXPECT_NEAR(plane->score, 0.1f * flown, 1e-2);
}

TEST_F(PaperraidPlaneTest, HitsDownsRepairsAndCrashes) {
  InGame(true);
  // A ball of 150 takes 100; health never goes below what the clamp allows.
  plane->OnColliderHit(Ball(150)->gameObject());
  EXPECT_FLOAT_EQ(plane->health, 0);
  EXPECT_FALSE(plane->IsAlive());
  EXPECT_FLOAT_EQ(plane->leftTimeToRepair, 3);
  EXPECT_FALSE(plane->collider->activeSelf());
  // Outside InGame the count-down holds.
  InGame(false);
  Frames(60);
  EXPECT_FLOAT_EQ(plane->leftTimeToRepair, 3);
  InGame(true);
  Frames(60);
  EXPECT_NEAR(plane->leftTimeToRepair, 2, 0.05);
  // After the crash clip ran out the plane and its score stop.
  Frames(40);
  const float z = plane->transform().position().z, score = plane->GetScore();
  Frames(10);
  EXPECT_FLOAT_EQ(plane->transform().position().z, z);
  EXPECT_FLOAT_EQ(plane->GetScore(), score);
  // A repair: full health, 3 s of healing in which hits are ignored, and it flies on.
  plane->OnRepair();
  EXPECT_FLOAT_EQ(plane->health, 100);
  Frames(2);
  plane->OnColliderHit(Ball(50)->gameObject());
  EXPECT_FLOAT_EQ(plane->health, 100) << "a hit while healing";
  Frames(60);  // the crash clip fades out over half a second
  EXPECT_GT(plane->transform().position().z, z);
  // Together with the 62 frames before, this makes 202 since the repair, 3.37 s, just past the 3 s
  // of healing.
  Frames(140);
  EXPECT_TRUE(plane->collider->activeSelf()) << "the collider is back after healing";
  plane->OnColliderHit(Ball(50)->gameObject());
  EXPECT_FLOAT_EQ(plane->health, 50);
  // Down and not repaired: the round ends.
  plane->OnColliderHit(Ball(60)->gameObject());
  // The hit of 60 on a health of 50 brings the plane down. 240 frames are 4 s, which leaves a
  // second beyond the time for a repair.
  ASSERT_TRUE(FramesUntil([&] { return View()->GetState() == GameBaseView::State::EndGame; }, 240));
}

TEST_F(PaperraidPlaneTest, OnlyCannonBallsDoDamage) {
  InGame(true);
  GameObject* stranger = Spawn("Bomb", Vector3(0, 500, 100));
  plane->OnColliderHit(*stranger);
  EXPECT_FLOAT_EQ(plane->health, 100);
  PR_CannonBullet* friendly = Ball(50);
  // The ball keeps its component and its damage and only the tag differs, so it is the tag that
  // decides whether a hit counts.
  friendly->gameObject().SetTag("FriendlyBullet");
  plane->OnColliderHit(friendly->gameObject());
  EXPECT_FLOAT_EQ(plane->health, 100);
}

TEST_F(PaperraidPlaneTest, ADroppedBombLandsOnTheMarkersSpot) {
  Frames(30);
  // Copied before the drop, because the marker itself moves on with the plane while the bomb
  // falls.
  const Vector3 marker = plane->target->transform().position();
  EXPECT_TRUE(Near(marker, plane->transform().position() + PR_Player::TargetOffset()));
  GameObject* bomb = plane->DropBomb();
  ASSERT_NE(bomb, nullptr);
  Vector3 landed;
  const Ref<GameObject> alive = bomb;
  ASSERT_TRUE(FramesUntil([&] {
    // The bomb is gone once it has landed, so its position is noted at each check while it lives.
    // What remains is the last one before the impact, which is why z is allowed more slack below.
    if (alive.Get()) landed = alive->transform().position();
    return alive.Get() == nullptr;
  }, 400));
  EXPECT_NEAR(landed.z, marker.z, 2.0f) << "the bomb landed " << landed.z - marker.z << " from the marker";
  EXPECT_NEAR(landed.x, marker.x, 0.5f);
}

TEST_F(PaperraidPlaneTest, ACannonsBallHitsAPlaneFlyingStraight) {
  InGame(true);
  // 260 ahead is outside the cannon's range of 200, so the plane flies into it after about 60
  // units, 1.2 s, and the shot is aimed at a plane already on a steady course.
  Spawn("Cannon", plane->transform().position() + Vector3(0, -50, 260));
  ASSERT_TRUE(FramesUntil([&] { return plane->health < 100; }, 400)) << "the ball missed";
}

// The ball goes the moment it touches, and a contact reaches a side only while both are alive:
// whichever side hears of it first, the plane takes the hit, once.
TEST_F(PaperraidPlaneTest, ABallTouchingThePlaneHurtsItOnceWhicheverSideHearsFirst) {
  InGame(true);
  PR_CannonBullet* first = Ball(30);
  const Ref<GameObject> firstBall = &first->gameObject();
  EXPECT_TRUE(first->OnTouch(*plane->collider.Get()));  // the ball's handler first
  EXPECT_FLOAT_EQ(plane->health, 70);
  // A spent ball still answers that it is finished, but takes no more health: the object lives on
  // until the frame ends and may be touched again.
  EXPECT_TRUE(first->OnTouch(*plane->collider.Get())) << "a spent ball";
  EXPECT_FLOAT_EQ(plane->health, 70);
  Frames(1);
  EXPECT_EQ(firstBall.Get(), nullptr);
  PR_CannonBullet* second = Ball(30);
  plane->collider->GetComponent<PR_PlayerCollider>()->HitBy(second->gameObject());  // the plane's first
  EXPECT_FLOAT_EQ(plane->health, 40);
  // Gives the ball's own side a frame in which it could report the same contact; the health must
  // still be 40 after it.
  Frames(1);
  EXPECT_FLOAT_EQ(plane->health, 40);
}

TEST_F(PaperraidPlaneTest, CollisionRulesLetOnlyBallsReachThePlane) {
  const int paperraid = world.NameToLayer("Paperraid");
  const int buildings = world.NameToLayer("Buildings");
  Collider* planeCollider = plane->collider->GetComponent<Collider>();
  ASSERT_NE(planeCollider, nullptr);
  EXPECT_EQ(plane->collider->layer(), paperraid);
  // The bomb has a body and nothing to touch with.
  GameObject* bomb = Spawn("Bomb", Vector3(0, 500, 0));
  EXPECT_NE(bomb->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(bomb->GetComponentsInChildren<Collider>(true).empty());
  // Buildings sit on their own layer, which Paperraid's layer ignores.
  for (const BuildingGroup& g : generator->groupsData)
    for (const BuildingGroup::BuildingData& b : g.buildingData) {
      // Entries without a PR_Building are left out of the layer and tag rule.
      if (!b.templateObject->GetComponent<PR_Building>()) continue;
      EXPECT_EQ(b.templateObject->layer(), buildings) << b.name;
      EXPECT_EQ(b.templateObject->tag(), "Buildings") << b.name;
    }
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(paperraid, buildings));
  // The ball collides on the plane's layer, so it reaches the collider and the ground.
  GameObject* ball = Templ("CannonBall");
  EXPECT_EQ(ball->layer(), paperraid);
  EXPECT_EQ(ball->tag(), "PR_CannonBullet");
  // Ball and plane share one layer, so that layer has to collide with itself or no hit would ever
  // be reported.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(paperraid, paperraid));
}

}  // namespace
}  // namespace tf::prtest

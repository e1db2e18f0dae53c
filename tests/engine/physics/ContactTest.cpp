/*
 * Steps small worlds through the physics module and checks which enter, stay and exit callbacks
 * reach which object, how often and with what contact data. Recorders on the objects write each
 * callback as text, such as "ball.triggerEnter(zone)", into one event log and keep the Collision
 * values they were given. A test sets up a scene, steps it, then counts, folds or compares the
 * log. That log outlives a World, so tests that build a World per case and read the log clear it
 * first. Where it is cleared relative to a change decides which callbacks the later checks can
 * see.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace tf::test {
namespace {

using Strings = std::vector<std::string>;

// Searching backwards from position 0 can match only at the very start. Used for folded stay
// entries, where what follows the '*' varies from run to run.
bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

class ContactTest : public PhysicsTest {};

// The zone has no Rigidbody and the ball does; both must still hear the whole sequence.
TEST_F(ContactTest, TriggerReportsEnterThenStayEachStepThenExitOnBothSides) {
  GameObject* zone = Object("zone");
  Box(zone, Vector3(2), true);
  Record(zone, "zone");
  GameObject* ball = Object("ball", Vector3(-3, 0, 0));
  Body(ball, 1, false)->SetVelocity({5, 0, 0});
  Sphere(ball, 0.25f);
  Record(ball, "ball");

  // The ball touches the zone at x -1.25, after about 18 steps, and leaves it at x 1.25, after
  // about 43, so 80 steps leave ample room for the exit.
  Steps(80);  // 1.6 s: crosses the 2 m zone in about 0.5 s

  for (std::string id : {"ball", "zone"}) {
    std::string other = id == "ball" ? "zone" : "ball";
    // Folding joins repeated callbacks into one entry, so exactly three entries prove that the
    // stays were not broken up by a second enter or an early exit.
    Strings f = Folded(id);
    ASSERT_EQ(f.size(), 3u) << id;
    EXPECT_EQ(f[0], id + ".triggerEnter(" + other + ")");
    EXPECT_TRUE(StartsWith(f[1], id + ".triggerStay(" + other + ")*")) << f[1];
    EXPECT_EQ(f[2], id + ".triggerExit(" + other + ")");
  }
  // Overlap lasts (2 + 0.5) m / 5 m/s = 0.5 s = 25 steps: one enter and about 24 stays.
  int stays = CountEvents("ball.triggerStay(zone)");
  // The band allows for the steps in which the overlap is first and last seen.
  EXPECT_GE(stays, 22);
  EXPECT_LE(stays, 26);
}

TEST_F(ContactTest, FallingBallReportsImpactVelocityContactsAndThenRests) {
  Floor();
  Record(world.Find("floor"), "floor");
  GameObject* ball = Object("ball", Vector3(0, 5.5f, 0));
  Body(ball);
  Sphere(ball, 0.5f);
  ContactRecorder* rec = Record(ball, "ball");

  // The 5 m fall takes about 1 s, or 50 steps; the rest of the run shows the ball lying still
  // without a new enter.
  Steps(150);

  Strings f = Folded("ball");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], "ball.collisionEnter(floor)");
  EXPECT_TRUE(StartsWith(f[1], "ball.collisionStay(floor)*"));
  ASSERT_FALSE(rec->collisions.empty());
  // Collisions are kept in order of arrival, so the first one belongs to the enter.
  const Collision& hit = rec->collisions.front();
  // Fell 5 m: about sqrt(2 g h) = 9.9 m/s; the other side (the floor) moves up relative to it.
  float expected = std::sqrt(2 * 9.81f * 5.0f);
  EXPECT_NEAR(hit.relativeVelocity.y, expected, 0.05f * expected);
  // The floor has a collider but no Rigidbody.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.tag(), "Untagged");
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

  // The floor hears the same pair, seen from its side.
  auto* floorRec = world.Find("floor")->GetComponent<ContactRecorder>();
  ASSERT_FALSE(floorRec->collisions.empty());
  // Relative velocity is the other side's minus the receiver's own, so both it and the normal
  // change sign here.
  EXPECT_NEAR(floorRec->collisions.front().relativeVelocity.y, -expected, 0.05f * expected);
  EXPECT_NEAR(floorRec->collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(floorRec->collisions.front().rigidbody, ball->GetComponent<Rigidbody>());

  Events().clear();
  ball->transform().SetPosition({0, 3, 0});  // teleport away
  Steps(1);
  // The exact comparison also proves that no stay is sent in the step of the exit.
  EXPECT_EQ(Folded("ball"), (Strings{"ball.collisionExit(floor)"}));
}

TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
  Floor();
  GameObject* body = Object("body", Vector3(0, 2, 0));
  Body(body);
  Record(body, "body");
  // The foot has a collider but no Rigidbody, so it acts as a part of the parent's body. One touch
  // must then be reported twice: to the object with the collider and to the object with the body.
  GameObject* foot = Object("foot", Vector3(0, 2, 0), &body->transform());
  Box(foot, Vector3(1, 0.5f, 1));
  Record(foot, "foot");
  Steps(60);
  EXPECT_EQ(CountEvents("foot.collisionEnter(floor)"), 1);
  EXPECT_EQ(CountEvents("body.collisionEnter(floor)"), 1);
  // The child collider moved its body: resting with the box's bottom on the floor.
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.03f);
}

TEST_F(ContactTest, TriggerEnabledAroundASleepingBodyReportsEnterOnTheNextStep) {
  Floor();
  GameObject* ball = Object("ball", Vector3(0, 0.5f, 0));
  Rigidbody* rb = Body(ball);
  Sphere(ball);
  Record(ball, "ball");
  Steps(200);  // 4 s at rest: asleep
  // The test means something only if the ball is asleep: an awake body would be checked for new
  // overlaps anyway.
  ASSERT_TRUE(rb->IsSleeping());

  GameObject* zone = Object("zone", Vector3(0, 0.5f, 0));
  // Deactivated before its collider is added, so the zone first takes part when SetActive(true) is
  // called, with the ball already inside it.
  zone->SetActive(false);
  Box(zone, Vector3(3), true);
  Record(zone, "zone");
  zone->SetActive(true);
  Events().clear();
  Steps(1);
  EXPECT_EQ(CountEvents("ball.triggerEnter(zone)"), 1);
  EXPECT_EQ(CountEvents("zone.triggerEnter(ball)"), 1);
  Steps(1);
  EXPECT_EQ(CountEvents("zone.triggerStay(ball)"), 1);
}

// Each case removes the ball in another way while it overlaps the zone. The ball has a recorder as
// well, so the exact comparisons prove that it hears nothing about its own removal.
TEST_F(ContactTest, DisablingOrDestroyingAColliderSendsExitToTheOtherSideOnly) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject*)> remove;
    int framesUntilExit;  // destroy acts at the end of the frame
  };
  std::vector<Case> cases = {
      {"disable collider", [](World&, GameObject* g) { g->GetComponent<SphereCollider>()->SetEnabled(false); }, 0},
      {"deactivate object", [](World&, GameObject* g) { g->SetActive(false); }, 0},
      {"destroy object", [](World& w, GameObject* g) { w.Destroy(g); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.AddModule<PhysicsWorld>();
    Events().clear();
    GameObject* zone = w.CreateObject("zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<ContactRecorder>()->id = "zone";
    GameObject* ball = w.CreateObject("ball");
    ball->AddComponent<Rigidbody>()->useGravity = false;
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    ball->AddComponent<ContactRecorder>()->id = "ball";
    w.StepFrames(2, kDt);
    ASSERT_EQ(CountEvents("zone.triggerEnter(ball)"), 1);
    Events().clear();
    c.remove(w, ball);
    // Destroy must send nothing until the frame has run.
    if (c.framesUntilExit) {
      EXPECT_TRUE(Events().empty());
    }
    // With 0 no frame runs, so for disabling and deactivating the exit has to come from within the
    // call itself.
    w.StepFrames(c.framesUntilExit, kDt);
    EXPECT_EQ(Events(), (Strings{"zone.triggerExit(ball)"}));
    // Further frames must not send the exit again.
    w.StepFrames(3, kDt);
    EXPECT_EQ(Events(), (Strings{"zone.triggerExit(ball)"}));
  }
}

TEST_F(ContactTest, ObjectDestroyedOrDeactivatedInsideACallbackGetsNoFurtherCallbacks) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroy" : "deactivate");
    World w;
    w.AddModule<PhysicsWorld>();
    Events().clear();
    // The ball registers first, so it hears each pair before the zones do.
    GameObject* ball = w.CreateObject("ball");
    ball->AddComponent<Rigidbody>()->useGravity = false;
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rec = ball->AddComponent<ContactRecorder>();
    rec->id = "ball";
    // The hook runs inside the recorder's callback, after the event is logged, so the ball goes
    // away while the callbacks of that step are still being sent.
    rec->then = [&w, ball, destroy](const std::string&, Collider&) {
      if (destroy)
        w.Destroy(ball);
      else
        ball->SetActive(false);
    };
    for (const char* name : {"z1", "z2"}) {
      GameObject* z = w.CreateObject(name);
      z->AddComponent<BoxCollider>()->isTrigger = true;
      z->AddComponent<ContactRecorder>()->id = name;
    }
    w.StepFrames(4, kDt);
    // The ball overlaps both zones, yet one event is all that may appear: no enter for the second
    // zone, none for the zones themselves, and no exit. Which zone comes first is left open, so
    // the check below stops at the bracket.
    ASSERT_EQ(Events().size(), 1u) << Events().back();
    EXPECT_TRUE(StartsWith(Events()[0], "ball.triggerEnter("));
  }
}

TEST_F(ContactTest, ACallbackThatThrowsIsLoggedAndTheOtherSideStillHears) {
  GameObject* zone = Object("zone");
  Box(zone, Vector3(2), true);
  Record(zone, "zone");
  GameObject* ball = Object("ball");
  Body(ball, 1, false);
  Sphere(ball, 0.2f);
  // The recorder logs the event before it runs the hook, so the ball's enter is counted although
  // its callback throws.
  Record(ball, "ball")->then = [](const std::string&, Collider&) { throw std::runtime_error("boom"); };
  Steps(1);
  EXPECT_EQ(CountEvents("ball.triggerEnter(zone)"), 1);
  EXPECT_EQ(CountEvents("zone.triggerEnter(ball)"), 1);
  // The log line names the callback, the component type, the object and the exception's text.
  EXPECT_TRUE(Log::Contains(LogLevel::Exception, "OnTriggerEnter of ContactRecorder on ball: boom"));
}

TEST_F(ContactTest, AModuleAddedAfterTheComponentsTakesThemIn) {
  World w;
  GameObject* floor = w.CreateObject("floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
  GameObject* ball = w.CreateObject("ball");
  ball->transform().SetPosition({0, 2, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<SphereCollider>();
  // Added last on purpose: the module has to find the colliders and the Rigidbody that already
  // exist.
  auto* m = w.AddModule<PhysicsWorld>();
  w.StepFrames(100, kDt);
  // The floor counts as a collider but not as a body.
  EXPECT_EQ(m->BodyCount(), 1);
  EXPECT_EQ(m->ColliderCount(), 2);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, IgnoredPairsAndLayersPassThroughEachOther) {
  struct Case {
    const char* name;
    // Runs once both colliders exist and before the first step, so the pair has never touched when
    // the rule is set.
    std::function<void(PhysicsTest&, Collider* ball, Collider* floor)> setup;
    bool passesThrough;
  };
  std::vector<Case> cases = {
      {"default", [](PhysicsTest&, Collider*, Collider*) {}, false},
      {"pair ignored", [](PhysicsTest&, Collider* b, Collider* f) { Physics::IgnoreCollision(b, f); }, true},
      {"pair ignored then restored",
       [](PhysicsTest&, Collider* b, Collider* f) {
         Physics::IgnoreCollision(b, f);
         Physics::IgnoreCollision(b, f, false);
       },
       false},
      {"layers ignored",
       [](PhysicsTest&, Collider* b, Collider* f) {
         b->gameObject().SetLayer(8);
         f->gameObject().SetLayer(9);
         Physics::IgnoreLayerCollision(8, 9);
       },
       true},
      {"other layers ignored",
       [](PhysicsTest&, Collider* b, Collider* f) {
         b->gameObject().SetLayer(8);
         f->gameObject().SetLayer(9);
         // Ignoring layer 8 against itself must leave 8 against 9 colliding.
         Physics::IgnoreLayerCollision(8, 8);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps the rules apart: the last case expects layers 8 and 9 to collide
    // although the case before it ignored them.
    World w;
    auto* m = w.AddModule<PhysicsWorld>();
    Events().clear();
    GameObject* floor = w.CreateObject("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* fc = floor->AddComponent<BoxCollider>();
    fc->size = {10, 1, 10};
    GameObject* ball = w.CreateObject("ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<Rigidbody>();
    auto* bc = ball->AddComponent<SphereCollider>();
    ball->AddComponent<ContactRecorder>()->id = "ball";
    c.setup(*this, bc, fc);
    w.StepFrames(60, kDt);
    // In 60 steps, or 1.2 s, a free ball falls about 7 m to y -5, while a stopped one rests at
    // 0.5, so -1 separates the two clearly.
    EXPECT_EQ(ball->transform().position().y < -1.0f, c.passesThrough) << ball->transform().position().y;
    EXPECT_EQ(CountEvents("ball.collisionEnter(floor)"), c.passesThrough ? 0 : 1);
    // The query reports the pair's own setting only: it is false for ignored layers and after
    // restoring. The case is picked by its name, so renaming it means changing this line.
    EXPECT_EQ(m->GetIgnoreCollision(*bc, *fc), std::string(c.name) == "pair ignored");
  }
}

TEST_F(ContactTest, IgnoringATouchingPairEndsItWithExit) {
  GameObject* zone = Object("zone");
  auto* zc = Box(zone, Vector3(2), true);
  GameObject* ball = Object("ball");
  Body(ball, 1, false);
  auto* bc = Sphere(ball, 0.2f);
  Record(ball, "ball");
  Steps(2);
  Physics::IgnoreCollision(bc, zc);
  // Cleared after the call, so the exit has to come from the steps that follow, unlike the exit of
  // a disabled collider. The zone has no recorder, which leaves the ball's exit as the only event.
  Events().clear();
  Steps(3);
  EXPECT_EQ(Events(), (Strings{"ball.triggerExit(zone)"}));
}

TEST_F(ContactTest, TwoKinematicTriggersReportEachOther) {
  GameObject* a = Object("a", Vector3(-3, 0, 0));
  Body(a)->isKinematic = true;
  Sphere(a, 0.5f, true);
  Record(a, "a");
  GameObject* b = Object("b", Vector3(3, 0, 0));
  Body(b)->isKinematic = true;
  Sphere(b, 0.5f, true);
  Steps(2);
  EXPECT_TRUE(Events().empty());
  // Brings the centres to 0.5 apart, less than the two radii together. Before this they were 6
  // apart and the log had to stay empty.
  b->transform().SetPosition({-2.5f, 0, 0});
  Steps(2);
  EXPECT_EQ(CountEvents("a.triggerEnter(b)"), 1);
}

TEST_F(ContactTest, KinematicMovePositionPushesADynamicBodyInsteadOfPassingThrough) {
  Floor();
  GameObject* crate = Object("crate", Vector3(0, 0.5f, 0));
  Body(crate, 1);
  Box(crate);
  GameObject* pusher = Object("pusher", Vector3(-3, 0.5f, 0));
  Rigidbody* kin = Body(pusher);
  kin->isKinematic = true;
  Box(pusher);
  Record(crate, "crate");
  Steps(10);
  for (int i = 1; i <= 100; ++i) {
    // Each step needs its own target, 0.04 m further on. Counting from 1 makes the last target -3
    // + 4 = 1, the position checked below.
    kin->MovePosition({-3 + 0.04f * i, 0.5f, 0});  // 2 m/s for 2 s
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
  // Both boxes are 1 wide, so a crate pushed by a box at x 1 has its centre near 2; one that was
  // passed through would have stayed near 0.
  EXPECT_GT(crate->transform().position().x, 1.8f);  // pushed ahead, not passed through
  EXPECT_GE(CountEvents("crate.collisionEnter(pusher)"), 1);
  // The kinematic body moves by position, so the contact sees its speed.
  const Collision* first = nullptr;
  // The crate also records its contacts with the floor, so the first one with the pusher has to be
  // searched for.
  for (const Collision& c : crate->GetComponent<ContactRecorder>()->collisions)
    if (c.gameObject == pusher && !first) first = &c;
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->relativeVelocity.x, 2.0f, 0.3f);
  EXPECT_EQ(first->rigidbody, kin);
}

TEST_F(ContactTest, BouncyMaterialsBounceAndDefaultOnesDoNot) {
  auto bouncy = std::make_shared<PhysicMaterial>();
  bouncy->bounciness = 1;
  // The floor keeps its default material; Maximum takes the larger of the two values, so the
  // ball's 1 wins.
  bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
  float peak[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    World w;
    w.AddModule<PhysicsWorld>();
    GameObject* floor = w.CreateObject("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
    GameObject* ball = w.CreateObject("ball");
    ball->transform().SetPosition({0, 3, 0});
    ball->AddComponent<Rigidbody>();
    auto* sc = ball->AddComponent<SphereCollider>();
    if (i == 1) sc->material = bouncy;
    // The 2.5 m fall takes about 36 steps. Peaks are taken only after these 60, so the starting
    // height of 3 is not mistaken for a bounce.
    w.StepFrames(60, kDt);  // falls and lands
    for (int s = 0; s < 60; ++s) {
      w.StepFrames(1, kDt);
      peak[i] = std::max(peak[i], ball->transform().position().y);
    }
  }
  // A ball at rest has its centre at 0.5; the bouncy one should come back near 3, and 1.5 leaves
  // room for losses.
  EXPECT_LT(peak[0], 0.6f);
  EXPECT_GT(peak[1], 1.5f);
}

TEST_F(ContactTest, GrowingSphereKeepsItsContactAndLiftsWhatRestsOnIt) {
  Floor();
  GameObject* ball = Object("ball", Vector3(0, 0.5f, 0));
  Body(ball);
  auto* sc = Sphere(ball, 0.5f);
  Record(ball, "ball");
  Steps(20);
  for (int i = 0; i < 50; ++i) {
    // Resizes the collider while it is touching; the contact must survive, not end and begin anew.
    sc->radius += 0.01f;
    Steps(1);
  }
  // The radius has grown from 0.5 to 1.0 in 50 steps of 0.01, and the centre of a resting ball is
  // one radius above the floor.
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
  // The log is not cleared in this test, so the one enter is that of the first landing.
  EXPECT_EQ(CountEvents("ball.collisionEnter(floor)"), 1);
  EXPECT_EQ(CountEvents("ball.collisionExit(floor)"), 0);
}

}  // namespace
}  // namespace tf::test

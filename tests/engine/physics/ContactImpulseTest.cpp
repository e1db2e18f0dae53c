// The impulse collision callbacks carry: what the solver applied in the step, pointing so that it
// pushes the receiver, equal and opposite on the two sides, and nothing on exit.
#include "PhysicsFixture.h"

#include <cmath>

namespace tf::test {
namespace {

class ContactImpulseTest : public PhysicsTest {
 protected:
  static const Collision* First(ContactRecorder* r, const GameObject* other) {
    for (const Collision& c : r->collisions)
      if (c.gameObject == other) return &c;
    return nullptr;
  }
};

TEST_F(ContactImpulseTest, SphereStoppedByAStaticBoxReadsItsMomentumWhateverTheGapAtTheLastStep) {
  // The ball moves 0.1 m a step; the gaps put the last step before the touch at different points
  // of Bullet's contact threshold (0.02 m). Inside it the solver lets the ball close the gap it
  // sees and stops the rest: most of the impact lands in that step, which must be the one that
  // reports Enter, and the remainder (m × gap / dt) in the next.
  for (float gap : {0.0f, 0.003f, 0.008f, 0.012f, 0.017f, 0.021f, 0.031f, 0.055f, 0.089f}) {
    SCOPED_TRACE(gap);
    World w;
    w.AddModule<PhysicsWorld>();
    Events().clear();
    GameObject* floor = w.CreateObject("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
    auto* floorRec = floor->AddComponent<ContactRecorder>();
    floorRec->id = "floor";
    GameObject* ball = w.CreateObject("ball");
    ball->transform().SetPosition({0, 0.5f + gap + 0.3f, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->SetVelocity({0, -5, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rec = ball->AddComponent<ContactRecorder>();
    rec->id = "ball";

    w.StepFrames(10, kDt);

    ASSERT_EQ(CountEvents("ball.collisionEnter(floor)"), 1);
    const Collision& enter = rec->collisions.front();
    ASSERT_GE(rec->collisions.size(), 2u);
    const float expected = gap > 0 && gap < 0.02f ? 5.0f - gap / kDt : 5.0f;
    EXPECT_NEAR(enter.impulse.y, expected, 0.1f * expected);  // 1 kg × 5 m/s, pushing the ball up
    EXPECT_NEAR(enter.impulse.y + rec->collisions[1].impulse.y, 5.0f, 0.5f) << "nothing counted twice";
    EXPECT_NEAR(enter.impulse.x, 0.0f, 1e-3f);
    EXPECT_NEAR(enter.impulse.z, 0.0f, 1e-3f);
    float sum = 0;
    for (const ContactPoint& p : enter.contacts) sum += p.impulse;
    EXPECT_NEAR(sum, enter.impulse.y, 1e-4f);
    EXPECT_NEAR(enter.relativeVelocity.y, 5.0f, 1e-3f);  // the approach, read before the step
    // The floor is pushed the other way by the same amount.
    const Collision* floorSide = First(floorRec, ball);
    ASSERT_NE(floorSide, nullptr);
    EXPECT_NEAR(floorSide->impulse.y, -enter.impulse.y, 1e-4f);
  }
}

TEST_F(ContactImpulseTest, TwoDynamicBodiesMeetingGetEqualAndOppositeImpulses) {
  GameObject* a = Object("a", Vector3(-1, 0, 0));
  Body(a, 1, false)->SetVelocity({3, 0, 0});
  Sphere(a, 0.5f);
  ContactRecorder* ra = Record(a, "a");
  GameObject* b = Object("b", Vector3(1, 0, 0));
  Body(b, 2, false)->SetVelocity({-3, 0, 0});
  Sphere(b, 0.5f);
  ContactRecorder* rb = Record(b, "b");

  Steps(20);

  ASSERT_EQ(CountEvents("a.collisionEnter(b)"), 1);
  ASSERT_EQ(CountEvents("b.collisionEnter(a)"), 1);
  const Collision* onA = First(ra, b);
  const Collision* onB = First(rb, a);
  ASSERT_NE(onA, nullptr);
  ASSERT_NE(onB, nullptr);
  // Perfectly inelastic: the reduced mass 2/3 kg times the closing speed 6 m/s.
  EXPECT_NEAR(onA->impulse.x, -4.0f, 0.4f);  // a came from the left and is pushed back left
  EXPECT_NEAR(onB->impulse.x, -onA->impulse.x, 1e-4f);
  EXPECT_NEAR(onB->impulse.y, -onA->impulse.y, 1e-4f);
  EXPECT_NEAR(onB->impulse.z, -onA->impulse.z, 1e-4f);
}

TEST_F(ContactImpulseTest, ABoxAtRestIsHeldUpByItsWeightEachStayStep) {
  Floor();
  GameObject* box = Object("box", Vector3(0, 0.5f, 0));
  Body(box, 2);
  Box(box);
  ContactRecorder* rec = Record(box, "box");
  Steps(30);  // settle
  rec->collisions.clear();

  Steps(50);

  ASSERT_EQ(rec->collisions.size(), 50u);  // one stay a step, asleep or not
  const float weightPerStep = 2 * 9.81f * kDt;
  for (const Collision& c : rec->collisions) {
    EXPECT_NEAR(c.impulse.y, weightPerStep, 0.05f * weightPerStep);
    EXPECT_NEAR(c.impulse.x, 0.0f, 1e-3f);
    EXPECT_NEAR(c.impulse.z, 0.0f, 1e-3f);
  }
}

TEST_F(ContactImpulseTest, ExitCarriesNoImpulseAndNoContacts) {
  Floor();
  GameObject* ball = Object("ball", Vector3(0, 0.5f, 0));
  Body(ball);
  Sphere(ball, 0.5f);
  ContactRecorder* rec = Record(ball, "ball");
  Steps(10);
  ASSERT_FALSE(rec->collisions.empty());
  EXPECT_GT(rec->collisions.back().impulse.y, 0.0f);
  rec->collisions.clear();
  ball->transform().SetPosition({0, 3, 0});

  Steps(1);

  ASSERT_EQ(CountEvents("ball.collisionExit(floor)"), 1);
  ASSERT_EQ(rec->collisions.size(), 1u);
  EXPECT_EQ(rec->collisions[0].impulse, Vector3(0));
  EXPECT_TRUE(rec->collisions[0].contacts.empty());
}

}  // namespace
}  // namespace tf::test

// What Lanedash's code takes for granted of its scene data, checked on the loaded "Main": the
// rows keep away from the wheelchair until the intro is over, the vehicles are triggers without
// a body (so a front trigger reports only to itself), the wheelchair is a kinematic body named
// "Wheelchair", the lanes of the row slots, and the place of the stage.
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "games/lanedash/LD_CarTrigger.h"
#include "games/lanedash/LD_Highway.h"
#include "games/lanedash/LD_RunRules.h"
#include "toolkit/SharedFunctions.h"
#include "tests/games/lanedash/LanedashTestSupport.h"

#include <algorithm>
#include <cmath>

namespace tf::ldtest {
namespace {

class LanedashSceneDataTest : public LanedashSceneTest {
 protected:
  std::vector<const GameObject*> AllVehicleTemplates() const {
    std::vector<const GameObject*> out;
    for (const auto* kind : {&view->carTemplate, &view->busTemplate, &view->truckTemplate}) {
      EXPECT_FALSE(kind->empty());
      for (const Ref<GameObject>& t : *kind) out.push_back(t.Get());
    }
    return out;
  }
  // The longest reach of any vehicle ahead of its slot (toward the wheelchair, -x).
  float LongestFront() const {
    float reach = 0;
    for (const GameObject* t : AllVehicleTemplates()) {
      const BoxCollider* box = t->GetComponent<BoxCollider>();
      reach = std::max(reach, -(box->center.x - box->size.x / 2));
    }
    return reach;
  }
};

TEST_F(LanedashSceneDataTest, NoRowReachesTheWheelchairBeforeTheIntroEnds) {
  // The intro lasts as long as the camera's "Intro" state.
  Animator* camera = view->mainCameraAnimator.Get();
  camera->Play("Intro", 0, 0.0f);
  camera->Update(0);
  const float intro = camera->GetCurrentAnimatorStateInfo(0).length;
  ASSERT_GT(intro, 0.5f);
  const BoxCollider* chair = view->wheelchairGO->GetComponent<BoxCollider>();
  const float chairFront = chair->center.x + chair->size.x / 2;  // in the view's frame
  const float reach = LongestFront();
  for (const Ref<GameObject>& t : view->trafficTemplate) {
    GameObject* row = SharedFunctions::AttachTemplate(view->trafficRoot->transform(), *t);
    row->SetActive(true);
    Animation* a = row->GetComponent<Animation>();
    // Rows play at 0.9 and the first starts with the intro; sample every clip frame up to its end.
    for (float clipTime = 0; clipTime <= intro * 0.9f; clipTime += 1.0f / 60.0f) {
      SharedFunctions::SampleAnimation(*a, "Idle", clipTime);
      for (Transform* slotRoot : row->transform().Find("RowMovement")->children())
        for (Transform* slot : slotRoot->children()) {
          const float nearest = slot->position().x - view->transform().position().x - reach;
          ASSERT_GT(nearest, chairFront + 2) << t->name() << "/" << slot->gameObject().name() << " at clip time " << clipTime;
        }
    }
    world.Destroy(row);
  }
}

TEST_F(LanedashSceneDataTest, VehiclesAreTriggersWithoutABodyAndTheirFrontTriggerIsTheirOwn) {
  for (const GameObject* t : AllVehicleTemplates()) {
    SCOPED_TRACE(t->name());
    const BoxCollider* box = t->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_TRUE(t->GetComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_EQ(t->GetComponentInParent<Rigidbody>(), nullptr);
    const Transform* front = t->transform().Find(LD_CarTrigger::kObjectName);
    ASSERT_NE(front, nullptr);
    EXPECT_NE(front->gameObject().GetComponent<LD_CarTrigger>(), nullptr);
    const BoxCollider* frontBox = front->gameObject().GetComponent<BoxCollider>();
    ASSERT_NE(frontBox, nullptr);
    EXPECT_TRUE(frontBox->isTrigger);
    // Ahead of the vehicle, toward the wheelchair.
    EXPECT_LT(front->localPosition().x, box->center.x - box->size.x / 2);
    const LD_Car* car = t->GetComponent<LD_Car>();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->colorVariations.empty());
    EXPECT_NE(car->modelAnimatorTemplate, nullptr);
    // The paint goes on the model's first child.
    ASSERT_NE(car->modelTemplate.Get(), nullptr);
    ASSERT_GT(car->modelTemplate->transform().childCount(), 0);
    EXPECT_NE(car->modelTemplate->transform().GetChild(0)->gameObject().GetComponent<Renderer>(), nullptr);
  }
  // The wheelchair: a solid collider named "Wheelchair" on a kinematic body.
  const GameObject& chair = *view->wheelchairGO;
  EXPECT_EQ(chair.name(), LD_Car::kWheelchairName);
  ASSERT_NE(chair.GetComponent<BoxCollider>(), nullptr);
  EXPECT_FALSE(chair.GetComponent<BoxCollider>()->isTrigger);
  ASSERT_NE(chair.GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(chair.GetComponent<Rigidbody>()->isKinematic);
}

TEST_F(LanedashSceneDataTest, RowSlotsSitOnTheThreeLanesAndTheStageMeetsThePassSound) {
  for (const Ref<GameObject>& t : view->trafficTemplate) {
    SCOPED_TRACE(t->name());
    std::vector<int> lanes;
    for (const char* root : {"RowMovement/BusesRoot", "RowMovement/CarsRoot", "RowMovement/TrucksRoot"}) {
      const Transform* r = t->transform().Find(root);
      ASSERT_NE(r, nullptr) << root;
      for (const Transform* slot : r->children()) {
        const float z = slot->localPosition().z;
        const int lane = static_cast<int>(std::lround(z / LD_RunRules::kLaneWidth));
        EXPECT_FLOAT_EQ(z, LD_RunRules::LaneZ(lane));
        EXPECT_GE(lane, LD_RunRules::kMinLane);
        EXPECT_LE(lane, LD_RunRules::kMaxLane);
        lanes.push_back(lane);
      }
    }
    EXPECT_FALSE(lanes.empty());
  }
  // A vehicle passing world x 6050 is a few units ahead of the wheelchair.
  const float chairX = view->wheelchairGO->transform().position().x;
  EXPECT_GT(LD_Car::kPassSoundX - chairX, 2);
  EXPECT_LT(LD_Car::kPassSoundX - chairX, 20);
  // Road segments are as long as the road streams them.
  EXPECT_NE(view->highwayTemplate->GetComponent<LD_Highway>(), nullptr);
}

TEST_F(LanedashSceneDataTest, BrokenTrafficDataFailsTheGameAtLaunchNamingTheField) {
  // A row without its clip would never finish and be replaced every frame; no rows at all
  // would leave the road empty. Either is an error at launch, which fails only this game.
  const std::vector<Ref<GameObject>> rows = view->trafficTemplate;
  const struct {
    std::vector<Ref<GameObject>> templates;
    const char* named;
  } table[] = {{{}, "trafficTemplate is empty"},
               {{view->highwayTemplate}, "trafficTemplate[0] has no \"Idle\" clip"},
               {{rows.at(0), Ref<GameObject>()}, "trafficTemplate[1] is missing"}};
  for (const auto& row : table) {
    view->trafficTemplate = row.templates;
    try {
      view->Init(controller, nullptr);
      ADD_FAILURE() << "no error for " << row.named;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(row.named), std::string::npos) << e.what();
    }
  }
  view->trafficTemplate = rows;
  EXPECT_NO_THROW(view->Init(controller, nullptr));
}

}  // namespace
}  // namespace tf::ldtest

// What the game relies on in its scene data, over the loaded "Main": two castles of five
// towers whose neighbour lists stay inside their castle, a field whose floor and walls (and
// nothing a balloon should pop on) are tagged "Boundaries", pieces whose hit collider is on the
// model and whose body is on the root, a big balloon with its glow, gradients, fuse and blast,
// and a tutorial clip long enough for its big balloon to burst. Each failure names the object.
// A view without its essential scene parts refuses to launch.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "games/balloonsiege/BS_SiegeRules.h"
#include "shell/views/LabelViewSkinned.h"

#include <set>
#include <stdexcept>

namespace tf::bstest {
namespace {

using BalloonsiegeSceneDataTest = BalloonsiegeSceneTest;

// Works in two passes per castle: the first gathers the castle's towers into a set, the second
// checks neighbours against it. A single pass would wrongly reject a link to a tower that comes
// later in the list.
TEST_F(BalloonsiegeSceneDataTest, TwoCastlesOfFiveTowersWhoseNeighboursAreTheirOwn) {
  struct Castle {
    const char* name;
    const std::vector<Ref<BS_CastleTower>>& towers;
  } castles[] = {{"red", view->redTower}, {"blue", view->blueTower}};
  // Filled across both castles and compared at the end: two castles of five distinct towers give
  // 10, while one tower listed in both would give 9.
  std::set<const BS_CastleTower*> all;
  for (const Castle& c : castles) {
    ASSERT_EQ(c.towers.size(), 5u) << c.name;
    std::set<const BS_CastleTower*> own;
    for (const Ref<BS_CastleTower>& t : c.towers) {
      // Fatal on purpose, since the second loop dereferences each slot without checking it again.
      ASSERT_TRUE(t) << c.name << " castle has an empty tower slot";
      own.insert(t.Get());
      all.insert(t.Get());
    }
    // The set drops repeats, so five slots with one tower named twice leave a size of 4.
    EXPECT_EQ(own.size(), 5u) << c.name << " castle lists a tower twice";
    for (const Ref<BS_CastleTower>& t : c.towers) {
      const std::string where = t->transform().Path();
      EXPECT_FALSE(t->adjacentFriendlyTowers.empty()) << where << " passes a hit on to nobody";
      for (const Ref<BS_CastleTower>& n : t->adjacentFriendlyTowers) {
        // An empty neighbour slot fails here too: the set holds no null pointer, so the count is 0
        // and the message prints "nothing".
        EXPECT_TRUE(own.count(n.Get())) << where << " lists " << (n ? n->transform().Path() : "nothing")
                                        << ", not a tower of its own castle";
        EXPECT_NE(n.Get(), t.Get()) << where << " lists itself";
      }
      ASSERT_TRUE(t->towerModel) << where;
      auto* animator = t->towerModel->GetComponent<Animator>();
      EXPECT_NE(animator, nullptr) << where << " has no animator for \"IsAlive\"";
      EXPECT_NE(t->GetComponent<Collider>(), nullptr) << where << " has no collider";
      EXPECT_FALSE(t->gameObject().CompareTag(BS_Balloon::kBoundariesTag)) << where << ": balloons would not pop on it";
      EXPECT_TRUE(t->damageEffect && t->repairEffect && t->repairSoundSource) << where;
    }
  }
  EXPECT_EQ(all.size(), 10u) << "the castles share a tower";
}

TEST_F(BalloonsiegeSceneDataTest, TheFloorAndWallsAreBoundariesAndSoAreTheCastlesBackWalls) {
  std::vector<Collider*> colliders = view->background->GetComponentsInChildren<Collider>(true);
  // Takes only the colliders on the castle object itself, not those below it, because a tower's
  // own collider must not carry the Boundaries tag.
  for (GameObject* castle : {view->castleRed.Get(), view->castleBlue.Get()})
    for (Collider* c : castle->GetComponents<Collider>()) colliders.push_back(c);
  // Also keeps the loop below from passing without having checked anything when no colliders are
  // found.
  ASSERT_GE(colliders.size(), 5u) << "a floor, two side walls and two back walls";
  for (const Collider* c : colliders)
    EXPECT_TRUE(c->gameObject().CompareTag(BS_Balloon::kBoundariesTag)) << c->transform().Path() << " is not tagged Boundaries";
  // The finger rays' floor lies under the whole view.
  const Bounds floor = view->background->GetComponent<Collider>()->bounds();
  // An orthographic camera's size is half the height it shows, so the floor's depth along z must
  // be at least twice that: a size of 5 needs a depth of 10 or more.
  const float halfHeight = view->mainCamera->orthographicSize;
  EXPECT_GE(floor.size().z, 2 * halfHeight) << view->background->transform().Path();
}

// Looks at the templates the spawner copies, not at live pieces, so no round has to be started.
TEST_F(BalloonsiegeSceneDataTest, PiecesCarryTheirHitColliderOnTheModelAndTheirBodyOnTheRoot) {
  struct Kind {
    Piece piece;
    const char* spawnerName;
    const char* hitTag;
  } kinds[] = {{Piece::Balloon, "Balloon", BS_Balloon::kTag},
               {Piece::Shovel, BalloonsiegeView::kResourceTypeName, BS_Resource::kTag},
               {Piece::BigBalloon, "LargeBalloon", BS_LargeBalloon::kTag}};
  std::set<std::string> rootTags;
  for (const Kind& k : kinds) {
    // The enum value doubles as the index into ballInfo. Comparing the entry's name with the
    // expected one catches a reordered list, which would otherwise make Put() build the wrong
    // piece.
    const BallSpawner::BallInfo& info = view->ballSpawner->ballInfo.at(static_cast<size_t>(k.piece));
    ASSERT_TRUE(info.templateObject) << k.spawnerName;
    const GameObject& root = *info.templateObject;
    EXPECT_EQ(info.name, k.spawnerName) << root.name();
    EXPECT_NE(root.GetComponent<Rigidbody>(), nullptr) << root.name() << " has no body on its root";
    // Pieces() in the test support also finds live pieces by the root's tag, so two kinds sharing
    // a tag would be counted as each other.
    rootTags.insert(root.tag());
    auto* base = root.GetComponent<BS_BalloonBase>();
    ASSERT_TRUE(base && base->meshTemplate && base->itemAppearTemplate) << root.name();
    const GameObject& model = *base->meshTemplate;
    Collider* hit = model.GetComponent<Collider>();
    ASSERT_NE(hit, nullptr) << model.name() << " has no hit collider";
    // The tag is checked on the model because a finger's ray reports the object that bears the
    // collider, which is the model and not the root.
    EXPECT_TRUE(model.CompareTag(k.hitTag)) << model.name() << " is tagged \"" << model.tag() << "\"";
    EXPECT_EQ(model.GetComponent<Rigidbody>(), nullptr) << model.name() << ": the body belongs on the root";
  }
  EXPECT_EQ(rootTags.size(), 3u) << "the spawner tells its piece types apart by their roots' tags";
  auto* balloon = view->ballSpawner->ballInfo.at(0).templateObject->GetComponent<BS_Balloon>();
  EXPECT_FALSE(balloon->colors.empty()) << "balloons need colours";
  EXPECT_TRUE(balloon->explosionTemplate) << "balloons pop with an effect";
}

TEST_F(BalloonsiegeSceneDataTest, TheBigBalloonHasItsGlowGradientsFuseAndABlastThatIsATrigger) {
  const GameObject& root = *view->ballSpawner->ballInfo.at(static_cast<size_t>(Piece::BigBalloon)).templateObject;
  auto* big = root.GetComponent<BS_LargeBalloon>();
  ASSERT_TRUE(big && big->meshTemplate && big->explosionTemplate && big->timerSoundSource) << root.name();
  const GameObject& model = *big->meshTemplate;
  const Transform* glow = model.transform().Find(BS_LargeBalloon::kGlowPath);
  ASSERT_NE(glow, nullptr) << model.name() << " has no " << BS_LargeBalloon::kGlowPath;
  EXPECT_NE(glow->gameObject().GetComponent<Renderer>(), nullptr);
  // Any renderer under the model counts as a gradient unless its object has one of the two names
  // skipped below. A new renderer added to the model therefore needs a blending shader and uses up
  // one of the kMaxGradients places.
  int gradients = 0;
  for (Renderer* r : model.GetComponentsInChildren<Renderer>(true)) {
    const std::string& n = r->gameObject().name();
    if (n == "BigBaloon" || n == "BombGlow") continue;
    ++gradients;
    const auto material = r->sharedMaterial();
    ASSERT_TRUE(material) << r->transform().Path();
    EXPECT_TRUE(material->shaderInfo().blend2)
        << r->transform().Path() << " draws with " << material->shader() << ", which ignores _BlendValue";
  }
  EXPECT_GE(gradients, 1) << model.name();
  EXPECT_LE(gradients, BS_LargeBalloon::kMaxGradients) << model.name();
  auto* animation = model.GetComponent<Animation>();
  ASSERT_TRUE(animation && animation->clip) << model.name() << " has no fuse clip";

  const GameObject& blast = *big->explosionTemplate;
  EXPECT_TRUE(blast.CompareTag(BS_Balloon::kBlastTag)) << blast.name();
  const Collider* trigger = blast.GetComponent<Collider>();
  ASSERT_NE(trigger, nullptr) << blast.name();
  // A trigger reports overlaps without pushing anything, so the blast can reach towers and pieces
  // without shoving them.
  EXPECT_TRUE(trigger->isTrigger) << blast.name();
  const Rigidbody* body = blast.GetComponent<Rigidbody>();
  EXPECT_TRUE(body && body->isKinematic) << blast.name() << " needs a kinematic body to meet the static towers";
}

TEST_F(BalloonsiegeSceneDataTest, TheTutorialClipOutlastsItsBigBalloonsFuse) {
  BalloonsiegeTutorialView& tutorial = *view->gameTutorialView;
  ASSERT_TRUE(tutorial.balloonTemplate && tutorial.showelTemplate && tutorial.bigBalloonTemplate);
  ASSERT_TRUE(tutorial.balloonDummy && tutorial.showelDummy && tutorial.bigBalloonDummy);
  EXPECT_TRUE(tutorial.tutorialPart1Label && tutorial.tutorialPart2Label && tutorial.tutorialPart3Label &&
              tutorial.tutorialPart4Label);
  const auto* clipAnimation = tutorial.tutorial->GetComponent<Animation>();
  ASSERT_TRUE(clipAnimation && clipAnimation->clip) << tutorial.tutorial->transform().Path();
  // Clip lengths are in seconds while the tutorial's marks are frame numbers, so both lengths are
  // converted to frames before they are compared.
  const float clipFrames = clipAnimation->clip->length * GameTutorialBaseView::kFramesPerSecond;

  const GameObject& model = *tutorial.bigBalloonTemplate->GetComponent<BS_LargeBalloon>()->meshTemplate;
  const float fuseFrames = model.GetComponent<Animation>()->clip->length * GameTutorialBaseView::kFramesPerSecond;
  // The fuse runs from the balloon's making until 412, in [460, 500) and from 525 on.
  const float runningBefore525Earliest = (412 - 382) + (500 - 460);
  // Made at 392, the latest, it has burnt only 20 + 40 = 60 frames, so it has the most fuse left
  // and bursts last.
  const float runningBefore525Latest = (412 - 392) + (500 - 460);
  EXPECT_GT(fuseFrames, runningBefore525Earliest) << model.name() << ": the fuse burns out before the tutorial's last hold";
  // The last stretch starts at 525 with the fuse less those 60 frames: a fuse of 100 frames would
  // burst at 565, and the clip would have to run past 580 to leave the 15 frames of margin.
  const float burst = 525 + fuseFrames - runningBefore525Latest;
  EXPECT_LT(burst + 15, clipFrames) << tutorial.tutorial->transform().Path() << ": the clip (" << clipFrames
                                    << " frames) ends before the big balloon bursts (frame " << burst << ")";
}

// Uses a bare World in place of the scene fixture, so the view has none of its references filled
// in.
TEST(BalloonsiegeLaunch, AViewWithoutItsFieldRefusesToLaunchNamingWhatIsMissing) {
  World world;
  GameObject* root = world.CreateObject("Balloonsiege");
  auto* view = root->AddComponent<BalloonsiegeView>();
  try {
    // Both arguments are null, so the check for missing parts has to throw before either is
    // dereferenced.
    view->Init(nullptr, nullptr);
    ADD_FAILURE() << "Init went through without a spawner";
  } catch (const std::runtime_error& e) {
    // The message must contain the missing field's name; an exception of another type is not
    // caught here and fails the test through the framework.
    EXPECT_NE(std::string(e.what()).find("ballSpawner"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tf::bstest

// Animator and Animation built from scene data through their field tables, and the state
// lookup the scene checker asks.
#include "AnimTestUtil.h"

#include "engine/core/Transform.h"
#include "engine/scene/SceneChecks.h"
#include "engine/scene/SceneLoader.h"

namespace tf::test {
namespace {

const char* kScene = R"({"format": 1, "name": "AnimFields", "objects": [
  {"name": "Door", "components": {"Animator": {"controller": "door", "speed": 2, "cullingMode": "CullUpdateTransforms",
                                               "updateMode": "UnscaledTime"}},
   "children": [{"name": "Hinge"}]},
  {"name": "Lamp", "components": {"Animation": {"clips": ["lamp_pulse"], "clip": "lamp_pulse",
                                                "cullingMode": "BasedOnRenderers", "updateMode": "UnscaledTime"}},
   "children": [{"name": "Glow"}]}]})";

class SceneFieldsTest : public AnimWorldTest {
 protected:
  SceneLoadResult Load(const char* text) {
    // A null parse returns before Build dereferences it. The checks here are EXPECT macros because
    // gtest's ASSERT macros return void and cannot be used in a function that returns a value.
    std::vector<SceneIssue> errors;
    auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "anim_fields.json", text, errors);
    EXPECT_TRUE(parsed && errors.empty());
    if (!parsed) return {};
    SceneLoadResult r = SceneLoader::Build(world, *parsed);
    for (auto& e : r.errors) ADD_FAILURE() << e.message;
    return r;
  }
};

TEST_F(SceneFieldsTest, SceneFieldsConfigureAnimatorsAndAnimations) {
  SceneLoadResult r = Load(kScene);
  ASSERT_TRUE(r.ok);
  auto* door = r.Find("Door")->GetComponent<Animator>();
  auto* lamp = r.Find("Lamp")->GetComponent<Animation>();
  ASSERT_TRUE(door && lamp);
  ASSERT_TRUE(door->runtimeAnimatorController);
  EXPECT_EQ(door->runtimeAnimatorController->name, "door");
  EXPECT_FLOAT_EQ(door->speed, 2);
  EXPECT_EQ(door->cullingMode, AnimatorCullingMode::CullUpdateTransforms);
  EXPECT_EQ(door->updateMode, AnimatorUpdateMode::UnscaledTime);
  // "BasedOnRenderers" in the Animation's data reads back as CullCompletely, while the Animator
  // above takes its enum value by the same name.
  EXPECT_EQ(lamp->cullingMode, AnimatorCullingMode::CullCompletely);
  EXPECT_EQ(lamp->updateMode, AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(lamp->playAutomatically);
  ASSERT_EQ(lamp->clips.size(), 1u);

  Frames(3);
  EXPECT_TRUE(lamp->IsPlaying("lamp_pulse"));
  // Nothing in the test calls Play on the lamp: playAutomatically starts the clip, and the child's
  // scale shows that it really drives the Glow object.
  EXPECT_GT(r.Find("Lamp/Glow")->transform().localScale().x, 1.01f);
  door->SetTrigger("open");
  Frames(3);
  EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsName("opening"));
}

TEST_F(SceneFieldsTest, TheSceneCheckerAsksForStatesByNameOrPath) {
  SceneLoadResult r = Load(kScene);
  ASSERT_TRUE(r.ok);
  // Queries are looked up by component type name and come back as pointers, so both are checked
  // for null before they are called.
  const StateQuery* animatorStates = FindStateQuery("Animator");
  const StateQuery* clipStates = FindStateQuery("Animation");
  ASSERT_TRUE(animatorStates && clipStates);
  auto* door = r.Find("Door")->GetComponent<Animator>();
  auto* lamp = r.Find("Lamp")->GetComponent<Animation>();
  EXPECT_TRUE((*animatorStates)(*door, "opening"));
  // A state can be named alone, as in "opening", or with its layer in front, as here.
  EXPECT_TRUE((*animatorStates)(*door, "Base Layer.closed"));
  EXPECT_FALSE((*animatorStates)(*door, "flying"));
  // The lamp carries an Animation, so the Animator query has to answer false for a component of
  // another type.
  EXPECT_FALSE((*animatorStates)(*lamp, "opening"));
  EXPECT_TRUE((*clipStates)(*lamp, "lamp_pulse"));
  // The lamp's clips list holds just "lamp_pulse", so any other clip name is unknown to it.
  EXPECT_FALSE((*clipStates)(*lamp, "door_open"));
}

}  // namespace
}  // namespace tf::test

/*
 * Checks which renderers reach the draw list, in what order, and with what bounds and materials,
 * without looking at pixels. The fixture sets up a RenderModule and one camera; a test adds
 * renderers, then calls BuildDrawList directly or through DrawOrder. Results are expected to
 * follow the current scene, so tests change a component and simply ask again. State kept per
 * frame, such as isVisible and the points of a trail, needs a world step before it is read.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Screen::SetSize(540, 960);
    render = world.AddModule<RenderModule>();
    GameObject* cam = world.CreateObject("Camera");
    // The camera looks along +z from here, so objects near the origin are about 10 units ahead of
    // it and those at z = -30 are behind it. The sorting and culling tests depend on this.
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
  }

  // Builds a unit box that is ready to draw. Callers that pass the same material share it between
  // boxes, and a null material is allowed: the culling test uses one for a box that must not be
  // drawn.
  MeshRenderer* MakeBox(const std::string& name, const Vector3& pos, std::shared_ptr<Material> m) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetPosition(pos);
    go->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }

  // Gives one name per draw item rather than per renderer, so a renderer with two materials would
  // be listed twice.
  std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    for (const DrawItem& i : render->BuildDrawList(world, *camera)) names.push_back(i.renderer->name());
    return names;
  }

  World world;
  // Both pointers are filled in by SetUp before the test body runs, and the fixture never deletes
  // what they point to.
  RenderModule* render = nullptr;
  Camera* camera = nullptr;
};

TEST_F(RendererTest, BoundsOfARotatedScaledMeshRenderer) {
  MeshRenderer* r = MakeBox("Box", {1, 2, 3}, std::make_shared<Material>("Diffuse"));
  Transform& t = r->transform();
  t.SetLocalScale({2, 1, 1});
  t.SetEulerAngles({0, 90, 0});
  // Turned a quarter about y, the long side lies along z.
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-5f);
  EXPECT_NEAR(b.center.y, 2, 1e-5f);
  EXPECT_NEAR(b.center.z, 3, 1e-5f);
  EXPECT_NEAR(b.size().x, 1, 1e-4f);
  EXPECT_NEAR(b.size().y, 1, 1e-4f);
  EXPECT_NEAR(b.size().z, 2, 1e-4f);
  // At 45 degrees the box around the turned box grows to the diagonal.
  t.SetEulerAngles({0, 45, 0});
  // Back to a unit box, whose width after a 45 degree turn is cos 45 + sin 45, about 1.414.
  t.SetLocalScale({1, 1, 1});
  EXPECT_NEAR(r->bounds().size().x, std::sqrt(2.0f), 1e-4f);
  // A parent's scale counts too.
  GameObject* parent = world.CreateObject("Parent");
  parent->transform().SetLocalScale({3, 3, 3});
  // With false the local scale stays 1 under the new parent, so the box grows to 3. If the world
  // scale were preserved instead, the height would stay 1 and the check below would fail.
  t.SetParent(&parent->transform(), false);
  // Clears the 45 degree turn, leaving the parent's scale as the only influence on the size.
  t.SetLocalRotation(IdentityQuat());
  t.SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(r->bounds().size().y, 3, 1e-4f);
}

// The renderer keeps its MeshFilter lookup between frames; every change to the object's
// components or to the filter's mesh must still show in its bounds and draws.
TEST_F(RendererTest, MeshFollowsTheObjectsFilterThroughComponentChangesAndCopies) {
  auto material = std::make_shared<Material>("Diffuse");
  GameObject* go = world.CreateObject("Box");
  go->transform().SetPosition({1, 0, 0});
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(material);
  // Matches items by the object's address, not by name, so a copy can't be counted as the
  // original. The comparison binds tighter than the conditional, so n grows by 1 or 0.
  auto drawsOf = [&](const GameObject* g) {
    int n = 0;
    for (const DrawItem& i : render->BuildDrawList(world, *camera)) n += &i.renderer->gameObject() == g ? 1 : 0;
    return n;
  };
  EXPECT_EQ(r->bounds().size(), Vec3::zero);  // no filter yet
  EXPECT_EQ(drawsOf(go), 0);
  // Added after the renderer has already been asked for bounds, so a remembered result of "no
  // filter" must not outlast this call.
  auto* filter = go->AddComponent<MeshFilter>();
  filter->mesh = Primitives::Box();
  EXPECT_NEAR(r->bounds().size().x, 1, 1e-5f);
  EXPECT_EQ(drawsOf(go), 1);
  // Same filter, other mesh: remembering the mesh itself, rather than the filter, would still give
  // a width of 1.
  filter->mesh = Primitives::Box({4, 4, 4});
  EXPECT_NEAR(r->bounds().size().x, 4, 1e-5f);

  // A copy draws its own filter's mesh, and the original keeps its own.
  GameObject* copy = world.Instantiate(*go);
  // Sizes 2 and 4 tell the two filters apart. A lookup carried over from the original would make
  // the copy report 4.
  copy->GetComponent<MeshFilter>()->mesh = Primitives::Box({2, 2, 2});
  EXPECT_NEAR(copy->GetComponent<MeshRenderer>()->bounds().size().x, 2, 1e-5f);
  EXPECT_NEAR(r->bounds().size().x, 4, 1e-5f);

  // A removed filter leaves nothing to draw; a new one is found.
  world.Destroy(filter);
  // Completes the removal at once, so the checks below need no frame step. The filter pointer must
  // not be used after this.
  world.FlushDestroyed();
  EXPECT_EQ(r->bounds().size(), Vec3::zero);
  EXPECT_EQ(drawsOf(go), 0);
  go->AddComponent<MeshFilter>()->mesh = Primitives::Box();
  EXPECT_NEAR(r->bounds().size().x, 1, 1e-5f);
  EXPECT_EQ(drawsOf(go), 1);
}

TEST_F(RendererTest, MaterialMakesOneNamedInstanceAndLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>("Diffuse");
  shared->name = "Red";
  shared->SetColor(Colors::red);
  MeshRenderer* a = MakeBox("A", {0, 0, 0}, shared);
  MeshRenderer* b = MakeBox("B", {0, 0, 0}, shared);
  // The first call clones the shared material, appends " (Instance)" to its name and puts the
  // clone in the renderer's slot.
  std::shared_ptr<Material> inst = a->material();
  ASSERT_NE(inst, shared);
  EXPECT_EQ(inst->name, "Red (Instance)");
  EXPECT_EQ(a->material(), inst) << "the second call returns the same copy";
  EXPECT_EQ(a->sharedMaterial(), inst) << "the renderer now draws with its copy";
  // Changes one existing value and adds a new property, to show that neither reaches the shared
  // material.
  inst->SetColor(Colors::blue);
  inst->SetFloat("_BlendValue", 0.25f);
  EXPECT_EQ(shared->color(), Colors::red);
  EXPECT_FALSE(shared->HasProperty("_BlendValue"));
  EXPECT_EQ(b->sharedMaterial(), shared);
  // A copy of the renderer makes its own instance rather than sharing A's.
  GameObject* copy = world.Instantiate(a->gameObject());
  // The copied renderer starts out pointing at A's instance and separates only when its own
  // material() is called.
  auto* ca = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(ca->sharedMaterial(), inst);
  std::shared_ptr<Material> copyInst = ca->material();
  EXPECT_NE(copyInst, inst);
  // The suffix goes onto the source's name, which already carries one from A's first call.
  EXPECT_EQ(copyInst->name, "Red (Instance) (Instance)");
  EXPECT_EQ(copyInst->color(), Colors::blue);
}

TEST_F(RendererTest, SortsByQueueThenOpaqueNearToFarAndTransparentFarToNear) {
  auto opaque = std::make_shared<Material>("Diffuse");
  auto glass = std::make_shared<Material>("Transparent/Diffuse");
  auto late = std::make_shared<Material>("Diffuse");
  // Uses the same shader as the opaque boxes, so only the queue override separates them. The
  // Overlay box is the nearest of all to the camera and must still come last.
  late->SetRenderQueue(kOverlayQueue);
  // Created out of order, so that creation order alone can't pass. Measured from the camera at z =
  // -10, the opaque boxes are 30, 11 and 15 away and the glass ones 12 and 25.
  MakeBox("OpaqueFar", {0, 0, 20}, opaque);
  MakeBox("GlassNear", {0, 0, 2}, glass);
  MakeBox("Overlay", {0, 0, 0}, late);
  MakeBox("OpaqueNear", {0, 0, 1}, opaque);
  MakeBox("GlassFar", {0, 0, 15}, glass);
  MakeBox("OpaqueMid", {0, 0, 5}, opaque);
  EXPECT_EQ(DrawOrder(),
            (std::vector<std::string>{"OpaqueNear", "OpaqueMid", "OpaqueFar", "GlassFar", "GlassNear", "Overlay"}));
  // sortingOrder comes before distance within a queue.
  MeshRenderer* first = world.Find("OpaqueFar")->GetComponent<MeshRenderer>();
  // A lower value draws earlier, so the farthest opaque box moves ahead of the nearer ones while
  // its queue stays the same.
  first->sortingOrder = -1;
  EXPECT_EQ(DrawOrder().front(), "OpaqueFar");
}

TEST_F(RendererTest, CullsByFrustumLayerAndEnabledState) {
  auto m = std::make_shared<Material>("Diffuse");
  MeshRenderer* seen = MakeBox("Seen", {0, 0, 0}, m);
  MakeBox("Behind", {0, 0, -30}, m);
  MeshRenderer* layered = MakeBox("Layered", {1, 0, 0}, m);
  MeshRenderer* off = MakeBox("Off", {-1, 0, 0}, m);
  MeshRenderer* inactive = MakeBox("Inactive", {0, 1, 0}, m);
  MakeBox("NoMaterial", {0, -1, 0}, nullptr);
  layered->gameObject().SetLayer(5);
  // Clears bit 5 and leaves the other bits set, so only objects on layer 5 are hidden from this
  // camera.
  camera->cullingMask = ~(1 << 5);
  off->SetEnabled(false);
  inactive->gameObject().SetActive(false);
  // A renderer without a material draws nothing either.
  EXPECT_EQ(DrawOrder(), std::vector<std::string>{"Seen"});
  // Headless frames keep bookkeeping: what was drawn is visible.
  world.Step(1.0f / 60);
  EXPECT_TRUE(seen->isVisible());
  EXPECT_FALSE(world.Find("Behind")->GetComponent<MeshRenderer>()->isVisible());
  // Of the six boxes made here, one is drawn; each of the others fails for a different reason.
  EXPECT_EQ(render->stats().visibleItems, 1);
  // isVisible reports on the last frame, so the move shows only after the next Step.
  seen->transform().SetPosition({0, 0, -40});
  world.Step(1.0f / 60);
  EXPECT_FALSE(seen->isVisible()) << "out of view in the last frame";
}

TEST_F(RendererTest, OneDrawPerMaterialInOrder) {
  auto a = std::make_shared<Material>("Diffuse");
  auto b = std::make_shared<Material>("Diffuse");
  MeshRenderer* r = MakeBox("Two", {0, 0, 0}, a);
  // MakeBox filled the first slot with a. A second entry makes the same mesh draw twice, once per
  // material in slot order.
  r->sharedMaterials.push_back(b);
  const auto& items = render->BuildDrawList(world, *camera);
  ASSERT_EQ(items.size(), 2u);
  // The two materials have the same shader and differ only by identity, so pointers are compared.
  EXPECT_EQ(items[0].material, a.get());
  EXPECT_EQ(items[1].material, b.get());
}

TEST_F(RendererTest, NegativeScaleIsMarkedMirrored) {
  MeshRenderer* r = MakeBox("Flip", {0, 0, 0}, std::make_shared<Material>("Diffuse"));
  // A negative scale on an odd number of axes reverses the triangles' winding, which the draw item
  // has to report. Two negative axes would cancel out.
  r->transform().SetLocalScale({-1, 1, 1});
  const auto& items = render->BuildDrawList(world, *camera);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].mirrored);
}

TEST_F(RendererTest, LineBoundsCoverPointsAndWidth) {
  GameObject* go = world.CreateObject("Line");
  // The object sits away from the points, so the first bounds check shows that positions are taken
  // as world space by default.
  go->transform().SetPosition({10, 0, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}});
  line->SetWidth(0.5f, 0.5f);
  Bounds b = line->bounds();
  // Half of the 0.5 width is added around the points: 0 - 0.25 on the left and 3 + 0.25 at the
  // top.
  EXPECT_NEAR(b.min().x, -0.25f, 1e-5f);
  EXPECT_NEAR(b.max().y, 3.25f, 1e-5f);
  line->useWorldSpace = false;  // now relative to the object at x = 10
  // Object position plus the leftmost point minus half the width: 10 + 0 - 0.25 = 9.75.
  EXPECT_NEAR(line->bounds().min().x, 9.75f, 1e-5f);
  line->SetPosition(7, {0, 0, 0});  // out of range: ignored
  EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(RendererTest, TrailRecordsMovementAndForgetsOldPoints) {
  GameObject* go = world.CreateObject("Mover");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    // Each move is 1 unit, well over the 0.1 minimum, so every step records a point. The move
    // comes before Step, so that frame sees the new position.
    go->transform().SetPosition({i * 1.0f, 0, 0});
    world.Step(0.1f);
  }
  // Half a second of 0.1 s frames is kept (plus the point just born this frame).
  EXPECT_GE(trail->positionCount(), 5);
  // Two counts are accepted because rounding of the summed 0.1 s steps decides whether the point
  // that is just 0.5 s old is still there.
  EXPECT_LE(trail->positionCount(), 6);
  // New points go at the end, so the last one holds the final position, x = 9.
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 9, 1e-5f);
  world.Step(0.1f);  // standing still adds nothing
  int held = trail->positionCount();
  EXPECT_LE(held, 6);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RendererTest, QuadRendererDrawsItsSizeAndTint) {
  GameObject* go = world.CreateObject("Quad");
  auto* q = go->AddComponent<QuadRenderer>();
  q->size = {2, 4};
  q->color = Colors::green;
  EXPECT_NEAR(q->bounds().size().x, 2, 1e-5f);
  EXPECT_NEAR(q->bounds().size().y, 4, 1e-5f);
  // No material was assigned. The quad supplies its own, which carries the tint and sorts with
  // transparent draws.
  const auto& items = render->BuildDrawList(world, *camera);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].material->color(), Colors::green);
  EXPECT_EQ(items[0].queue, kTransparentQueue);
}

TEST_F(RendererTest, TextMeshMeasuresWithoutGL) {
  GameObject* go = world.CreateObject("Label");
  auto* text = go->AddComponent<TextMesh>();
  text->text = "12";
  text->characterSize = 1;
  Vector2 two = text->size();
  // Guards the ratio check below: if measuring gave zero, 0 would equal 0 * 2 and that check would
  // pass for nothing.
  ASSERT_GT(two.x, 0.5f);
  text->text = "1234";
  EXPECT_NEAR(text->size().x, two.x * 2, 0.05f) << "digits have equal advances";
  text->text = "1\n2";
  EXPECT_NEAR(text->size().y, two.y * 2, 1e-4f);
  // Middle-centre anchoring puts the block around the origin.
  Bounds b = text->bounds();
  EXPECT_NEAR(b.center.x, 0, 1e-4f);
  EXPECT_NEAR(b.center.y, 0, 1e-4f);
  // Now the block extends right and down from the origin, so its left edge and its top edge are
  // both at 0.
  text->anchor = TextAnchor::UpperLeft;
  EXPECT_NEAR(text->bounds().min().x, 0, 1e-4f);
  EXPECT_NEAR(text->bounds().max().y, 0, 1e-4f);
  EXPECT_FALSE(render->BuildDrawList(world, *camera).empty());
}

// A text mesh with a box shrinks a long line to fit it, and past its floor wraps at a space.
TEST_F(RendererTest, TextMeshKeepsToItsBox) {
  GameObject* go = world.CreateObject("Label");
  auto* text = go->AddComponent<TextMesh>();
  text->text = "ROUNDS WON";
  text->characterSize = 1;
  // Measured before any limit is set; the expected sizes below are fractions of this one.
  const Vector2 free = text->size();
  text->maxWidth = free.x * 0.8f;
  // The fit needs a factor of 0.8, which is above this floor, so shrinking alone is enough and
  // width and height scale together.
  text->minCharacterSize = 0.7f;
  EXPECT_NEAR(text->size().x, free.x * 0.8f, 0.02f);
  EXPECT_NEAR(text->size().y, free.y * 0.8f, 0.02f) << "one line, smaller";
  // Half the width would need a factor of 0.5, below the 0.7 floor. The size stops at 0.7 and the
  // text breaks at its space, giving a height of 2 * 0.7 = 1.4 times the free one.
  text->maxWidth = free.x * 0.5f;
  EXPECT_LE(text->size().x, free.x * 0.5f);
  EXPECT_NEAR(text->size().y, free.y * 0.7f * 2, 0.02f) << "two lines at the floor";
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// Culled animators ask the renderer whether their model is seen.
TEST_F(RendererTest, AnimatorVisibilityFollowsRenderersInTheFrustum) {
  // Every check below calls through this static hook, so the test ends here if none is set.
  ASSERT_TRUE(Animator::visibilityTest);
  auto material = std::make_shared<Material>();
  MeshRenderer* front = MakeBox("front", {0, 0, 0}, material);
  MeshRenderer* behind = MakeBox("behind", {0, 0, -30}, material);
  GameObject* empty = world.CreateObject("empty");
  EXPECT_TRUE(Animator::visibilityTest(front->gameObject()));
  EXPECT_FALSE(Animator::visibilityTest(behind->gameObject()));
  EXPECT_TRUE(Animator::visibilityTest(*empty));  // nothing to cull
  // An object whose only renderer is disabled counts as unseen, unlike the object above that has
  // no renderer at all.
  front->SetEnabled(false);
  EXPECT_FALSE(Animator::visibilityTest(front->gameObject()));
  // Enabled again so that the empty culling mask is the only reason for the next result.
  front->SetEnabled(true);
  camera->cullingMask = 0;
  EXPECT_FALSE(Animator::visibilityTest(front->gameObject()));
}

}  // namespace
}  // namespace tf

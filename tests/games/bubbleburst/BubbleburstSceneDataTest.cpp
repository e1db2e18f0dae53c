// What the game's code relies on in the loaded "Main" scene: the colour table, one shop button
// with its price tag per colour, the spawner's two types, the field round the point fleeing
// blobs lean towards, and the pieces' models.
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "engine/physics/SphereCollider.h"
#include "games/bubbleburst/BB_BombShockwave.h"
#include "games/bubbleburst/BB_Rules.h"
#include "tests/games/bubbleburst/BubbleburstTestSupport.h"

namespace tf::bbtest {
namespace {

// The fixture adds nothing to its base, whose SetUp has already stored the game's view and checked
// that it did not fail. The tests can therefore read the view's fields at once.
class BubbleburstSceneDataTest : public BubbleburstSceneTest {};

// A colour's id is its index in three lists at once: the template's colours, the shop's buttons
// and their price tags. The lists must keep the same length and order, or a tap would buy one
// colour and show another's price.
TEST_F(BubbleburstSceneDataTest, TheBlobTemplateHoldsEightColoursAndTheShopOneButtonWithAPriceTagEach) {
  const BB_Blob* blob = view->BlobTemplate();
  ASSERT_NE(blob, nullptr);
  ASSERT_EQ(blob->colors.size(), 8u);
  // Compares each pair once, 28 pairs for eight colours, since two equal entries would sell the
  // player the same look twice.
  for (size_t i = 0; i < blob->colors.size(); ++i)
    for (size_t j = i + 1; j < blob->colors.size(); ++j) EXPECT_NE(blob->colors[i], blob->colors[j]) << i << " " << j;
  // These two are fatal because the loop below indexes both lists with one id.
  ASSERT_EQ(view->shopGUIBuySelectButton.size(), blob->colors.size());
  ASSERT_EQ(view->shopGUIBuySelectButtonCoinsIcon.size(), blob->colors.size());
  for (size_t id = 0; id < view->shopGUIBuySelectButton.size(); ++id) {
    GameObject* button = view->shopGUIBuySelectButton[id].Get();
    ASSERT_NE(button, nullptr) << id;
    // The shop shows a bought colour, or black for a locked one, through this component's colour.
    EXPECT_NE(button->GetComponent<Graphic>(), nullptr) << id;
    GameObject* tag = view->shopGUIBuySelectButtonCoinsIcon[id].Get();
    ASSERT_NE(tag, nullptr) << "button " << id << " has no CoinsIcon";
    EXPECT_EQ(&tag->transform().parent()->gameObject(), button);
  }
}

// The spawner's list is read by fixed index, so a blob and a bomb swapped in the scene data would
// be released in each other's place.
TEST_F(BubbleburstSceneDataTest, TheSpawnerReleasesBlobsThenBombsInsideAFieldAroundTheFleePoint) {
  ASSERT_EQ(view->ballSpawner->ballInfo.size(), 2u);
  // Tag and component are checked separately because pieces are looked up both ways: by tag when
  // listing those on the field, by component when reading their state.
  EXPECT_EQ(Type(BubbleburstView::kBlobType).templateObject->tag(), BB_Blob::kTag);
  EXPECT_NE(Type(BubbleburstView::kBlobType).templateObject->GetComponent<BB_Blob>(), nullptr);
  EXPECT_EQ(Type(BubbleburstView::kBombType).templateObject->tag(), BB_Bomb::kTag);
  EXPECT_NE(Type(BubbleburstView::kBombType).templateObject->GetComponent<BB_Bomb>(), nullptr);
  // The field's walls stand as far from the flee point on each side.
  const Vector3 centre = BB_Rules::kFleePoint;
  // Ties the view's own position to the rule's constant. Tests place pieces relative to the
  // former, while fleeing blobs lean towards the latter.
  EXPECT_NEAR(view->transform().position().x, centre.x, 1e-4f);
  EXPECT_NEAR(view->transform().position().z, centre.z, 1e-4f);
  // The limits start inside out, so the first wall measured replaces them.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (BoxCollider* wall : view->background->GetComponentsInChildren<BoxCollider>(true)) {
    if (wall->gameObject().name().find("Wall") == std::string::npos) continue;
    const Bounds b = wall->bounds();
    // Finds the inner faces without knowing which wall is which. With side walls at x -6 to -5 and
    // 5 to 6, and the other two spanning -6 to 6, the smallest max is -5 and the largest min is 5.
    minX = std::min(minX, b.max().x);
    maxX = std::max(maxX, b.min().x);
    minZ = std::min(minZ, b.max().z);
    maxZ = std::max(maxZ, b.min().z);
  }
  EXPECT_NEAR(centre.x - minX, maxX - centre.x, 1e-3f);
  EXPECT_NEAR(centre.z - minZ, maxZ - centre.z, 1e-3f);
  for (const Ref<GameObject>& point : view->ballSpawner->ballSpawnPoint) {
    const Vector3 p = point->transform().position();
    // The margin of half a unit keeps a piece from appearing inside a wall or right against it.
    EXPECT_TRUE(p.x > minX + 0.5f && p.x < maxX - 0.5f && p.z > minZ + 0.5f && p.z < maxZ - 0.5f) << point->name();
  }
}

TEST_F(BubbleburstSceneDataTest, PiecesFindTheirModelsNodesAndClips) {
  StartQuietPlay();
  GameObject* blob = PutBlob(0, 0);
  GameObject* bomb = PutBomb(2, 0);
  GameObject* wave = world.Instantiate(*view->bombShockwaveTemplate, FieldToWorld(-2, 0), IdentityQuat());
  // The pieces get a frame to run before the nodes and models they hold are read.
  Frames(1);
  const BB_Blob* b = blob->GetComponent<BB_Blob>();
  ASSERT_TRUE(b->model);
  EXPECT_NE(b->model->transform().Find(BB_Blob::kBodyPath), nullptr);
  // A blob on the field has a collider a quarter larger than its template's, so a template radius
  // of 0.4 would give 0.5. The template itself must stay unscaled for this comparison to hold.
  EXPECT_NEAR(blob->GetComponent<SphereCollider>()->radius,
              Type(BubbleburstView::kBlobType).templateObject->GetComponent<SphereCollider>()->radius * 1.25f, 1e-5f);
  const BB_Bomb* m = bomb->GetComponent<BB_Bomb>();
  EXPECT_TRUE(m->alphaNode && m->uNode && m->vNode && m->bombBody);
  for (const char* eye : {"BombBody/EyeFlashNode1", "BombBody/EyeFlashNode2"}) {
    Transform* node = m->model->transform().Find(eye);
    ASSERT_NE(node, nullptr) << eye;
    EXPECT_EQ(node->children().size(), 1u) << eye << " carries its eye flash";
  }
  const BB_BombShockwave* w = wave->GetComponent<BB_BombShockwave>();
  EXPECT_TRUE(w->shockwave && w->offsetUNode && w->sCollider);
  for (GameObject* model : {b->model.Get(), m->model.Get(), w->model.Get()}) EXPECT_NE(model->GetComponent<Animation>(), nullptr);
  EXPECT_NE(m->model->GetComponent<Animation>()->GetState(BB_Bomb::kExplodeClip), nullptr);
}

}  // namespace
}  // namespace tf::bbtest

// Henrun's scene data over the loaded "Main": the tile templates and their shares, the
// templates the run recognises by name, and the skins the shop and its badge rely on.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "games/henrun/HR_FinishTile.h"
#include "games/henrun/HR_MovingTile.h"
#include "tests/games/henrun/HenrunTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf::hrtest {
namespace {

// Adds nothing to the shared fixture but a suite name of its own. The inherited setup has loaded
// the scene and found the view before a test body starts, so the tests read its lists straight
// away and run no frames.
class HenrunSceneDataTest : public HenrunSceneTest {};

TEST_F(HenrunSceneDataTest, TileListsSpawnSharesAddUpToOneAndEveryTemplateIsThere) {
  for (const auto* list : {&view->simpleTileTemplates, &view->trapTileTemplates}) {
    const char* which = list == &view->simpleTileTemplates ? "simple" : "trap";
    float sum = 0;
    for (size_t i = 0; i < list->size(); ++i) {
      EXPECT_TRUE((*list)[i].templ) << which << " tile " << i << " has no template";
      EXPECT_GT((*list)[i].spawnChance, 0) << which << " tile " << i;
      sum += (*list)[i].spawnChance;
    }
    // PickWeighted answers 0 for a draw beyond the total, so shares adding up to less than 1 would
    // quietly favour the first tile instead of failing. The tolerance only absorbs float rounding.
    EXPECT_NEAR(sum, 1.0f, 1e-5f) << which;
  }
  ASSERT_GE(view->simpleTileTemplates.size(), 2u);
  bool forward = false, backward = false;
  for (const auto& t : view->simpleTileTemplates) {
    // An empty template was already reported by the loop above; skipping it here lets the
    // remaining names still be checked.
    if (!t.templ) continue;
    const std::string name = t.templ->name();
    if (name == "TileForward" || name == "TileBackward") {
      (name == "TileForward" ? forward : backward) = true;
      EXPECT_NE(t.templ->GetComponent<HR_MovingTile>(), nullptr) << name;
      // The collider has to be on the root itself, since one on a child is not found this way, and
      // it must be solid rather than a trigger.
      const Collider* c = t.templ->GetComponent<Collider>();
      ASSERT_NE(c, nullptr) << name << ": the down-ray reads the collider on the tile's root";
      EXPECT_FALSE(c->isTrigger) << name;
    }
  }
  EXPECT_TRUE(forward && backward);
  EXPECT_NE(view->simpleTileTemplates[0].templ->name(), "TileForward") << "the tile before the finish is plain";
  // Fatal, because the checks after it dereference the template.
  ASSERT_TRUE(view->finishTileTemplate);
  EXPECT_EQ(view->finishTileTemplate->name(), "TileFinish");
  EXPECT_NE(view->finishTileTemplate->GetComponent<HR_FinishTile>(), nullptr);
  // The finish template needs a child with the same name as its root; the root's own name does not
  // satisfy this.
  EXPECT_NE(view->finishTileTemplate->transform().Find("TileFinish"), nullptr);
}

TEST_F(HenrunSceneDataTest, SkinsOneFreeTwoByLeagueTheRestAtTenGold) {
  ASSERT_GE(view->chickens.size(), 6u);
  EXPECT_LT(view->chickens[0].leagueRequirement, 0) << view->chickens[0].name;
  EXPECT_EQ(view->chickens[0].price, 0) << view->chickens[0].name;
  int byLeague = 0;
  for (size_t i = 0; i < view->chickens.size(); ++i) {
    const auto& c = view->chickens[i];
    EXPECT_TRUE(c.texture) << c.name << " has no texture";
    EXPECT_FALSE(c.name.empty()) << "skin " << i;
    // A league of 0 or more marks a skin that can be earned, and its price is left unchecked. The
    // others, apart from the free skin 0, must cost the shared constant, because the badge
    // compares the skin's own price while the purchase charges the constant.
    if (c.leagueRequirement >= 0) {
      ++byLeague;
    } else if (i > 0) {
      EXPECT_EQ(c.price, HR_LevelRules::kSkinGoldPrice) << c.name << ": the badge and the charge disagree";
    }
  }
  // Exactly two, so giving another skin a league, or taking one away, has to be matched here.
  EXPECT_EQ(byLeague, 2);
  // The chicken rides a kinematic body so that trap triggers report it.
  const Rigidbody* body = view->chicken->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_TRUE(view->purchaseSound && view->notEnoughCoinsSound) << "Webcrawl's shop sounds are not bound";
}

}  // namespace
}  // namespace tf::hrtest

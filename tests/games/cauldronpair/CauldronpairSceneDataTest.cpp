// What the game relies on in its scene data, over the loaded "Main": four tiers of growing base
// score, each with at least one pair; every pair with both paths (a mesh that loads, with a v
// coordinate), both cauldron, finish and eye places and both eye clips; the boilers' templates and
// sounds. Each failure names the tier and the pair. A pair whose path mesh does not load is left
// out of its tier, and a view without its boilers refuses to launch.
#include "tests/games/cauldronpair/CauldronpairTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "games/cauldronpair/CP_BoilerParts.h"
#include "shell/views/LabelViewSkinned.h"

#include <stdexcept>

namespace tf::cptest {
namespace {

using CauldronpairSceneDataTest = CauldronpairSceneTest;

// Walks the view, its boilers, the end screen and the tutorial as they were loaded and checks that
// the references, clips and meshes are present. EXPECT lets the walk step over a gap, so one run
// can name several, while ASSERT stops a test that could not go on. The two launch tests at the
// end do not use the loaded scene: each builds a small world with BareView, spoils one thing in it
// and calls Init directly.
TEST_F(CauldronpairSceneDataTest, FourTiersOfGrowingScoreEachWithPairsWhosePathsLoad) {
  ASSERT_EQ(view->tiers.size(), 4u);
  float lastScore = 0;
  for (size_t t = 0; t < view->tiers.size(); ++t) {
    const CauldronpairView::TierData& tier = view->tiers[t];
    EXPECT_FALSE(tier.paths.empty()) << "tier " << t << " has no pair";
    // The comparison is strict and starts from 0, so the first tier must pay something and two
    // equal tiers fail.
    EXPECT_GT(tier.tierBaseScore, lastScore) << "tier " << t << " pays no more than the one before";
    EXPECT_GT(tier.tierBaseCoins, 0) << "tier " << t;
    lastScore = tier.tierBaseScore;
    for (size_t p = 0; p < tier.paths.size(); ++p) {
      const std::string where = "tier " + std::to_string(t) + " pair " + std::to_string(p);
      const GameObject* pair = tier.paths[p].Get();
      ASSERT_NE(pair, nullptr) << where;
      const auto* animation = pair->GetComponent<Animation>();
      ASSERT_NE(animation, nullptr) << where << " has no eye clips";
      for (const char* prefix : {"Red", "Blue"}) {
        for (const char* part : {"Path", "Start", "Finish", "Eye"})
          EXPECT_NE(pair->transform().Find(std::string(prefix) + part), nullptr) << where << " has no " << prefix << part;
        Transform* path = pair->transform().Find(std::string(prefix) + "Path");
        // The loop above has already reported a missing path. Skipping it here avoids a null
        // pointer and still lets the other colour be checked.
        if (!path) continue;
        const auto* filter = path->gameObject().GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh) << where << ": the " << prefix << " path mesh did not load";
        // The collision triangles are looked up under the render mesh's name, so a mesh that can
        // be drawn may still lack the triangles a ray needs.
        const std::shared_ptr<TriangleMesh> triangles = Assets::Get<TriangleMesh>(filter->mesh->name);
        ASSERT_NE(triangles, nullptr) << where << ": " << filter->mesh->name;
        EXPECT_TRUE(triangles->Problem().empty()) << where << ": " << triangles->Problem();
        // A ray's hit takes its v from the vertices of the triangle it meets, so every position
        // needs its own texture coordinate.
        EXPECT_EQ(triangles->uvs.size(), triangles->positions.size()) << where << ": no v to read the progress from";
        // GetState is called through a const_cast because the animation was reached through a
        // const pair. The clip is found by name, RedEye or BlueEye.
        EXPECT_NE(const_cast<Animation*>(animation)->GetState(std::string(prefix) + "Eye"), nullptr)
            << where << " has no " << prefix << "Eye clip";
      }
    }
  }
}

TEST_F(CauldronpairSceneDataTest, BothBoilersHaveTheirTemplatesSoundsAndCamera) {
  for (CP_Boiler* boiler : {&Red(), &Blue()}) {
    SCOPED_TRACE(boiler->transform().Path());
    EXPECT_EQ(boiler->mainCamera.Get(), view->mainCamera.Get());
    // This has to stop the test on failure, since the next lines follow all three references.
    ASSERT_TRUE(boiler->pathStartTemplate && boiler->pathEndTemplate && boiler->dragTemplate);
    EXPECT_NE(boiler->pathStartTemplate->GetComponent<CP_BoilerStart>(), nullptr);
    EXPECT_NE(boiler->pathEndTemplate->GetComponent<CP_BoilerEnd>(), nullptr);
    EXPECT_NE(boiler->dragTemplate->GetComponent<CP_BoilerDrag>(), nullptr);
    EXPECT_TRUE(boiler->eyeTexture && boiler->idleEffectTexture && boiler->dragEffectTexture && boiler->trailEffectTexture);
    // A sound source without a clip counts as missing too, because it would play nothing.
    for (const Ref<AudioSource>* s : {&boiler->dragLostSoundSource, &boiler->dragCompleteSoundSource,
                                      &boiler->dragStartSoundSource, &boiler->dragSoundSource,
                                      &boiler->dragCompleteIdleSoundSource})
      EXPECT_TRUE(*s && (*s)->clip());
  }
  // This compares which texture is referenced, not its pixels: it fails when both sides share one.
  EXPECT_NE(Red().eyeTexture, Blue().eyeTexture) << "each side has its own colour";
  EXPECT_TRUE(view->levelCompleteSoundSource && view->levelCompleteSoundSource->clip());
}

TEST_F(CauldronpairSceneDataTest, SixPrizesFiveStarsTheShopAndBothTutorialPairs) {
  CauldronpairEndGameView& end = *view->gameEndGameView;
  // The array puts the prizes in order of stars, so the number k in a failure message is the star
  // count that wins the prize.
  const CauldronpairEndGameView::Item* items[] = {&end.level0Item, &end.level1Item, &end.level2Item,
                                                  &end.level3Item, &end.level4Item, &end.level5Item};
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(items[k]->model) << "prize " << k;
    EXPECT_FALSE(items[k]->sound.empty()) << "prize " << k;
  }
  // These parts are found by name under the prize's model, so renaming a child in the scene breaks
  // the lookup and shows up here.
  for (const char* part : CauldronpairEndGameView::kOneStarHidden)
    EXPECT_NE(end.level1Item.model->transform().Find(part), nullptr) << "the 1-star prize has no " << part;
  ASSERT_EQ(end.stars.size(), 5u);
  for (const Ref<Renderer>& star : end.stars) EXPECT_TRUE(star);
  // The two star looks must also differ from each other, or an earned star could not be told from
  // an unearned one.
  EXPECT_TRUE(end.starEnabled && end.starDisabled && end.starEnabled != end.starDisabled);
  EXPECT_TRUE(end.itemNode && end.circleRoot && end.itemsLight && end.hatLight && end.coinsProgressBar);
  EXPECT_EQ(end.coinsDiggits.size(), 4u);
  EXPECT_EQ(end.endGameTimerDigits.size(), 2u);
  EXPECT_TRUE(end.shopRoot && end.shopRoot->GetComponent<Renderer>()) << "the shop entry is tapped on its renderer";
  EXPECT_TRUE(end.hasShop);
  EXPECT_TRUE(view->shopGUI && view->shopGUIBuySelectButtonLabel);
  EXPECT_TRUE(view->purchaseSound && view->notEnoughCoinsSound);

  CauldronpairTutorialView& tutorial = *view->gameTutorialView;
  EXPECT_TRUE(tutorial.tutorial && tutorial.finger1Dummy && tutorial.finger2Dummy);
  EXPECT_TRUE(tutorial.tutorialPart1Label && tutorial.tutorialPart2Label && tutorial.tutorialPart3Label &&
              tutorial.tutorialPart4Label);
  // The tutorial's pairs are held in fields of their own and not in the tiers, so the walk over
  // the tiers does not reach them and the mesh lookup is repeated here.
  for (const Ref<GameObject>* pair : {&view->tutorialPath1, &view->tutorialPath2}) {
    ASSERT_TRUE(*pair);
    for (const char* prefix : {"Red", "Blue"}) {
      Transform* path = (*pair)->transform().Find(std::string(prefix) + "Path");
      // The path is followed on the next line, so a missing one ends the test here.
      ASSERT_NE(path, nullptr) << (*pair)->name();
      const auto* filter = path->gameObject().GetComponent<MeshFilter>();
      EXPECT_TRUE(filter && filter->mesh && Assets::Get<TriangleMesh>(filter->mesh->name))
          << (*pair)->name() << ": the " << prefix << " path mesh did not load";
    }
  }
}

// A bare view: two boilers, a background and one tier of two pairs, the second without a mesh on
// its red path.
struct BareView {
  // The world holds the objects that view and the pairs point to, so those pointers are good only
  // while this struct lives.
  World world;
  CauldronpairView* view = nullptr;
  GameObject* MakePair(const std::string& name, bool redMesh) {
    GameObject* pair = world.CreateObject(name);
    for (const char* prefix : {"Red", "Blue"}) {
      GameObject* path = world.CreateObject(std::string(prefix) + "Path", &pair->transform());
      auto* filter = path->AddComponent<MeshFilter>();
      // The red path keeps its filter but has no mesh, which is how a mesh that did not load looks
      // to the view. An empty Mesh is enough for the good paths, since Init only has to find one
      // there.
      if (redMesh || std::string(prefix) == "Blue") filter->mesh = std::make_shared<Mesh>();
    }
    return pair;
  }
  // Without boilers both references stay null. Everything else is built the same way, so the two
  // launch tests differ only in that.
  explicit BareView(bool withBoilers) {
    GameObject* root = world.CreateObject("Cauldronpair");
    view = root->AddComponent<CauldronpairView>();
    if (withBoilers) {
      view->redBoiler = world.CreateObject("RedBoiler", &root->transform())->AddComponent<CP_Boiler>();
      view->blueBoiler = world.CreateObject("BlueBoiler", &root->transform())->AddComponent<CP_Boiler>();
    }
    view->background = world.CreateObject("Background", &root->transform());
    CauldronpairView::TierData tier;
    // The order matters: the broken pair has index 1, and the log line looked for below names it
    // by that number.
    tier.paths = {MakePair("Good", true), MakePair("Broken", false)};
    view->tiers = {tier};
  }
};

TEST(CauldronpairLaunch, APairWhosePathMeshDidNotLoadIsLeftOutOfItsTier) {
  // Cleared first, so that a line left by an earlier test cannot satisfy the check on the log.
  Log::Clear();
  BareView bare(true);
  bare.view->Init(nullptr, nullptr);
  ASSERT_EQ(bare.view->tiers.size(), 1u);
  // The tier itself stays and only its list gets shorter. The number in the log is the pair's
  // place before the removal.
  ASSERT_EQ(bare.view->tiers[0].paths.size(), 1u);
  EXPECT_EQ(bare.view->tiers[0].paths[0]->name(), "Good");
  EXPECT_TRUE(Log::Contains("tier 0 pair 1")) << "the log names the pair left out";
}

TEST(CauldronpairLaunch, AViewWithoutItsBoilersRefusesToLaunchNamingWhatIsMissing) {
  BareView bare(false);
  try {
    bare.view->Init(nullptr, nullptr);
    // Reached only if Init returns normally, as a throw jumps past it. An exception of a type not
    // derived from runtime_error is not caught here, and the test framework reports it as a
    // failure.
    ADD_FAILURE() << "Init went through without boilers";
  } catch (const std::runtime_error& e) {
    // Only the field's name is looked for, so the rest of the message can be reworded without
    // breaking the test.
    EXPECT_NE(std::string(e.what()).find("redBoiler"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tf::cptest

// The colony's agents in the real "Main", on small fixture maps: finding work, digging and
// building, a virus burrowing in, a fight, healing at home, the contact rules, the records and
// their checks, the resume placement, and walking on the map's surface.
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_Droid.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "games/droidcolony/DC_Virus.h"
#include "tests/games/droidcolony/DC_FullMap.h"
#include "tests/games/droidcolony/DroidcolonyTestSupport.h"

#include <cmath>
#include <limits>
#include <set>

namespace tf {
namespace {

using State = MainController::State;

class DC_AgentTest : public test::ColonySceneTest {
 protected:
  // A square map of (2r + 1)^2 tiles around the motherbase, every tile at `rubble`, no droid
  // loaded, energy for the day; the colony is shown.
  void SmallMap(int r, float rubble, const std::function<bool(int, int)>& hole = nullptr) {
    PlayerPrefs::SetFloat("DC_Droid_0_Health", 0);
    test::BuildSquareMap(world, *view, 20000 - r, 20000 + r, -r, r, hole);
    for (int z = -r; z <= r; ++z)
      for (int x = 20000 - r; x <= 20000 + r; ++x) {
        PlayerPrefs::SetFloat(DC_Tile::RubbleKey(x, z), rubble);
        PlayerPrefs::DeleteKey(DC_Tile::CoinsKey(x, z));
      }
    view->Init(controller, nullptr);
    ASSERT_TRUE(view->Droids().empty());
    Show();
    view->availableEnergy = 86400;
  }
  void Show() {
    controller->TransitionToState(State::Droidcolony);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == State::Droidcolony && !controller->IsInTransition(); }));
  }
  DC_Tile* Tile(int x, int z) { return view->GetChip(x, z); }
  DC_Droid* Droid(int x, int z, int skin = 0) {
    GameObject* g = view->DeployDroid(x, z, skin, 0, 1, 2);
    return g ? g->GetComponent<DC_Droid>() : nullptr;
  }
  DC_Virus* Virus(int x, int z, int colour = 0) {
    GameObject* g = view->DeployVirus(x, z, colour);
    return g ? g->GetComponent<DC_Virus>() : nullptr;
  }
  static bool InAIState(DC_AI* ai, const char* name) {
    return ai->GetAIAnimator() && ai->GetAIAnimator()->GetCurrentAnimatorStateInfo(0).IsName(name);
  }
  static Collider& ColliderOf(DC_AI* ai) { return *ai->GetComponent<Collider>(); }
};

TEST_F(DC_AgentTest, FindNewDigsiteTakesTheFlagThenFreeWorkThenTheBlockThenAnyTile) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(6, -60));
  view->availableEnergy = 0;  // nobody walks off: each search is read where it is made
  DC_Tile* flag = Tile(20004, 4);
  flag->SetRubble(30, 1, true, true);
  view->SetActionFlagTile(flag);
  Tile(20003, 0)->SetRubble(-20, 1, true, true);  // nearest construction tile to (20000, 0)
  Tile(20005, 0)->SetRubble(-20, 1, true, true);
  DC_Droid* first = Droid(20000, 0);
  EXPECT_EQ(first->GetDigsiteLocation(), flag);
  DC_Droid* second = Droid(20000, 0);  // the flag is taken: the nearest free construction tile
  EXPECT_EQ(second->GetDigsiteLocation(), Tile(20003, 0));
  DC_Droid* third = Droid(20000, 0);
  EXPECT_EQ(third->GetDigsiteLocation(), Tile(20005, 0));
  // A miner (skin 7) never takes building work, not even the flag: the 3 x 3 block around it,
  // x outer, z inner, claimed tiles skipped.
  Tile(20003, -1)->SetRubble(5, 1, true, true);
  Tile(20005, 1)->SetRubble(-30, 1, true, true);
  DC_Droid* miner = Droid(20004, 0, 7);
  EXPECT_EQ(miner->GetDigsiteLocation(), Tile(20003, -1));
  DC_Droid* secondMiner = Droid(20004, 0, 7);
  EXPECT_EQ(secondMiner->GetDigsiteLocation(), Tile(20005, 1));
  // Nothing free around it: any tile of the map.
  DC_Droid* lost = Droid(19995, -5, 7);
  ASSERT_NE(lost->GetDigsiteLocation(), nullptr);
}

TEST_F(DC_AgentTest, DroidDigsATileDownToFinishedFloorAndTakesTheNextWork) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(4, -60));
  DC_Tile* a = Tile(19998, 2);
  DC_Tile* b = Tile(20003, -3);
  a->SetRubble(10, 1, true, true);
  b->SetRubble(-30, 1, true, true);
  view->SetActionFlagTile(a);
  DC_Droid* droid = Droid(20000, 0);
  ASSERT_EQ(droid->GetDigsiteLocation(), a);
  view->SetSelectedDroid(droid);  // boosted: half again as fast
  bool dug = false, built = false;
  const bool finished = FramesUntil([&] {
    dug = dug || (a->GetRubble() < 0 && a->GetRubble() > -10);
    built = built || (a->GetRubble() < -10 && a->GetRubble() > -60);
    return a->GetRubble() <= -60 && droid->GetDigsiteLocation() == b;
  }, 60 * 200);
  ASSERT_TRUE(finished) << "rubble " << a->GetRubble();
  EXPECT_TRUE(dug && built);
  EXPECT_GT(a->GetCoins(), 0);       // digging paid onto the tile
  EXPECT_GT(droid->GetExperience(), 60);
  ASSERT_TRUE(FramesUntil([&] { return b->GetRubble() < -31; }, 60 * 20));
}

TEST_F(DC_AgentTest, VirusBurrowsInAtItsTileAndADroidSentAtItKillsIt) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(5, 0));
  DC_Virus* virus = Virus(19996, -4);
  ASSERT_NE(virus, nullptr);
  DC_Tile* site = Tile(19997, 3);
  site->SetRubble(5, 1, true, true);
  virus->SetDigsiteLocation(site);
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(site->GetRubble() - 6) < 1e-4f; }, 60 * 30)) << site->GetRubble();
  EXPECT_TRUE(virus->GetAnimationAnimator()->GetBool("BurrowIn"));
  Frames(60);
  EXPECT_FLOAT_EQ(site->GetRubble(), 6);  // once
  EXPECT_TRUE(InAIState(virus, "Dig"));

  DC_Droid* droid = Droid(20003, 3);
  view->SetSelectedDroid(droid);
  droid->SetEnemy(virus);
  Ref<GameObject> virusObject = &virus->gameObject();
  const float coins = site->GetCoins();
  ASSERT_TRUE(FramesUntil([&] { return !virusObject; }, 60 * 30));
  EXPECT_TRUE(view->Viruses().empty());
  EXPECT_GT(droid->GetHealth(), 0);
  EXPECT_GT(droid->GetExperience(), 80);  // the damage dealt
  // Killed where it sat: 20 coins as they are, 10 more rubble, no vial for a plain virus.
  EXPECT_NEAR(site->GetCoins(), coins + 20, 1e-3f);
  EXPECT_FLOAT_EQ(site->GetRubble(), 16);
  EXPECT_EQ(site->GetColorPickupID(), 0);
}

TEST_F(DC_AgentTest, ColouredVirusLeavesItsVial) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(4, 80));
  DC_Virus* virus = Virus(20003, 3, 5);
  EXPECT_TRUE(virus->IsColoured());
  EXPECT_FLOAT_EQ(virus->GetMaxHealth(), 300);
  Frames(2);
  const Vector3 p = virus->transform().position();
  DC_Tile* under = view->GetChipAt(p.x, p.z);
  ASSERT_NE(under, nullptr);
  const float coins = under->GetCoins();
  virus->SetHealth(-1);
  EXPECT_FLOAT_EQ(under->GetRubble(), 100);  // 80 + 30, clamped
  EXPECT_NEAR(under->GetCoins(), coins + 20, 1e-3f);
  EXPECT_EQ(under->GetColorPickupID(), 5);
  ASSERT_NE(under->ColorPickupModel(), nullptr);
}

TEST_F(DC_AgentTest, DamagedDroidGoesHomeToHeal) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(5, 0));
  DC_Droid* droid = Droid(19996, 4);
  droid->SetHealth(40);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(DC_AI::RecordKey("Droid", droid->GetID(), "_Health"), 0), 40);
  bool home = false;
  ASSERT_TRUE(FramesUntil([&] {
    home = home || InAIState(droid, "TravelToHeal");
    return droid->GetHealth() >= droid->GetMaxHealth();
  }, 60 * 30));
  EXPECT_TRUE(home);
  const Vector3 p = droid->transform().position();
  EXPECT_TRUE(std::fabs(p.x - 20000) <= 1.5f && std::fabs(p.z) <= 1.5f) << "healed on the motherbase";
  // Every change of health is stored at once (a heal step may store a little above the maximum).
  EXPECT_GE(PlayerPrefs::GetFloat(DC_AI::RecordKey("Droid", droid->GetID(), "_Health"), 0), 100);
}

TEST_F(DC_AgentTest, ContactRules) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(5, 0));
  view->SetActionFlagTile(nullptr);
  DC_Tile* site = Tile(20004, 4);
  site->SetRubble(40, 1, true, true);
  DC_Droid* a = Droid(20003, 4);
  DC_Droid* b = Droid(20003, 4);
  a->SetDigsiteLocation(site);
  b->SetDigsiteLocation(site);
  ASSERT_TRUE(FramesUntil([&] { return InAIState(a, "TravelToDigsite") || InAIState(a, "Dig"); }, 120));
  // Friends on one site: the one touched gives way and finds other work.
  a->OnTriggerStay(ColliderOf(b));
  EXPECT_NE(a->GetDigsiteLocation(), site);
  EXPECT_EQ(b->GetDigsiteLocation(), site);

  // A virus: a plain one spares a skin-1 droid, which still takes it for a foe.
  DC_Virus* plain = Virus(19997, -3);
  DC_Virus* coloured = Virus(19996, -3, 4);
  DC_Droid* pal = Droid(19997, -4, 1);
  Frames(2);
  plain->OnTriggerStay(ColliderOf(pal));
  EXPECT_EQ(plain->GetEnemy(), nullptr);
  coloured->OnTriggerStay(ColliderOf(pal));
  EXPECT_EQ(coloured->GetEnemy(), pal);
  pal->OnTriggerStay(ColliderOf(plain));
  EXPECT_EQ(pal->GetEnemy(), plain);
  // With a living enemy nothing else changes its mind.
  pal->OnTriggerStay(ColliderOf(coloured));
  EXPECT_EQ(pal->GetEnemy(), plain);

  // A doctor (skin 9) heals living friends it touches, never a dying one.
  DC_Droid* doctor = Droid(19996, 4, 9);
  DC_Droid* hurt = Droid(19996, 4);
  DC_Droid* dying = Droid(19996, 4);
  hurt->SetHealth(50);
  doctor->OnTriggerStay(ColliderOf(hurt));
  EXPECT_NEAR(hurt->GetHealth(), 50 + Time::fixedDeltaTime() * 100 * 0.625f, 1e-4f);
  dying->SetHealth(-3);
  doctor->OnTriggerStay(ColliderOf(dying));
  EXPECT_FLOAT_EQ(dying->GetHealth(), -3);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(DC_AI::RecordKey("Droid", dying->GetID(), "_Health"), 1), -3);
  dying->SetHealth(80);  // nothing raises a dying agent
  EXPECT_FLOAT_EQ(dying->GetHealth(), -3);
}

TEST_F(DC_AgentTest, KilledOnceAndRecordIdsComeFree) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(4, 20));
  view->availableEnergy = 0;
  PlayerPrefs::SetFloat("DC_Droid_0_Health", 50);
  PlayerPrefs::SetFloat("DC_Droid_1_Health", 0);
  PlayerPrefs::SetFloat("DC_Droid_2_Health", 30);
  EXPECT_EQ(DC_AI::GetNewAIID("Droid"), 1);
  for (int i = 0; i < DC_AI::kMaxAI; ++i) PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_Health"), 10);
  EXPECT_EQ(DC_AI::GetNewAIID("Droid"), -1);
  EXPECT_EQ(DC_AI::GetNewAIID("Virus"), 0);
  for (int i = 0; i < DC_AI::kMaxAI; ++i) PlayerPrefs::DeleteKey(DC_AI::RecordKey("Droid", i, "_Health"));

  DC_Droid* droid = Droid(20003, 3);
  EXPECT_EQ(droid->GetID(), 0);
  Frames(2);
  DC_Tile* under = Tile(20003, 3);
  droid->SetHealth(-5);
  EXPECT_FLOAT_EQ(under->GetRubble(), 30);  // killed: 10 rubble onto its tile
  droid->SetHealth(-5);
  EXPECT_FLOAT_EQ(under->GetRubble(), 30);  // only once
  EXPECT_EQ(DC_AI::GetNewAIID("Droid"), 0);
  // Dying, it leaves the lists once its dead state is reached.
  view->availableEnergy = 100;
  Ref<GameObject> object = &droid->gameObject();
  ASSERT_TRUE(FramesUntil([&] { return !object; }, 300));
  EXPECT_TRUE(view->Droids().empty());
}

TEST_F(DC_AgentTest, RecordsRoundTripAndLoadInIdOrderOnTheirSites) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(6, 50));
  view->availableEnergy = 0;
  DC_Droid* painted = Droid(20004, 4, 4);
  painted->SetColor1ID(5);
  painted->SetColor2ID(6);
  painted->SetColor3ID(3);
  painted->GiveExperience(123);
  const int id = painted->GetID();
  DC_Tile* site = painted->GetDigsiteLocation();
  ASSERT_NE(site, nullptr);
  view->SaveData();
  // Three more records on their own sites, ids 3 and 7 among them.
  auto store = [](int i, int x, int z, int skin) {
    PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_Health"), 60);
    PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_DigsiteLocationX"), static_cast<float>(x));
    PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_DigsiteLocationZ"), static_cast<float>(z));
    PlayerPrefs::SetInt(DC_AI::RecordKey("Droid", i, "_SkinID"), skin);
  };
  store(3, 19996, -4, 2);
  store(7, 19995, 3, 9);
  std::vector<std::string> kept;
  for (const char* suffix : {"_DigsiteLocationX", "_DigsiteLocationZ", "_Health", "_SkinID", "_Color1ID", "_Color2ID",
                             "_Color3ID", "_Experience", "_Level"})
    kept.push_back(std::to_string(PlayerPrefs::GetFloat(DC_AI::RecordKey("Droid", id, suffix), -99)) + "/" +
                   std::to_string(PlayerPrefs::GetInt(DC_AI::RecordKey("Droid", id, suffix), -99)));
  ASSERT_NO_FATAL_FAILURE(Relaunch());
  test::BuildSquareMap(world, *view, 19994, 20006, -6, 6);
  view->Init(controller, nullptr);
  ASSERT_EQ(view->Droids().size(), 3u);
  std::vector<int> ids;
  for (const Ref<GameObject>& d : view->Droids()) ids.push_back(d->GetComponent<DC_AI>()->GetID());
  EXPECT_EQ(ids, (std::vector<int>{0, 3, 7}));
  DC_AI* loaded = view->Droids()[0]->GetComponent<DC_AI>();
  EXPECT_EQ(loaded->GetSkinID(), 4);
  EXPECT_EQ(loaded->GetColor1ID(), 5);
  EXPECT_EQ(loaded->GetColor2ID(), 6);
  EXPECT_EQ(loaded->GetColor3ID(), 3);
  EXPECT_FLOAT_EQ(loaded->GetExperience(), 123);
  // Loaded under the inactive root: each stands on its site at the first show.
  Show();
  for (const Ref<GameObject>& d : view->Droids()) {
    DC_AI* ai = d->GetComponent<DC_AI>();
    ASSERT_NE(ai->GetDigsiteLocation(), nullptr);
    const Vector3 p = ai->transform().position(), s = ai->GetDigsiteLocation()->GetPosition();
    EXPECT_LT(std::hypot(p.x - s.x, p.z - s.z), 0.05f) << "droid " << ai->GetID();
    EXPECT_NE(ai->GetModel(), nullptr);
  }
  // The saved record reads back as it was written.
  view->SaveData();
  std::vector<std::string> again;
  for (const char* suffix : {"_DigsiteLocationX", "_DigsiteLocationZ", "_Health", "_SkinID", "_Color1ID", "_Color2ID",
                             "_Color3ID", "_Experience", "_Level"})
    again.push_back(std::to_string(PlayerPrefs::GetFloat(DC_AI::RecordKey("Droid", id, suffix), -99)) + "/" +
                    std::to_string(PlayerPrefs::GetInt(DC_AI::RecordKey("Droid", id, suffix), -99)));
  EXPECT_EQ(again, kept);
}

TEST_F(DC_AgentTest, BadRecordsLoadAsSafeOnes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto put = [](int i, float health, float x, float z, int skin, int colour, int level, float xp) {
    PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_Health"), health);
    PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_DigsiteLocationX"), x);
    PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_DigsiteLocationZ"), z);
    PlayerPrefs::SetInt(DC_AI::RecordKey("Droid", i, "_SkinID"), skin);
    PlayerPrefs::SetInt(DC_AI::RecordKey("Droid", i, "_Color1ID"), colour);
    PlayerPrefs::SetInt(DC_AI::RecordKey("Droid", i, "_Level"), level);
    PlayerPrefs::SetFloat(DC_AI::RecordKey("Droid", i, "_Experience"), xp);
  };
  put(0, 80, 19998, 0, 15, 99, 0, inf);     // skin, colour, level and experience out of range
  put(1, nan, 19998, 0, 1, 1, 1, 0);        // not loaded
  put(2, inf, 19998, 0, 1, 1, 1, 0);        // not loaded either
  put(3, 70, 30000, 500, 2, 2, 14, 5);      // a site off the map
  ASSERT_NO_FATAL_FAILURE(Relaunch());
  ASSERT_EQ(view->Droids().size(), 2u);
  DC_AI* odd = view->Droids()[0]->GetComponent<DC_AI>();
  EXPECT_EQ(odd->GetID(), 0);
  EXPECT_EQ(odd->GetSkinID(), 0);
  EXPECT_EQ(odd->GetColor1ID(), 0);
  EXPECT_EQ(odd->GetLevel(), 1);
  EXPECT_FLOAT_EQ(odd->GetExperience(), 0);
  DC_AI* lost = view->Droids()[1]->GetComponent<DC_AI>();
  EXPECT_EQ(lost->GetID(), 3);
  EXPECT_EQ(lost->GetLevel(), 9);
  const Vector3 p = lost->transform().position();
  EXPECT_LT(std::hypot(p.x - 20000, p.z), 0.05f) << "started on the motherbase centre";
  EXPECT_EQ(lost->GetDigsiteLocation(), view->GetChip(20000, 0));
  // At the first show it finds real work: the motherbase is finished floor.
  view->availableEnergy = 500;
  Show();
  ASSERT_TRUE(FramesUntil([&] { return lost->GetDigsiteLocation() && !lost->GetDigsiteLocation()->IsCentral(); }, 120));
}

TEST_F(DC_AgentTest, LevelsUpAtTheThresholdAndStopsAtNine) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(4, -60));
  DC_Droid* droid = Droid(20003, 3);
  droid->GiveExperience(399);
  Frames(1);
  EXPECT_EQ(droid->GetLevel(), 1);
  droid->GiveExperience(1);
  Frames(1);
  EXPECT_EQ(droid->GetLevel(), 2);
  EXPECT_FLOAT_EQ(droid->GetExperience(), 0);
  EXPECT_FLOAT_EQ(droid->GetHealth(), droid->GetMaxHealth());
  for (int level = 2; level < 9; ++level) {
    droid->GiveExperience(droid->GetLevelExperience(level + 1));
    Frames(1);
  }
  EXPECT_EQ(droid->GetLevel(), 9);
  droid->GiveExperience(1e6f);
  Frames(2);
  EXPECT_EQ(droid->GetLevel(), 9);
}

TEST_F(DC_AgentTest, ResumeSetsAgentsOnTheirSites) {
  ASSERT_NO_FATAL_FAILURE(SmallMap(5, 40));
  DC_Droid* droid = Droid(20004, 4);
  DC_Tile* site = Tile(19996, -4);
  droid->SetDigsiteLocation(site);
  Frames(30);  // on its way
  world.SendApplicationPause(true);
  world.SendApplicationPause(false);
  const Vector3 p = droid->transform().position(), s = site->GetPosition();
  EXPECT_LT(std::hypot(p.x - s.x, p.z - s.z), 0.05f);
  Frames(2);
  EXPECT_TRUE(InAIState(droid, "Dig"));
}

TEST_F(DC_AgentTest, AgentsWalkRoundAHoleAndNeverStandOffTheMap) {
  // A wall of missing tiles across the map with one gap at its far end.
  ASSERT_NO_FATAL_FAILURE(SmallMap(8, 0, [](int x, int z) { return x == 20000 && z != 8; }));
  ASSERT_EQ(view->GetChip(20000, 3), nullptr);
  DC_Droid* droid = Droid(19996, -5);
  DC_Tile* across = Tile(20005, -5);
  across->SetRubble(40, 1, true, true);
  view->SetActionFlagTile(nullptr);
  droid->SetDigsiteLocation(across);
  int frames = 0;
  ASSERT_TRUE(FramesUntil([&] {
    ++frames;
    // On a tile, or on the edge between tiles (corners are walked tightly).
    const Vector3 p = droid->transform().position();
    bool onMap = false;
    for (float dx : {-0.01f, 0.0f, 0.01f})
      for (float dz : {-0.01f, 0.0f, 0.01f}) onMap = onMap || view->GetChipAt(p.x + dx, p.z + dz);
    EXPECT_TRUE(onMap) << "off the map at (" << p.x << ", " << p.z << ") frame " << frames;
    return InAIState(droid, "Dig");
  }, 60 * 60));
  const Vector3 p = droid->transform().position();
  EXPECT_LT(std::hypot(p.x - 20005, p.z + 5), 0.25f);
  EXPECT_GT(frames, 60 * 22);  // the way round the wall (27 units), not through it (9)
}

// Preconditions on the shipped agent templates.
TEST_F(DC_AgentTest, AgentTemplatesCarryTheirParts) {
  for (const Ref<GameObject>& t : {view->droidTemplate, view->virusTemplate}) {
    ASSERT_TRUE(t);
    const std::string name = t->name();
    EXPECT_NE(t->GetComponent<NavMeshAgent>(), nullptr) << name;
    Collider* c = t->GetComponent<Collider>();
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->isTrigger) << name;
    EXPECT_GT(c->bounds().min().y, 0.0f) << name << ": the trigger must clear the ground collider";
    Rigidbody* body = t->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << name;
    EXPECT_TRUE(body->isKinematic) << name;
    DC_AI* ai = t->GetComponent<DC_AI>();
    ASSERT_NE(ai, nullptr) << name;
    EXPECT_TRUE(ai->navAgent) << name;
    EXPECT_FALSE(ai->explodeSounds.empty()) << name << ": a kill runs OnKilled only with an explosion sound";
    // The AI animator comes before the agent, so its restart on activation keeps the agent's Play.
    const auto& comps = t->components();
    size_t animator = comps.size(), agent = comps.size();
    for (size_t i = 0; i < comps.size(); ++i) {
      if (dynamic_cast<Animator*>(comps[i].get()) && animator == comps.size()) animator = i;
      if (dynamic_cast<DC_AI*>(comps[i].get())) agent = i;
    }
    EXPECT_LT(animator, agent) << name;
  }
  // Eleven heads and ten bodies, each unlike the others.
  GameObject* model = view->droidTemplate->GetComponent<DC_Droid>()->modelTemplate.Get();
  ASSERT_NE(model, nullptr);
  std::set<std::string> heads;
  for (int i = 0; i <= 10; ++i) {
    Transform* h = model->transform().Find(DC_Droid::HeadSkinPath(i));
    ASSERT_NE(h, nullptr) << i;
    std::string look;
    for (Renderer* r : h->gameObject().GetComponentsInChildren<Renderer>(true))
      look += r->gameObject().name() + ":" + (r->sharedMaterial() ? r->sharedMaterial()->name : "") + ";";
    EXPECT_TRUE(heads.insert(look).second) << "head skin " << i << " looks like another";
  }
  for (int j = 1; j <= 10; ++j) EXPECT_NE(model->transform().Find(DC_Droid::BodySkinPath(j)), nullptr) << j;
}

}  // namespace
}  // namespace tf

// A colony tile with the real templates: models only after Init and only when what is shown
// changes, each display state's parts, the coin boards, the flashes and their fade list, and
// the motherbase's own flash.
#include "engine/core/Time.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "tests/games/droidcolony/DroidcolonyTestSupport.h"

#include <cmath>

namespace tf {
namespace {

using test::ColonySceneTest;

// Reads the shown digit back from the renderer's x offset, where each digit is a step of 0.1: an
// offset of 0.7 is a 7. The quotient is rounded because float division can land just under the
// whole number, and a plain cast would then give 6.
int DigitOf(Renderer* r) { return static_cast<int>(std::lround(ColonySceneTest::Offset(r).x / 0.1f)); }

class DC_TileTest : public ColonySceneTest {};

TEST_F(DC_TileTest, ModelsComeOnlyAfterInitAndOnlyOnChange) {
  DC_Tile& t = FixtureTile(20060, 60);
  // Set before Init on purpose: the null checks below prove that the setters only store values
  // until Init builds the models from them.
  t.SetRubble(15, 1, true, true);
  t.SetCoins(5);
  t.SetColorPickupID(4);
  EXPECT_EQ(t.RubbleModel(), nullptr);
  EXPECT_EQ(t.CoinModel(), nullptr);
  EXPECT_EQ(t.ColorPickupModel(), nullptr);
  t.Init();
  ASSERT_NE(t.RubbleModel(), nullptr);
  ASSERT_NE(t.CoinModel(), nullptr);
  ASSERT_NE(t.ColorPickupModel(), nullptr);
  // Same tier, same count: the same models stay.
  GameObject* pile = t.RubbleModel();
  GameObject* coin = t.CoinModel();
  t.SetRubble(12, 1, false, true);
  EXPECT_EQ(t.RubbleModel(), pile);
  // Going from 15 to 12 with the third argument false has added coins to the 5 set above. Only the
  // growth is checked, not the amount, so a known count is set again before the coin model is
  // compared.
  const float before = t.GetCoins();
  EXPECT_GT(before, 5);  // digging paid
  // 5.2 still shows as 5, so the board must not be rebuilt. LastCoinValue holds the shown whole
  // number, not the exact coins.
  t.SetCoins(5.2f);
  EXPECT_EQ(t.CoinModel(), coin);
  EXPECT_EQ(t.LastCoinValue(), 5);
  // The vial takes its palette colour once, when built.
  Renderer* color = RendererAt(t.ColorPickupModel(), DC_Tile::kVialColor);
  ASSERT_NE(color, nullptr) << "the vial's model attacher made no ColorCube(Clone)/Vial/Color";
  EXPECT_EQ(MaterialColor(color), view->colorVariations[4]);
  // Id 0 stands for no vial, so setting it takes the model away.
  t.SetColorPickupID(0);
  EXPECT_EQ(t.ColorPickupModel(), nullptr);
}

TEST_F(DC_TileTest, EachLevelShowsItsParts) {
  struct Case {
    float rubble;
    int tier;           // pile tier, -1 none
    bool floor, construction;
    // Expected y offset of the progress bar, (level + 10) / 100: -35 gives -0.25 and -59 gives
    // -0.49. At -60 construction is over and the bar is off, so the 0 there is not compared.
    float barOffset;
    bool whitePad;
  } cases[] = {
      {9.9f, 0, false, false, 0, false}, {10, 1, false, false, 0, false}, {29, 2, false, false, 0, false},
      {31, 3, false, false, 0, false},   {-5, -1, false, false, 0, false}, {-10, -1, true, true, 0, false},
      {-35, -1, true, true, -0.25f, false}, {-59, -1, true, true, -0.49f, false}, {-60, -1, true, false, 0, true},
  };
  int x = 20060;
  // Each case takes a new tile (x++), so no model or level carries over from the case before.
  for (const Case& c : cases) {
    DC_Tile& t = FixtureTile(x++, 61);
    t.SetRubble(c.rubble, 1, true, true);
    t.Init();
    EXPECT_EQ(t.RubbleModel() != nullptr, c.tier >= 0) << c.rubble;
    EXPECT_EQ(t.RubbleModelTier(), c.tier) << c.rubble;
    EXPECT_EQ(t.TileModel() != nullptr, c.floor) << c.rubble;
    // Without a floor there is no tile model whose parts could be looked up.
    if (!c.floor) continue;
    EXPECT_EQ(ActiveAt(t.TileModel(), DC_Tile::kConstruction), c.construction) << c.rubble;
    EXPECT_EQ(ActiveAt(t.TileModel(), DC_Tile::kProgressBar), c.construction) << c.rubble;
    EXPECT_FALSE(ActiveAt(t.TileModel(), DC_Tile::kColorPadGlow)) << c.rubble;
    if (c.construction) {
      EXPECT_NEAR(Offset(RendererAt(t.TileModel(), DC_Tile::kProgressBar)).y, c.barOffset, 1e-5f);
    }
    EXPECT_EQ(MaterialColor(t.ColorPadRenderer()), c.whitePad ? Colors::white : view->constructionColor) << c.rubble;
  }
}

TEST_F(DC_TileTest, PilesAndFloorFollowTheLevel) {
  DC_Tile& t = FixtureTile(20070, 62);
  t.SetRubble(29, 1, true, true);
  t.Init();
  // Kept only to compare addresses. After the tier changes it must not be used as an object.
  GameObject* large = t.RubbleModel();
  ASSERT_NE(large, nullptr);
  t.SetRubble(31, 1, false, true);  // crossing 30: a fresh large pile
  EXPECT_NE(t.RubbleModel(), large);
  EXPECT_EQ(t.RubbleModelTier(), 3);
  // One call takes the level from pile to floor, so the pile has to go and the floor has to come
  // in the same step.
  t.SetRubble(-20, 1, false, true);
  EXPECT_EQ(t.RubbleModel(), nullptr);
  ASSERT_NE(t.TileModel(), nullptr);
  t.SetRubble(-5, 1, false, true);  // a virus raised it above -10: the floor goes
  EXPECT_EQ(t.TileModel(), nullptr);
  EXPECT_EQ(t.ColorPadRenderer(), nullptr);
}

TEST_F(DC_TileTest, CoinBoards) {
  // Shown digits follow the rounded count, with halves going to the even number: 0.5 becomes 0 and
  // shows no marker, while 1.5 and 2.5 both show 2. 9.6 rounds to 10 and so needs the two-digit
  // board, and 150 is held at 99.
  struct Case {
    float coins;
    bool marker, two;
    int first, second;  // digits shown (second only on the two-digit board)
  } cases[] = {{0.5f, false, false, 0, 0}, {1.5f, true, false, 2, 0}, {2.5f, true, false, 2, 0},
               {7, true, false, 7, 0},     {9.6f, true, true, 1, 0},   {42, true, true, 4, 2},
               {150, true, true, 9, 9}};
  int x = 20060;
  for (const Case& c : cases) {
    DC_Tile& t = FixtureTile(x++, 63);
    t.SetRubble(0, 1, true, true);
    t.Init();
    // Set after Init, so SetCoins itself has to make the board; the first test covers the opposite
    // order.
    t.SetCoins(c.coins);
    GameObject* coin = t.CoinModel();
    ASSERT_EQ(coin != nullptr, c.marker) << c.coins;
    if (!coin) continue;
    EXPECT_EQ(ActiveAt(coin, DC_Tile::kCoinSingleDigit), !c.two) << c.coins;
    EXPECT_EQ(ActiveAt(coin, DC_Tile::kCoinDigit1), c.two) << c.coins;
    EXPECT_EQ(ActiveAt(coin, DC_Tile::kCoinDigit2), c.two) << c.coins;
    if (c.two) {
      EXPECT_EQ(DigitOf(RendererAt(coin, DC_Tile::kCoinDigit1)), c.first) << c.coins;
      EXPECT_EQ(DigitOf(RendererAt(coin, DC_Tile::kCoinDigit2)), c.second) << c.coins;
    } else {
      EXPECT_EQ(DigitOf(RendererAt(coin, DC_Tile::kCoinSingleDigit)), c.first) << c.coins;
    }
    t.SetCoins(0);
    EXPECT_EQ(t.CoinModel(), nullptr) << c.coins;
    // With no board the last shown value is -1, which no real count can equal.
    EXPECT_EQ(t.LastCoinValue(), -1);
  }
}

TEST_F(DC_TileTest, FlashesFadeOffTheListAndSkipTilesUnderConstruction) {
  DC_Tile& finished = FixtureTile(20060, 64);
  finished.SetRubble(-60, 1, true, true);
  finished.Init();
  DC_Tile& building = FixtureTile(20061, 64);
  building.SetRubble(-30, 1, true, true);
  building.Init();

  // A refused flash returns false and must leave the pad in its construction colour.
  EXPECT_FALSE(building.OnHealDroid());
  EXPECT_FALSE(building.OnWalkDroid());
  EXPECT_FALSE(building.OnDamageVirus());
  EXPECT_EQ(MaterialColor(building.ColorPadRenderer()), view->constructionColor);

  ASSERT_TRUE(finished.OnHealDroid());
  EXPECT_EQ(MaterialColor(finished.ColorPadRenderer()), view->healDroidColor);
  EXPECT_TRUE(ActiveAt(finished.TileModel(), DC_Tile::kColorPadGlow));
  view->AddTileToUpdate(&finished);
  // Added twice on purpose: a tile already on the list must not get a second entry.
  view->AddTileToUpdate(&finished);
  ASSERT_EQ(view->TilesToUpdate().size(), 1u);

  // The fade runs with the frame clock; it leaves the list once r x g x b reaches 0.95.
  int frames = 0;
  // The limit of 600 frames ends the loop with a failed check instead of a hang if the fade never
  // finishes.
  while (!view->TilesToUpdate().empty() && frames < 600) {
    Frames(1);
    view->UpdateTiles();
    ++frames;
    if (!view->TilesToUpdate().empty()) {
      const Color c = MaterialColor(finished.ColorPadRenderer());
      EXPECT_LT(c.r * c.g * c.b, 0.95f) << "frame " << frames;
    }
  }
  EXPECT_TRUE(view->TilesToUpdate().empty());
  // More than five frames shows a gradual fade, not a jump to white.
  EXPECT_GT(frames, 5);
  // Exact white is expected although the list lets go at a product of 0.95, so the last step has
  // to set the colour outright.
  EXPECT_EQ(MaterialColor(finished.ColorPadRenderer()), Colors::white);
  EXPECT_FALSE(ActiveAt(finished.TileModel(), DC_Tile::kColorPadGlow));
}

TEST_F(DC_TileTest, MotherbaseTilesFlashTheMotherbase) {
  DC_Tile& base = FixtureTile(20000, 65, true);
  base.Init();
  EXPECT_FLOAT_EQ(base.GetRubble(), -60);
  // A motherbase tile, made by the third argument of FixtureTile, ignores the new level: it stays
  // at -60, pays no coins and builds no floor.
  base.SetRubble(-20, 1, false, true);
  EXPECT_FLOAT_EQ(base.GetRubble(), -60);
  EXPECT_FLOAT_EQ(base.GetCoins(), 0);
  EXPECT_EQ(base.TileModel(), nullptr);
  Frames(2);  // the motherbase starts with the colony root
  DC_Motherbase* motherbase = view->motherbase.Get();
  ASSERT_NE(motherbase, nullptr);
  ASSERT_TRUE(motherbase->tileRenderer);
  ASSERT_TRUE(base.OnDamageVirus());
  EXPECT_EQ(MaterialColor(motherbase->tileRenderer.Get()), motherbase->damageVirusColor);
  view->AddTileToUpdate(&base);
  view->UpdateTiles();  // no colour pad of its own: off the list at once
  EXPECT_TRUE(view->TilesToUpdate().empty());
  motherbase->OnBuildDroid();
  EXPECT_EQ(MaterialColor(motherbase->centerRenderer.Get()), motherbase->buildDroidColor);
  // The motherbase fades its own renderers while frames run; the test makes no UpdateTiles call
  // for it here.
  Frames(240);
  const Color c = MaterialColor(motherbase->centerRenderer.Get());
  EXPECT_GT(c.r * c.g * c.b, 0.99f);
}

}  // namespace
}  // namespace tf

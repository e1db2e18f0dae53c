#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/render/TextureRecipe.h"
#include "engine/scene/Asset.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace tf {
namespace {

bool Near(const Color& a, const Color& b, float eps = 0.02f) {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(a[i] - b[i]) > eps) return false;
  return true;
}

std::shared_ptr<Texture> Paint(const std::string& shapes, const std::string& extra = "") {
  return TextureRecipe::FromJson(R"({"size": [40, 40], "background": "#000000")" + extra + R"(, "shapes": [)" + shapes +
                                     "]}",
                                 "test");
}

TEST(TextureRecipe, ShapesCoverTheirAreaAndLeaveTheRest) {
  struct Case {
    const char* shapes;
    int inX, inY;    // a pixel the shape covers
    int outX, outY;  // one it leaves alone
  };
  const Case cases[] = {
      {R"({"type": "rect", "rect": [10, 10, 20, 10], "color": "#ff0000"})", 15, 15, 15, 25},
      // the rounded corner leaves the very corner pixel clear
      {R"({"type": "rect", "rect": [0, 0, 40, 40], "radius": 12, "color": "#ff0000"})", 20, 20, 0, 0},
      {R"({"type": "circle", "center": [20, 20], "radius": 8, "color": "#ff0000"})", 20, 20, 20, 30},
      // closed ring: the band, not the middle
      {R"({"type": "ring", "center": [20, 20], "radius": 12, "width": 4, "color": "#ff0000"})", 32, 20, 20, 20},
      // arc from 0 (right) clockwise to 90 (down on screen): the right and bottom, not the top
      {R"({"type": "ring", "center": [20, 20], "radius": 12, "width": 4, "from": 10, "to": 80, "color": "#ff0000"})",
       28, 28, 20, 8},
      {R"({"type": "line", "from": [5, 5], "to": [35, 35], "width": 4, "color": "#ff0000"})", 20, 20, 30, 10},
      {R"({"type": "polygon", "points": [[20, 4], [36, 36], [4, 36]], "color": "#ff0000"})", 20, 28, 4, 8},
  };
  for (const Case& c : cases) {
    auto t = Paint(c.shapes);
    ASSERT_EQ(t->width(), 40) << c.shapes;
    EXPECT_TRUE(Near(t->GetPixel(c.inX, c.inY), Color(1, 0, 0, 1))) << c.shapes;
    EXPECT_TRUE(Near(t->GetPixel(c.outX, c.outY), Color(0, 0, 0, 1))) << c.shapes;
  }
}

TEST(TextureRecipe, LaterShapesBlendOverEarlierOnesByAlpha) {
  auto t = Paint(R"({"type": "rect", "rect": [0, 0, 40, 40], "color": "#ffffff"},
                    {"type": "rect", "rect": [0, 0, 20, 40], "color": [0, 0, 1, 0.5]})");
  EXPECT_TRUE(Near(t->GetPixel(10, 10), Color(0.5f, 0.5f, 1, 1)));
  EXPECT_TRUE(Near(t->GetPixel(30, 10), Color(1, 1, 1, 1)));
  // Over a clear background a half-transparent shape stays half transparent.
  auto clear = TextureRecipe::FromJson(
      R"({"size": [8, 8], "shapes": [{"type": "rect", "rect": [0, 0, 8, 8], "color": [0, 1, 0, 0.5]}]})", "t");
  EXPECT_TRUE(Near(clear->GetPixel(4, 4), Color(0, 1, 0, 0.5f)));
}

TEST(TextureRecipe, TextIsCentredOnItsPoint) {
  auto t = Paint(R"({"type": "text", "text": "H", "center": [20, 20], "height": 20, "color": "#ffffff"})");
  // The bar of the H crosses the centre; rows far above and below the cap height stay empty.
  EXPECT_GT(t->GetPixel(20, 20).r, 0.8f);
  for (int x = 0; x < 40; ++x) {
    EXPECT_LT(t->GetPixel(x, 4).r, 0.05f);
    EXPECT_LT(t->GetPixel(x, 36).r, 0.05f);
  }
}

// A text with a width to keep shrinks to it on one line, and at its floor goes on two lines,
// both centred on the text's point.
TEST(TextureRecipe, TextKeepsToItsWidth) {
  auto columnsLit = [](const Texture& t) {
    int lit = 0;
    for (int x = 0; x < t.width(); ++x)
      for (int y = 0; y < t.height(); ++y)
        if (t.GetPixel(x, y).r > 0.5f) {
          ++lit;
          break;
        }
    return lit;
  };
  auto rowsLit = [](const Texture& t) {
    int lit = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (t.GetPixel(x, y).r > 0.5f) {
          ++lit;
          break;
        }
    return lit;
  };
  auto paint = [](const std::string& fit) {
    return TextureRecipe::FromJson(R"({"size": [400, 200], "background": "#000000", "shapes": [)"
                                   R"({"type": "text", "text": "SUM DUEL", "center": [200, 100], "height": 40, )"
                                   R"("color": "#ffffff")" + fit + "}]}",
                                   "test");
  };
  auto free = paint("");
  auto fitted = paint(R"(, "maxWidth": 200, "minHeight": 20)");
  auto wrapped = paint(R"(, "maxWidth": 200, "minHeight": 34)");
  ASSERT_GT(columnsLit(*free), 210);
  EXPECT_LE(columnsLit(*fitted), 200);
  EXPECT_LT(rowsLit(*fitted), rowsLit(*free)) << "one line, smaller";
  EXPECT_LE(columnsLit(*wrapped), 200);
  EXPECT_GT(rowsLit(*wrapped), rowsLit(*free) * 3 / 2) << "two lines";
}

TEST(TextureRecipe, GradientRunsFromTopToBottom) {
  auto t = Paint(R"({"type": "gradient", "rect": [0, 0, 40, 40], "from": "#ffffff", "to": "#000000"})");
  EXPECT_GT(t->GetPixel(5, 1).r, 0.9f);
  EXPECT_LT(t->GetPixel(5, 38).r, 0.1f);
  EXPECT_NEAR(t->GetPixel(5, 20).r, 0.5f, 0.05f);
}

TEST(TextureRecipe, WrapAndFilterAreRead) {
  auto t = Paint("", R"(, "wrap": "clamp", "filter": "point")");
  EXPECT_EQ(t->wrapMode, TextureWrap::Clamp);
  EXPECT_EQ(t->filterMode, TextureFilter::Point);
}

TEST(TextureRecipe, BadRecipesGiveMagentaAndNameTheFault) {
  const char* bad[] = {
      R"({"size": [8, 8], "shapes": [{"type": "blob"}]})",
      R"({"size": [8, 8], "shapes": [{"type": "circle", "center": [4, 4]}]})",
      R"({"size": [8, 8], "shapes": [{"type": "rect", "rect": [0, 0, 4, 4], "color": "#zzzzzz"}]})",
      R"({"size": [8, "tall"]})",
      R"(not json)",
  };
  for (const char* json : bad) {
    Log::Clear();
    auto t = TextureRecipe::FromJson(json, "broken");
    ASSERT_NE(t, nullptr) << json;
    EXPECT_TRUE(Near(t->GetPixel(0, 0), Color(1, 0, 1, 1))) << json;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "texture recipe 'broken'")) << json;
  }
}

TEST(TextureRecipe, TextureAssetsFallBackToRecipeFiles) {
  // The menu's recipes ship under assets/textures; the loader finds them by name.
  auto t = Assets::Get<Texture>("menu_unknown_game");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 160);
  EXPECT_EQ(TextureRecipe::Load("no_such_recipe"), nullptr);
}

// Nothing makes a recipe's pixels until something needs them: not loading, not time. With a
// window (a Prefetch user) the workers make them ahead of the first read.
TEST(TextureRecipe, PixelsAreMadeOnlyForAReaderOrAheadForAWindow) {
  const std::string recipe = R"({"size": [64, 64], "shapes": [{"type": "circle", "center": [32, 32], "radius": 20}]})";
  auto headless = TextureRecipe::FromJson(recipe, "headless");
  Prefetch::WaitIdle();  // no user: returns at once, and nothing ran
  EXPECT_FALSE(headless->pixelsReady());
  EXPECT_EQ(headless->GetPixel(32, 32).a, 1.0f);  // a reader makes them
  EXPECT_TRUE(headless->pixelsReady());

  auto windowed = TextureRecipe::FromJson(recipe, "windowed");
  {
    Prefetch::User window;
    Prefetch::WaitIdle();
    EXPECT_TRUE(windowed->pixelsReady()) << "made by a worker before anything read it";
  }
  EXPECT_TRUE(windowed->pixels() == headless->pixels());
}

// Every shipped recipe, three ways: loaded with an empty cache (painted and written), loaded
// again (read back), and painted directly without any cache; all three are the same bytes. The
// size is known before a pixel is made, and a damaged cache entry is painted again, never used.
TEST(TextureRecipe, ShippedRecipesPaintTheSameBytesWithAndWithoutTheCache) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tf_texture_cache_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string previous = DiskCache::Folder();
  DiskCache::SetFolder(dir.string());
  std::vector<std::pair<std::string, std::string>> recipes;
  for (const auto& e : fs::directory_iterator(Assets::Root() + "/textures")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    recipes.emplace_back(e.path().stem().string(), text.str());
  }
  ASSERT_GT(recipes.size(), 50u);
  std::vector<std::vector<uint8_t>> direct;
  for (const auto& [name, text] : recipes) direct.push_back(TextureRecipe::Paint(text));
  auto loadAll = [&](const char* pass) {
    for (size_t i = 0; i < recipes.size(); ++i) {
      SCOPED_TRACE(std::string(pass) + ": " + recipes[i].first);
      auto t = TextureRecipe::FromJson(recipes[i].second, recipes[i].first);
      EXPECT_FALSE(t->pixelsReady());
      ASSERT_EQ(static_cast<size_t>(t->width()) * t->height() * 4, direct[i].size());
      EXPECT_TRUE(t->pixels() == direct[i]);
    }
  };
  const DiskCache::Stats start = DiskCache::GetStats();
  loadAll("empty cache");
  EXPECT_EQ(DiskCache::GetStats().misses - start.misses, static_cast<int>(recipes.size()));
  loadAll("filled cache");
  EXPECT_EQ(DiskCache::GetStats().hits - start.hits, static_cast<int>(recipes.size()));
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) fs::resize_file(e.path(), fs::file_size(e.path()) - 1);
  loadAll("damaged cache");
  EXPECT_EQ(DiskCache::GetStats().damaged - start.damaged, static_cast<int>(recipes.size()));
  DiskCache::SetFolder(previous);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf

#include "engine/core/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureGen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace tf {
namespace {

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // The log is shared between tests, so messages left by an earlier one could otherwise satisfy
    // a Contains check here.
    Log::Clear();
  }
};

TEST_F(TextureTest, PngRoundTripKeepsRowsTopFirst) {
  Texture t(3, 2, Colors::clear);
  t.SetPixel(0, 0, Colors::red);    // top-left
  t.SetPixel(2, 1, Colors::blue);   // bottom-right
  t.SetPixel(9, 9, Colors::green);  // outside: ignored
  std::string path = (std::filesystem::temp_directory_path() / "tf_texture_roundtrip.png").string();
  ASSERT_TRUE(t.SavePng(path));
  auto back = Texture::LoadPng(path, "round");
  // Deleted before the assertion, so the temporary file goes away even when loading failed.
  std::remove(path.c_str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "round");
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->GetPixel(0, 0), Colors::red);
  EXPECT_EQ(back->GetPixel(2, 1), Colors::blue);
  EXPECT_EQ(back->GetPixel(1, 0), Colors::clear);
  EXPECT_EQ(back->pixels(), t.pixels());
}

TEST_F(TextureTest, BadInputGivesAVisibleDefault) {
  // 4 x 4 pixels of four bytes need 64 bytes and only 10 are given. The result keeps the requested
  // size but is filled with magenta, and the error names the texture.
  auto t = Texture::FromPixels(4, 4, std::vector<uint8_t>(10, 0), "short");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->GetPixel(3, 3), Color(1, 0, 1, 1));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "short"));
  // Loading PNGs fails differently from FromPixels: the result is null, so callers have to check
  // it.
  EXPECT_EQ(Texture::LoadPng("/nonexistent/none.png"), nullptr);
  const char junk[] = "not a png at all";
  EXPECT_EQ(Texture::LoadPngFromMemory(junk, sizeof(junk), "junk"), nullptr);
  // Sizes below 1 are raised to 1.
  EXPECT_EQ(Texture(0, -3).width(), 1);
}

TEST_F(TextureTest, PixelRectToUVFlipsToBottomUp) {
  Texture t(100, 50);
  Rect uv = t.PixelRectToUV(10, 0, 20, 10);  // a strip along the top
  // Horizontally 10 / 100 = 0.1 and 20 / 100 = 0.2. Vertically, rows 0 to 10 of 50 become 1 - 10 /
  // 50 = 0.8 up to 1.
  EXPECT_FLOAT_EQ(uv.x, 0.1f);
  EXPECT_FLOAT_EQ(uv.width, 0.2f);
  EXPECT_FLOAT_EQ(uv.yMax(), 1.0f);
  EXPECT_FLOAT_EQ(uv.y, 0.8f);
}

TEST_F(TextureTest, GeneratedTextures) {
  auto g = TextureGen::Gradient(5, 1, Colors::black, Colors::white);
  EXPECT_EQ(g->GetPixel(0, 0), Colors::black);
  EXPECT_EQ(g->GetPixel(4, 0), Colors::white);
  auto vg = TextureGen::Gradient(1, 3, Colors::black, Colors::white, true);
  // Row 2 is the lowest of the three, since rows count downwards, so the first colour lands there.
  EXPECT_EQ(vg->GetPixel(0, 2), Colors::black) << "vertical gradients start at the bottom";
  // Four cells across 8 pixels makes each cell 2 pixels wide, so x = 2 is in the second cell, and
  // a step of one cell both ways returns to the first colour.
  auto c = TextureGen::Checker(8, 4, Colors::red, Colors::blue);
  EXPECT_EQ(c->GetPixel(0, 0), Colors::red);
  EXPECT_EQ(c->GetPixel(2, 0), Colors::blue);
  EXPECT_EQ(c->GetPixel(2, 2), Colors::red);
  // The last argument is the seed: equal seeds repeat the pixels exactly, another seed changes
  // them.
  auto n1 = TextureGen::Noise(32, 4, 5), n2 = TextureGen::Noise(32, 4, 5), n3 = TextureGen::Noise(32, 4, 6);
  EXPECT_EQ(n1->pixels(), n2->pixels());
  EXPECT_NE(n1->pixels(), n3->pixels());
  // Tileable: the left column continues from the right one.
  for (int y = 0; y < 32; ++y)
    EXPECT_NEAR(n1->GetPixel(0, y).r, n1->GetPixel(31, y).r, 0.15f);
  EXPECT_EQ(TextureGen::ByName("NoSuchGenerated"), nullptr);
  EXPECT_EQ(Assets::Get<Texture>("White")->GetPixel(1, 1), Colors::white);
}

TEST_F(TextureTest, DigitStripHasTenInkedCells) {
  TextureGen::DigitStripDesc d;
  d.cellHeight = 32;
  auto strip = TextureGen::DigitStrip(d);
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->height(), 32);
  // Ten equal cells with no remainder keep x / cell between 0 and 9 in the ink count below.
  ASSERT_EQ(strip->width() % 10, 0);
  int cell = strip->width() / 10;
  std::vector<int> ink(10, 0);
  for (int y = 0; y < strip->height(); ++y)
    for (int x = 0; x < strip->width(); ++x)
      if (strip->GetPixel(x, y).a > 0.5f) ++ink[x / cell];
  for (int i = 0; i < 10; ++i) EXPECT_GT(ink[i], 20) << "digit " << i;
  EXPECT_LT(ink[1], ink[8]) << "a 1 has less ink than an 8";
  // Cells are separate: the edge columns of every cell stay clear.
  for (int i = 0; i < 10; ++i)
    for (int y = 0; y < strip->height(); ++y) EXPECT_EQ(strip->GetPixel(i * cell, y).a, 0) << i;

  // An outlined strip: every cell gains opaque outline pixels around still-white glyphs, and
  // the cells stay apart.
  TextureGen::DigitStripDesc o = d;
  o.outline = 2;
  o.outlineColor = Colors::black;
  auto outlined = TextureGen::DigitStrip(o);
  // Taken from the outlined strip itself, because its cells need not be as wide as the plain ones.
  const int oc = outlined->width() / 10;
  for (int i = 0; i < 10; ++i) {
    int dark = 0, white = 0;
    for (int y = 0; y < outlined->height(); ++y) {
      EXPECT_EQ(outlined->GetPixel(i * oc, y).a, 0) << i;
      for (int x = i * oc; x < (i + 1) * oc; ++x) {
        const Color c = outlined->GetPixel(x, y);
        // Counts only nearly opaque pixels close to black or white. Blended pixels between glyph
        // and outline fall into neither count.
        if (c.a > 0.9f && c.r < 0.1f) ++dark;
        if (c.a > 0.9f && c.r > 0.9f) ++white;
      }
    }
    EXPECT_GT(dark, 20) << "digit " << i;
    EXPECT_GT(white, 20) << "digit " << i;
  }

  // A font that can't be read still gives a texture, filled with magenta, and the logged error
  // contains the path.
  d.fontPath = "/no/such/font.ttf";
  auto bad = TextureGen::DigitStrip(d);
  EXPECT_EQ(bad->GetPixel(0, 0), Color(1, 0, 1, 1));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "/no/such/font.ttf"));
}

TEST(Draw2DTest, BatchesFollowTextureAndScissorChanges) {
  Draw2D d;
  auto tex = std::make_shared<Texture>(2, 2);
  d.AddQuad(Rect(0, 0, 10, 10), Colors::red);
  d.AddQuad(Rect(10, 0, 10, 10), Colors::red);
  d.SetTexture(tex);
  d.AddQuad(Rect(0, 0, 5, 5), Colors::white);
  d.SetScissor(Rect(0, 0, 4, 4));
  d.SetScissor(Rect(0, 0, 4, 4));  // same state: no new batch
  d.AddTriangle({{0, 0}, {0, 0}, Colors::white}, {{1, 0}, {1, 0}, Colors::white}, {{0, 1}, {0, 1}, Colors::white});
  // Going to null and back restores the state of the last batch, so no empty batch may appear.
  // Removing the scissor is what starts the next one.
  d.SetTexture(nullptr);
  d.SetTexture(tex);  // changed twice with nothing in between
  d.ClearScissor();
  d.AddQuad(Rect(1, 1, 1, 1), Colors::white);
  // The batches are two untextured quads (12 indices), one textured quad (6), the scissored
  // triangle (3) and the last quad. That one therefore starts at index 21.
  ASSERT_EQ(d.batches().size(), 4u);
  EXPECT_EQ(d.batches()[0].texture, nullptr);
  EXPECT_EQ(d.batches()[0].indexCount, 12u);
  EXPECT_EQ(d.batches()[1].texture, tex);
  EXPECT_FALSE(d.batches()[1].scissor);
  EXPECT_EQ(d.batches()[2].indexCount, 3u);
  EXPECT_EQ(*d.batches()[2].scissor, Rect(0, 0, 4, 4));
  EXPECT_EQ(d.batches()[3].firstIndex, 12u + 6u + 3u);
  EXPECT_FALSE(d.batches()[3].scissor);
  // Quads map the top of the UV rectangle to the top of the screen rectangle.
  EXPECT_EQ(d.vertices()[0].uv, Vector2(0, 1));
  // Also resets the current texture, so the next quad would start untextured.
  d.Clear();
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(d.texture(), nullptr);
}

TEST(Draw2DTest, TrianglesWithMissingVerticesAreDropped) {
  Draw2D d;
  std::vector<Vertex2D> v(3);
  // Read in threes: 0 1 2 and 2 1 0 are kept, 0 1 7 is dropped because there are only three
  // vertices, and the single index left at the end is ignored. That leaves 6.
  d.AddTriangles(v, {0, 1, 2, 0, 1, 7, 2, 1, 0, 1});
  EXPECT_EQ(d.indices().size(), 6u);
  EXPECT_EQ(d.batches()[0].indexCount, 6u);
}

}  // namespace
}  // namespace tf

// Font measurement and glyph atlases, all headless: wrapping, heights, UTF-8, bold faces.
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

using namespace tf;

namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Assets::Get<Font>("DejaVuSans");
    ASSERT_NE(font, nullptr);
  }
  std::shared_ptr<Font> font;
};

TEST_F(FontTest, WiderStringsMeasureWiderAndSizeScalesLinearly) {
  float a = font->MeasureWidth("Hello", 16);
  float b = font->MeasureWidth("Hello, world", 16);
  EXPECT_GT(a, 20);
  EXPECT_GT(b, a);
  EXPECT_GT(font->MeasureWidth("WWW", 16), font->MeasureWidth("iii", 16));
  EXPECT_NEAR(font->MeasureWidth("Hello", 32), 2 * a, 1e-3f);
  EXPECT_NEAR(font->LineHeight(32), 2 * font->LineHeight(16), 1e-3f);
  // Line metrics are consistent and a size-16 line is a little taller than 16.
  EXPECT_NEAR(font->LineHeight(16), font->Ascent(16) + font->Descent(16), 1.0f);
  EXPECT_GT(font->LineHeight(16), 16);
  EXPECT_LT(font->LineHeight(16), 22);
  // The widest line counts.
  EXPECT_NEAR(font->MeasureWidth("Hi\nHello, world", 16), b, 1e-3f);
}

TEST_F(FontTest, WrapsAtSpacesIntoTheWidth) {
  std::string text = "the quick brown fox jumps over the lazy dog";
  float full = font->MeasureWidth(text, 16);
  auto one = font->WrapLines(text, 16, full + 1);
  ASSERT_EQ(one.size(), 1u);
  float width = full / 2.5f;
  auto lines = font->WrapLines(text, 16, width);
  EXPECT_GE(lines.size(), 3u);
  std::string rebuilt;
  for (auto& l : lines) {
    EXPECT_LE(l.width, width + 1e-3f);
    std::string part = text.substr(l.begin, l.end - l.begin);
    EXPECT_FALSE(part.empty());
    EXPECT_NE(part.front(), ' ') << part;
    EXPECT_NE(part.back(), ' ') << part;
    EXPECT_NEAR(l.width, font->MeasureWidth(part, 16), 1e-3f);
    rebuilt += (rebuilt.empty() ? "" : " ") + part;
  }
  EXPECT_EQ(rebuilt, text);
}

TEST_F(FontTest, WrapEdgeCases) {
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  float wWord = font->MeasureWidth("word", 16);
  std::vector<Case> cases = {
      {"", 100, {""}},
      {"a\nb", 0, {"a", "b"}},
      {"a\n", 0, {"a", ""}},
      {"\n\n", 0, {"", "", ""}},
      {"a\r\nb", 0, {"a", "b"}},
      {"word word", wWord + 1, {"word", "word"}},
      {"word   word", wWord + 1, {"word", "word"}},    // the space run is dropped at the break
      {"word word ", wWord + 1, {"word", "word "}},   // trailing spaces on the last line stay
      {"  word", 2 * wWord, {"  word"}},               // leading spaces are kept
      {"wordword", wWord + 1, {"word", "word"}},       // a long word breaks between characters
      {"W", 1, {"W"}},                                  // at least one character per line
  };
  for (auto& c : cases) {
    auto lines = font->WrapLines(c.text, 16, c.width);
    std::vector<std::string> got;
    for (auto& l : lines) got.push_back(c.text.substr(l.begin, l.end - l.begin));
    EXPECT_EQ(got, c.lines) << "text '" << c.text << "' width " << c.width;
  }
}

TEST_F(FontTest, CalcHeightGrowsWithWrapping) {
  std::string text = "Tap the tiles in order to add up to the target number before time runs out";
  float line = font->LineHeight(16);
  EXPECT_NEAR(font->CalcHeight(text, 16, 10000), line, 1e-3f);
  float h300 = font->CalcHeight(text, 16, 300);
  float h150 = font->CalcHeight(text, 16, 150);
  EXPECT_GT(h300, line);
  EXPECT_GT(h150, h300);
  EXPECT_NEAR(std::fmod(h150, line), 0, 1e-2f);
  EXPECT_NEAR(font->CalcHeight("", 16, 100), line, 1e-3f);
  Vector2 size = font->MeasureText(text, 16, 150);
  EXPECT_LE(size.x, 150);
  EXPECT_NEAR(size.y, h150, 1e-3f);
}

TEST_F(FontTest, Utf8DecodesAndBadBytesBecomeReplacement) {
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::vector<char32_t>{'A', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(DecodeUtf8("\x80x"), (std::vector<char32_t>{kReplacementChar, 'x'}));
  EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<char32_t>{kReplacementChar}));           // truncated
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<char32_t>{kReplacementChar, kReplacementChar}));  // overlong
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::vector<char32_t>(3, kReplacementChar)));  // surrogate
  // Accented text measures as its glyphs, not as bytes.
  EXPECT_TRUE(font->HasGlyph(0xE9));
  EXPECT_NEAR(font->MeasureWidth("\xC3\xA9", 16), font->Advance(0xE9, 16), 1e-4f);
  EXPECT_GT(font->MeasureWidth("\xE2\x82\xAC", 16), 0);
}

TEST_F(FontTest, BoldFaceIsItsOwnFontAndWider) {
  const Font& bold = font->Styled(FontStyle::Bold);
  EXPECT_NE(&bold, font.get());
  EXPECT_EQ(bold.name, "DejaVuSans-Bold");
  EXPECT_GT(bold.MeasureWidth("Score 1234", 16), font->MeasureWidth("Score 1234", 16));
  // A face without a bold file uses itself.
  EXPECT_EQ(&bold.Styled(FontStyle::Bold), &bold.Styled(FontStyle::Bold));
  EXPECT_EQ(&font->Styled(FontStyle::Normal), font.get());
}

TEST_F(FontTest, AtlasRastersGlyphsIntoPagesWithCoverage) {
  FontAtlas& atlas = font->Atlas(20);
  EXPECT_EQ(&atlas, &font->Atlas(20));
  const AtlasGlyph& space = atlas.Get(' ');
  EXPECT_EQ(space.page, -1);
  EXPECT_TRUE(atlas.pages().empty());  // blank glyphs need no page
  const AtlasGlyph& h = atlas.Get('H');
  ASSERT_EQ(h.page, 0);
  ASSERT_EQ(atlas.pages().size(), 1u);
  EXPECT_GT(h.height, 10);
  EXPECT_LT(h.yOffset, -10);  // above the baseline
  // The middle of the H's left stem is covered, its border pixels are clear.
  const Texture& page = *atlas.pages()[0];
  float maxAlpha = 0;
  for (int x = h.x; x < h.x + h.width; ++x) maxAlpha = std::max(maxAlpha, page.GetPixel(x, h.y + h.height / 2).a);
  EXPECT_GT(maxAlpha, 0.9f);
  EXPECT_EQ(page.GetPixel(h.x - 1, h.y + h.height / 2).a, 0);
  EXPECT_EQ(page.GetPixel(h.x, h.y).r, 1.0f);
  // Glyphs outside ASCII are added on first use.
  uint64_t before = page.version();
  const AtlasGlyph& euro = atlas.Get(0x20AC);
  EXPECT_GE(euro.page, 0);
  EXPECT_GT(page.version(), before);
  // Bad data is refused with a message.
  EXPECT_EQ(Font::FromMemory({1, 2, 3}, "junk"), nullptr);
  EXPECT_EQ(Font::FromMemory({}, "empty"), nullptr);
}

// A page draws its glyphs only when its pixels are first read, then every glyph placed on it
// before or after shows; a page still held when its atlas goes keeps what was placed on it.
TEST_F(FontTest, AtlasPagesDrawTheirGlyphsWhenFirstReadAndKeepThemAfterTheAtlasGoes) {
  auto inked = [](const Texture& page, const AtlasGlyph& g) {
    float most = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
      for (int x = g.x; x < g.x + g.width; ++x) most = std::max(most, page.GetPixel(x, y).a);
    return most > 0.5f;
  };
  FontAtlas& atlas = font->Atlas(30);
  const AtlasGlyph a = atlas.Get('A'), b = atlas.Get('b');
  ASSERT_EQ(atlas.pages().size(), 1u);
  std::shared_ptr<Texture> page = atlas.pages()[0];
  EXPECT_FALSE(page->pixelsReady()) << "placing glyphs draws nothing yet";
  EXPECT_TRUE(inked(*page, a));
  EXPECT_TRUE(inked(*page, b));
  const AtlasGlyph c = atlas.Get('C');
  EXPECT_TRUE(inked(*page, c)) << "placed after the first read";

  FontAtlas& other = font->Atlas(31);
  const AtlasGlyph d = other.Get('D');
  std::shared_ptr<Texture> held = other.pages()[0];
  font->ReleaseUnused();  // every atlas goes
  EXPECT_EQ(font->atlasCount(), 0u);
  EXPECT_TRUE(inked(*held, d));
}

TEST_F(FontTest, AtlasCacheKeepsRecentSizesOnly) {
  for (int px = 8; px < 8 + static_cast<int>(Font::kMaxAtlases) + 10; ++px) font->Atlas(px).Get('A');
  EXPECT_LE(font->atlasCount(), Font::kMaxAtlases);
}

TEST_F(FontTest, FullPagesStartNewOnesAndKeepEarlierGlyphs) {
  FontAtlas& atlas = font->Atlas(120);
  AtlasGlyph first = atlas.Get('A');
  for (char32_t c = 'A'; c <= 'Z'; ++c) atlas.Get(c);
  for (char32_t c = 'a'; c <= 'z'; ++c) atlas.Get(c);
  EXPECT_GT(atlas.pages().size(), 1u);
  for (auto& page : atlas.pages()) EXPECT_EQ(page->width(), atlas.pageSize());
  const AtlasGlyph& again = atlas.Get('A');
  EXPECT_EQ(again.page, first.page);
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  // Glyphs on one page never overlap.
  std::vector<const AtlasGlyph*> onLast;
  for (char32_t c = 'a'; c <= 'z'; ++c)
    if (atlas.Get(c).page == static_cast<int>(atlas.pages().size()) - 1) onLast.push_back(&atlas.Get(c));
  for (size_t i = 0; i < onLast.size(); ++i)
    for (size_t j = i + 1; j < onLast.size(); ++j) {
      const AtlasGlyph &a = *onLast[i], &b = *onLast[j];
      bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart);
    }
}

}  // namespace

// Clips driving canvas elements by property name: rect placement and size, graphic colour
// (found through the Graphic base for an Image) and image fill.
#include "AnimTestUtil.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tf::test {
namespace {

// The fixture adds no members. Its test plays a clip from a parent panel and checks that the child
// bar's rect and image follow it, while channels without a curve keep their defaults.
class UiBindingTest : public AnimWorldTest {};

TEST_F(UiBindingTest, RectColourAndFillCurvesDriveTheElement) {
  GameObject* panel = world.CreateObject("Panel");
  GameObject* bar = world.CreateObject("Bar", &panel->transform());
  auto* rect = bar->AddComponent<RectTransform>();
  auto* image = bar->AddComponent<Image>();
  // The component sits on the panel, so the path "Bar" is resolved from there. Nothing calls Play;
  // assigning the clip is enough for the frames below to advance it.
  auto* anim = panel->AddComponent<Animation>();
  anim->clip = ClipFromJson("slide_in", R"({"length":1,"curves":[
      {"path":"Bar","type":"RectTransform","property":"anchoredPosition.x","keys":[{"t":0,"v":-200},{"t":1,"v":0}]},
      {"path":"Bar","type":"RectTransform","property":"m_SizeDelta.y","keys":[{"t":0,"v":10},{"t":1,"v":50}]},
      {"path":"Bar","type":"Image","property":"m_Color.a","keys":[{"t":0,"v":0},{"t":1,"v":1}]},
      {"path":"Bar","type":"Graphic","property":"color.r","keys":[{"t":0,"v":0.5}]},
      {"path":"Bar","type":"Image","property":"fillAmount","keys":[{"t":0,"v":0},{"t":1,"v":2}]}]})");
  // Five frames must add up to 0.5 seconds, the middle of the clip: x is halfway from -200 to 0,
  // height halfway from 10 to 50, alpha halfway from 0 to 1.
  Frames(5);
  EXPECT_NEAR(rect->anchoredPosition.x, -100, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.y, 0, 1e-5f);
  EXPECT_NEAR(rect->sizeDelta.y, 30, 1e-3f);
  EXPECT_NEAR(rect->sizeDelta.x, 100, 1e-5f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  // Red is bound through "Graphic" and alpha through "Image", yet both land in the same colour. A
  // curve with a single key yields that key's value at any time.
  EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(image->color.g, 1, 1e-5f);
  EXPECT_NEAR(image->fillAmount, 1, 1e-5f);  // clamped
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "drives nothing"));
}

}  // namespace
}  // namespace tf::test

/*
 * Draws a text between two scene nodes by passing them, the camera and the label's style to
 * SharedFunctions::Label. The shorter OnGUI supplies the common font scale and forwards to the
 * longer one, so both share the same node check and device choice.
 */
#include "shell/views/LabelView.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void LabelView::Fields(FieldTable<LabelView>& t) {
  t.Add("topLeftNode", &LabelView::topLeftNode);
  t.Add("bottomRightNode", &LabelView::bottomRightNode);
  t.Add("font", &LabelView::font);
  t.Add("color", &LabelView::color);
  t.Add("sizeMultiplier", &LabelView::sizeMultiplier);
  t.Add("sizeMultiplierIPad", &LabelView::sizeMultiplierIPad);
  t.AddEnum("aligment", &LabelView::aligment, TextAnchorNames());
}

TF_REGISTER_COMPONENT(LabelView);

float LabelView::OnGUI(const Camera& camera, float fontScale, std::string_view text) {
  const Transform* topLeft = topLeftNode.Get();
  const Transform* bottomRight = bottomRightNode.Get();
  if (!topLeft || !bottomRight) return 0;
  // The device multiplier and the caller's scale multiply: 1.5 with a fontScale of 2 draws at 3.
  const float multiplier = SharedFunctions::IsIPAD() ? sizeMultiplierIPad : sizeMultiplier;
  return SharedFunctions::Label(camera, *topLeft, *bottomRight, text, multiplier * fontScale, color, font, aligment);
}

float LabelView::OnGUI(const Camera& camera, std::string_view text) {
  return OnGUI(camera, SharedFunctions::GetFontScaleFactor(), text);
}

}  // namespace tf

/*
 * Draws a text between two scene nodes with a GUI skin, leaving projection and layout to
 * SharedFunctions::Label. The size combines the common font scale with a multiplier chosen by
 * device.
 */
#include "shell/views/LabelViewSkinned.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiStyle.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void LabelViewSkinned::Fields(FieldTable<LabelViewSkinned>& t) {
  t.Add("topLeftNode", &LabelViewSkinned::topLeftNode);
  t.Add("bottomRightNode", &LabelViewSkinned::bottomRightNode);
  t.Add("skin", &LabelViewSkinned::skin);
  t.Add("sizeMultiplier", &LabelViewSkinned::sizeMultiplier);
  t.Add("sizeMultiplierIPad", &LabelViewSkinned::sizeMultiplierIPad);
}

TF_REGISTER_COMPONENT(LabelViewSkinned);

float LabelViewSkinned::OnGUI(const Camera& camera, std::string_view text) {
  const Transform* topLeft = topLeftNode.Get();
  const Transform* bottomRight = bottomRightNode.Get();
  if (!topLeft || !bottomRight) return 0;
  const float multiplier = SharedFunctions::IsIPAD() ? sizeMultiplierIPad : sizeMultiplier;
  // The default skin is looked up at each draw and not stored in the field, so a label without its
  // own skin follows a later change of the default.
  std::shared_ptr<GUISkin> drawSkin = skin ? skin : GUI::skin();
  return SharedFunctions::Label(camera, *topLeft, *bottomRight, text,
                                SharedFunctions::GetFontScaleFactor() * multiplier, drawSkin);
}

}  // namespace tf

/*
 * Gives two menu components their scene field tables and registers both types, and draws a caption
 * by passing its two corner nodes on to the shared label helper.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/GuiStyle.h"
#include "shell/menu/MainMenuDailyGameStandIn.h"
#include "shell/menu/MenuCaptionLabel.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void MainMenuDailyGameStandIn::Fields(FieldTable<MainMenuDailyGameStandIn>& t) {
  t.Add("dailyGameActiveRoot", &MainMenuDailyGameStandIn::dailyGameActiveRoot);
  t.Add("dailyGameHiddenRoot", &MainMenuDailyGameStandIn::dailyGameHiddenRoot);
}

void MenuCaptionLabel::OnGUI(const Camera& camera, std::string_view text) {
  const Transform* topLeft = topLeftNode.Get();
  const Transform* bottomRight = bottomRightNode.Get();
  if (!topLeft || !bottomRight) return;
  // The multiplier scales the shared font factor, which is read again on each draw: 1 keeps the
  // common size, 1.5 draws half as large again. The skin is passed on unchecked, so it may be
  // null.
  SharedFunctions::Label(camera, *topLeft, *bottomRight, text, SharedFunctions::GetFontScaleFactor() * sizeMultiplier,
                         skin);
}

void MenuCaptionLabel::Fields(FieldTable<MenuCaptionLabel>& t) {
  t.Add("topLeftNode", &MenuCaptionLabel::topLeftNode);
  t.Add("bottomRightNode", &MenuCaptionLabel::bottomRightNode);
  t.Add("skin", &MenuCaptionLabel::skin);
  t.Add("sizeMultiplier", &MenuCaptionLabel::sizeMultiplier);
}

TF_REGISTER_COMPONENT(MainMenuDailyGameStandIn);
TF_REGISTER_COMPONENT(MenuCaptionLabel);

}  // namespace tf

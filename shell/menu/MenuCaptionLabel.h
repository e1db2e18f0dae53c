// Draws one page caption of the main menu in the immediate-mode pass, inside the screen
// rectangle two scene nodes span, with a GUI skin at GetFontScaleFactor() x sizeMultiplier.
// It stands in for the shell's skinned label (LabelViewSkinned) until that exists and has the
// same fields, so the scene data stays as it is when the type is swapped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <string_view>

namespace tf {

class Camera;
class GUISkin;
class Transform;

class MenuCaptionLabel : public Component {
  TF_COMPONENT(MenuCaptionLabel)

 public:
  Ref<Transform> topLeftNode;
  Ref<Transform> bottomRightNode;
  std::shared_ptr<GUISkin> skin;
  float sizeMultiplier = 1;

  using Component::OnGUI;
  // Called from the menu's GUI pass; draws nothing when a node is missing.
  void OnGUI(const Camera& camera, std::string_view text);

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<MenuCaptionLabel>& t);
};

}  // namespace tf

// A text drawn in the immediate-mode GUI pass with a GUI skin, inside the screen rectangle that
// two scene nodes span as seen through a camera (the end screens' badge numbers, page captions).
// Views call OnGUI from their GUI pass; the label takes no frame passes of its own. A label with
// a missing node draws nothing; a missing skin draws with the default skin.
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

class LabelViewSkinned : public Component {
  TF_COMPONENT(LabelViewSkinned)

 public:
  // --- scene data
  Ref<Transform> topLeftNode;
  Ref<Transform> bottomRightNode;
  std::shared_ptr<GUISkin> skin;
  float sizeMultiplier = 1;
  float sizeMultiplierIPad = 1;  // tablets only; phones never use it

  using Component::OnGUI;
  // Draws at GetFontScaleFactor() x sizeMultiplier; returns the text height in pixels.
  float OnGUI(const Camera& camera, std::string_view text);

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<LabelViewSkinned>& t);
};

}  // namespace tf

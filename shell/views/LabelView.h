// A text drawn in the immediate-mode GUI pass inside the screen rectangle that two scene nodes
// span as seen through a camera, with its own colour, font and alignment. Views hold labels
// as fields and call OnGUI from their GUI pass; a label takes no frame passes of its own.
// A label with a missing node draws nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLayout.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <string_view>

namespace tf {

class Camera;
class Font;
class Transform;

class LabelView : public Component {
  TF_COMPONENT(LabelView)

 public:
  // --- scene data
  Ref<Transform> topLeftNode;
  Ref<Transform> bottomRightNode;
  std::shared_ptr<Font> font;  // null: the default font
  Color color{1, 1, 1, 1};
  float sizeMultiplier = 1;
  float sizeMultiplierIPad = 1;  // tablets only; phones never use it
  TextAnchor aligment = TextAnchor::MiddleCenter;

  using Component::OnGUI;
  // Draws at sizeMultiplier x fontScale; returns the text height in pixels (0 when not drawn).
  float OnGUI(const Camera& camera, float fontScale, std::string_view text);
  // The same at SharedFunctions::GetFontScaleFactor().
  float OnGUI(const Camera& camera, std::string_view text);

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<LabelView>& t);
};

}  // namespace tf

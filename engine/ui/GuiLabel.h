// An immediate-mode label placed from scene data: each OnGUI it draws `text` in `rect` (GUI
// units) with a skin's style, under GUI::matrix scale(scale, scale, 1) and tinted by `color`,
// then puts the GUI matrix and colour back as it found them. A null skin uses the current
// GUI::skin(); an empty style name uses the skin's label style.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/GuiStyle.h"

#include <memory>
#include <string>

namespace tf {

class GuiLabel : public Component {
  TF_COMPONENT(GuiLabel)

 public:
  std::string text;
  Vector4 rect{0, 0, 200, 40};  // x, y, width, height in GUI units, origin top-left
  std::shared_ptr<GUISkin> skin;
  std::string style;
  float scale = 1;
  Color color{1, 1, 1, 1};

  void OnGUI() override;

  static void Fields(FieldTable<GuiLabel>& t);
};

}  // namespace tf

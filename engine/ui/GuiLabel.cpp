/*
 * Draws one label from scene data through the shared GUI state.
 */
#include "engine/ui/GuiLabel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Gui.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tf {

void GuiLabel::OnGUI() {
  const GUISkin& s = skin ? *skin : *GUI::skin();
  const GUIStyle& st = style.empty() ? s.label : s.GetStyle(style);
  // Held by value, not by reference: the getters return references into the state that the setters
  // below overwrite.
  Matrix4 matrix = GUI::matrix();
  Color tint = GUI::color();
  // Replaces the current matrix instead of multiplying it, so a scale set by other code does not
  // affect this label.
  GUI::SetMatrix(glm::scale(Matrix4(1.0f), Vector3(scale, scale, 1)));
  GUI::SetColor(color);
  GUI::Label(Rect(rect.x, rect.y, rect.z, rect.w), text, st);
  GUI::SetMatrix(matrix);
  GUI::SetColor(tint);
}

void GuiLabel::Fields(FieldTable<GuiLabel>& t) {
  t.Add("text", &GuiLabel::text);
  t.AddVector4("rect", &GuiLabel::rect);
  t.Add("skin", &GuiLabel::skin);
  t.Add("style", &GuiLabel::style);
  t.Add("scale", &GuiLabel::scale);
  t.Add("color", &GuiLabel::color);
}

TF_REGISTER_COMPONENT(GuiLabel);

}  // namespace tf

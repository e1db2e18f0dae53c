// The immediate-mode GUI pass. GuiModule (module order 500) fills the frame's 2D drawing: in
// GuiBegin it draws the canvases into the GUI draw list (the render module's gui() when there is
// one, which the render module draws and clears at FrameEnd; else a list of its own, cleared at
// each GuiBegin) and opens the pass; then the World calls every component's
// OnGUI, whose GUI::Label calls add text quads on top; GuiEnd closes the pass. It also runs the
// canvases' pointer handling at the start of each frame (CanvasSystem.h).
// GUI state rules:
// - GUI::matrix, GUI::color and GUI::skin persist until set again, across OnGUI calls and
//   frames; restoring them after a change is the caller's job. A new GuiModule resets them.
// - The matrix maps GUI units to screen pixels (origin top-left). Only its scale and
//   translation are used (m[0][0], m[1][1], m[3][0], m[3][1]); text is rasterized at the
//   scaled size, so Matrix4 scale(s, s, 1) gives sharp text at s times the size.
// - Text colour = style.textColor * GUI::color, component by component.
// - GUI calls outside the pass draw nothing (a warning is logged once).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Rect.h"
#include "engine/ui/GuiStyle.h"

#include <memory>
#include <string_view>

namespace tf {

class CanvasSystem;
class Texture;

class GUI {
 public:
  // With the current skin's label style.
  static void Label(const Rect& position, std::string_view text);
  static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
  // The whole texture stretched over the rectangle, tinted by GUI::color.
  static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture);

  static const Matrix4& matrix();
  static void SetMatrix(const Matrix4& m);
  static const Color& color();
  static void SetColor(const Color& c);
  // Never null: setting null goes back to the "Default" skin.
  static const std::shared_ptr<GUISkin>& skin();
  static void SetSkin(std::shared_ptr<GUISkin> skin);

  // True between GuiBegin and GuiEnd.
  static bool inGuiPass();
  // GUI units to screen pixels through the matrix.
  static Rect ToScreen(const Rect& r);
};

class GuiModule : public WorldModule {
 public:
  explicit GuiModule(World& world);
  ~GuiModule() override;
  int ModuleOrder() const override { return 500; }
  void FrameBegin(World& world) override;
  void GuiBegin(World& world) override;
  void GuiEnd(World& world) override;

  // Where this frame's GUI is drawn (see the top of this file).
  Draw2D& drawList();
  // Overrides the list found automatically (null: back to automatic).
  void SetDrawList(Draw2D* list) { external_ = list; }
  CanvasSystem& canvases() { return *canvases_; }

  // The module of the current world, or null.
  static GuiModule* Current();

 private:
  World& world_;
  Draw2D own_;
  Draw2D* external_ = nullptr;
  std::unique_ptr<CanvasSystem> canvases_;
};

}  // namespace tf

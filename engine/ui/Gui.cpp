/*
 * Draws immediate-mode text and textures through one process-wide state: the matrix, colour, skin
 * and the draw list of the open pass. GuiBegin draws the canvases first and then publishes its
 * list in that state, so GUI calls made from OnGUI land on top of them; GuiEnd withdraws it. A
 * label or texture call fetches the published list, combines its rectangle and colour with the
 * current matrix and tint, and appends to the list, or returns without drawing when there is none.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasSystem.h"

#include <cmath>

namespace tf {

namespace {

struct GuiState {
  Matrix4 matrix{1.0f};
  Color color{1, 1, 1, 1};
  std::shared_ptr<GUISkin> skin;
  Draw2D* list = nullptr;
  bool warnedOutsidePass = false;
};

GuiState& State() {
  static GuiState s;
  return s;
}

std::shared_ptr<GUISkin> DefaultSkin() {
  auto skin = Assets::Get<GUISkin>("Default");
  return skin ? skin : GUISkin::MakeDefault();
}

Draw2D* PassList() {
  GuiState& s = State();
  if (s.list) return s.list;
  if (!s.warnedOutsidePass) {
    s.warnedOutsidePass = true;
    LogWarning("GUI drawing outside OnGUI is ignored");
  }
  return nullptr;
}

// Matrix4 is indexed column first, so the translation sits in column 3.
Vector2 MatrixScale() { return {State().matrix[0][0], State().matrix[1][1]}; }
Vector2 MatrixOffset() { return {State().matrix[3][0], State().matrix[3][1]}; }

}  // namespace

Rect GUI::ToScreen(const Rect& r) {
  // A negative scale swaps the edges, so they are sorted: with scale -2 and no offset, x 10 and
  // width 5 map to -20 and -30, giving x -30 and width 10.
  Vector2 s = MatrixScale(), o = MatrixOffset();
  float x0 = o.x + s.x * r.x, x1 = o.x + s.x * r.xMax();
  float y0 = o.y + s.y * r.y, y1 = o.y + s.y * r.yMax();
  return Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, skin()->label); }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
  Draw2D* list = PassList();
  if (!list || text.empty()) return;
  const Color& tint = State().color;
  Color c = style.textColor * tint;
  // The list's scissor is kept and the label's clip is intersected with it, so a label can narrow
  // an outer clip but not widen it. It is put back after the text is added.
  std::optional<Rect> previous = list->scissor();
  if (style.clipping == TextClipping::Clip) {
    Rect clip = ToScreen(position);
    list->SetScissor(previous ? previous->Intersection(clip) : clip);
  }
  Vector2 s = MatrixScale();
  DrawText(*list, text, style.settings(), position, {std::fabs(s.x), std::fabs(s.y)}, MatrixOffset(), c);
  if (style.clipping == TextClipping::Clip) {
    if (previous)
      list->SetScissor(*previous);
    else
      list->ClearScissor();
  }
}

void GUI::DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture) {
  Draw2D* list = PassList();
  if (!list || !texture) return;
  list->SetTexture(texture);
  list->AddQuad(ToScreen(position), State().color);
}

const Matrix4& GUI::matrix() { return State().matrix; }
void GUI::SetMatrix(const Matrix4& m) { State().matrix = m; }
const Color& GUI::color() { return State().color; }
void GUI::SetColor(const Color& c) { State().color = c; }

const std::shared_ptr<GUISkin>& GUI::skin() {
  // Resolved on first use, because the module constructor leaves the skin null. The result refers
  // to the shared state itself, so a later SetSkin changes what a held reference shows.
  GuiState& s = State();
  if (!s.skin) s.skin = DefaultSkin();
  return s.skin;
}

void GUI::SetSkin(std::shared_ptr<GUISkin> skin) { State().skin = skin ? std::move(skin) : DefaultSkin(); }

bool GUI::inGuiPass() { return State().list != nullptr; }

// ---------------------------------------------------------------- GuiModule

GuiModule::GuiModule(World& world) : world_(world), canvases_(std::make_unique<CanvasSystem>(world)) {
  // The state is static and outlives the module, so without this a matrix or skin set in an
  // earlier world would carry over.
  GuiState& s = State();
  s.matrix = Matrix4(1.0f);
  s.color = Colors::white;
  s.skin = nullptr;
  s.list = nullptr;
  s.warnedOutsidePass = false;
}

GuiModule::~GuiModule() {
  // own_ dies with the module, so a pass still open on it must not keep the pointer.
  if (State().list == &own_ || State().list == external_) State().list = nullptr;
}

GuiModule* GuiModule::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->GetModule<GuiModule>() : nullptr;
}

Draw2D& GuiModule::drawList() {
  // Looked up again on each call, so a changed override or a render module added later takes
  // effect without further wiring.
  if (external_) return *external_;
  if (auto* render = world_.GetModule<RenderModule>()) return render->gui();
  return own_;
}

void GuiModule::FrameBegin(World&) { canvases_->ProcessPointer(); }

void GuiModule::GuiBegin(World&) {
  Draw2D& list = drawList();
  // The render module clears its list once drawn (and others may have added to it this
  // frame); the module's own list is cleared here so each frame starts empty.
  if (&list == &own_) list.Clear();
  canvases_->Draw(list);
  // Canvas drawing may leave a texture or scissor set, which would otherwise affect the first
  // OnGUI drawing. The list is published only after this reset.
  list.SetTexture(nullptr);
  list.ClearScissor();
  State().list = &list;
}

void GuiModule::GuiEnd(World&) { State().list = nullptr; }

TF_REGISTER_MODULE(GuiModule, 500, [](World& w, const ModuleContext&) { w.AddModule<GuiModule>(w); });

}  // namespace tf

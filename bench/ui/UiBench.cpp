// Per-frame costs of the UI: laying out and drawing a busy canvas (the walk runs for pointer
// handling and again for drawing each frame), pointer handling on a canvas of buttons, a screen
// of immediate-mode labels, and text measurement with wrapping.
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/VectorShape.h"

#include <benchmark/benchmark.h>

using namespace tf;

namespace {

// A grid of panels, each with a rounded background, a radial timer image and a label.
void BuildCanvas(World& world, int panels) {
  GameObject* root = world.CreateObject("canvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  root->AddComponent<RectTransform>();
  for (int i = 0; i < panels; ++i) {
    GameObject* panel = world.CreateObject("panel", &root->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {(i % 10) / 10.0f + 0.05f, (i / 10 % 20) / 20.0f + 0.025f};
    rt->sizeDelta = {100, 90};
    auto* bg = panel->AddComponent<VectorShape>();
    bg->cornerRadius = 12;
    GameObject* timer = world.CreateObject("timer", &panel->transform());
    auto* trt = timer->AddComponent<RectTransform>();
    trt->sizeDelta = {40, 40};
    auto* img = timer->AddComponent<Image>();
    img->type = ImageType::Filled;
    img->fillAmount = 0.6f;
    GameObject* label = world.CreateObject("label", &panel->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = "Panel " + std::to_string(i);
    text->fontSize = 24;
    text->alignment = TextAnchor::LowerCenter;
  }
}

void BM_CanvasLayout(benchmark::State& state) {
  Screen::SetSize(540, 960);
  World world;
  auto* gui = world.AddModule<GuiModule>(world);
  BuildCanvas(world, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(gui->canvases().Layout().size());
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_CanvasLayout)->Arg(50)->Arg(200);

void BM_CanvasDraw(benchmark::State& state) {
  Screen::SetSize(540, 960);
  World world;
  auto* gui = world.AddModule<GuiModule>(world);
  BuildCanvas(world, static_cast<int>(state.range(0)));
  Draw2D list;
  for (auto _ : state) {
    list.Clear();
    gui->canvases().Draw(list);
    benchmark::DoNotOptimize(list.indices().size());
  }
}
BENCHMARK(BM_CanvasDraw)->Arg(50)->Arg(200);

// A 10 x 20 grid of buttons (an image each) filling a 540 x 960 screen.
Canvas* BuildButtons(World& world, int buttons) {
  GameObject* root = world.CreateObject("buttons");
  auto* canvas = root->AddComponent<Canvas>();
  root->AddComponent<RectTransform>();
  for (int i = 0; i < buttons; ++i) {
    GameObject* b = world.CreateObject("button", &root->transform());
    auto* rt = b->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {27.0f + 54.0f * static_cast<float>(i % 10), 24.0f + 48.0f * static_cast<float>(i / 10 % 20)};
    rt->sizeDelta = {50, 44};
    auto* image = b->AddComponent<Image>();
    b->AddComponent<Button>()->targetGraphic = image;
  }
  return canvas;
}

// The centre of button i in screen pixels, origin bottom-left.
Vector2 ButtonCentre(int i) {
  return {27.0f + 54.0f * static_cast<float>(i % 10), 24.0f + 48.0f * static_cast<float>(i / 10 % 20)};
}

// Pointer handling alone: the frame's events go straight into the input module, then the
// canvases handle them (no drawing, no other module). A cycle of 8 frames: press, six moves of
// 3 pixels, release; each benchmark iteration is one frame. BM_CanvasSinglePointer is the menus'
// path (a single-pointer canvas and the mouse), BM_CanvasTenFingers the two-player controls'.
struct PointerBench {
  World world;
  InputModule* input = nullptr;
  GuiModule* gui = nullptr;
  PointerBench() {
    Screen::SetSize(540, 960);
    input = world.AddModule<InputModule>(world);
    gui = world.AddModule<GuiModule>(world);
  }
  void Send(InputEvent e) {
    e.frame = world.time().frameCount;
    input->Push(e);
  }
  void Frame() {
    input->FrameBegin(world);
    gui->canvases().ProcessPointer();
  }
};

void BM_CanvasSinglePointer(benchmark::State& state) {
  PointerBench b;
  BuildButtons(b.world, 200);
  int frame = 0;
  for (auto _ : state) {
    const int step = frame % 8;
    const Vector2 at = ButtonCentre(frame / 8 * 7 % 200) + Vector2(3.0f * static_cast<float>(step % 7), 0);
    if (step == 0) b.Send(InputEvent::MouseDown(0, at));
    else if (step == 7) b.Send(InputEvent::MouseUp(0, at));
    else b.Send(InputEvent::MouseMove(at));
    b.Frame();
    ++frame;
  }
}
BENCHMARK(BM_CanvasSinglePointer);

// The same cycle with ten fingers at once on a multi-touch canvas of 200 buttons: each finger
// holds its own button, drags it and lifts (a click each).
void BM_CanvasTenFingers(benchmark::State& state) {
  PointerBench b;
  BuildButtons(b.world, 200)->multiTouch = true;
  int frame = 0;
  for (auto _ : state) {
    const int step = frame % 8;
    for (int finger = 0; finger < 10; ++finger) {
      const Vector2 at = ButtonCentre((frame / 8 * 7 + finger * 19) % 200) + Vector2(3.0f * static_cast<float>(step % 7), 0);
      if (step == 0) b.Send(InputEvent::TouchDown(finger, at));
      else if (step == 7) b.Send(InputEvent::TouchUp(finger, at));
      else b.Send(InputEvent::TouchMove(finger, at));
    }
    b.Frame();
    ++frame;
  }
}
BENCHMARK(BM_CanvasTenFingers);

// A scoreboard of labels drawn in OnGUI every frame.
class Scoreboard : public Component {
  TF_COMPONENT(Scoreboard)
 public:
  void OnGUI() override {
    GUIStyle s = GUI::skin()->label;
    s.fontSize = 28;
    for (int i = 0; i < 40; ++i) GUI::Label(Rect(10, 10 + i * 22.0f, 520, 22), "Player 12 scored 3450 points", s);
  }
};

void BM_GuiLabels(benchmark::State& state) {
  Screen::SetSize(540, 960);
  World world;
  world.AddModule<GuiModule>(world);
  world.CreateObject("board")->AddComponent<Scoreboard>();
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_GuiLabels);

void BM_WrapLines(benchmark::State& state) {
  auto font = Font::Default();
  std::string text =
      "Add the falling numbers to reach the target before the bar runs out; each correct sum fills the meter "
      "and each mistake drains it, so plan two moves ahead when the numbers speed up.";
  for (auto _ : state) benchmark::DoNotOptimize(font->WrapLines(text, 18, 260).size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapLines);

}  // namespace

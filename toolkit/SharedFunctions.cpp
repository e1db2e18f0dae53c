/*
 * Implements the shared helpers for object trees, sounds, digit boards, labels and text. Tree-wide
 * changes go through ForActiveTree, and sounds end in the class-level PlayOneShot, which checks
 * the switch. The Label overloads are layered: each sets one piece of global GUI state, calls a
 * simpler overload and puts the old value back, so the drawing itself happens in the plain one.
 * Digit boards split the number first, then set texture offsets and visibility slot by slot.
 */
#include "toolkit/SharedFunctions.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/UiEvent.h"
#include "toolkit/ApplicationSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cctype>
#include <cmath>
#include <string>

namespace tf {

namespace {

// Calls fn on the object before its children. The root is not tested, while an inactive or
// destroyed child cuts off its whole subtree, active grandchildren included.
template <typename F>
void ForActiveTree(GameObject& object, const F& fn) {
  fn(object);
  for (Transform* child : object.transform().children()) {
    GameObject& go = child->gameObject();
    if (go.activeSelf() && !go.isDestroyed()) ForActiveTree(go, fn);
  }
}

// Puts the GUI matrix back however the draw ends.
struct MatrixRestore {
  // The matrix is captured when the struct is constructed, so it must be declared before SetMatrix
  // is called.
  Matrix4 saved = GUI::matrix();
  ~MatrixRestore() { GUI::SetMatrix(saved); }
};

// The cast matters because isupper is undefined for negative values, which a plain char can hold
// for non-ASCII bytes.
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// ---------------------------------------------------------------- templates and renderers

GameObject* SharedFunctions::AttachTemplate(Transform& parent, const GameObject& templateObject) {
  const Transform& t = templateObject.transform();
  Vector3 position = t.position();
  Quaternion rotation = t.rotation();
  Vector3 scale = t.localScale();
  GameObject* copy = parent.gameObject().world().Instantiate(templateObject, &parent);
  if (!copy) return nullptr;
  Transform& ct = copy->transform();
  // World values are written as local ones on purpose: a template at x = 2 under an unrotated,
  // unscaled parent at x = 10 ends at world x = 12.
  ct.SetLocalPosition(position);
  ct.SetLocalScale(scale);
  ct.SetLocalRotation(rotation);
  return copy;
}

void SharedFunctions::SetAlpha(Renderer& renderer, float alpha) {
  if (auto material = renderer.material()) {
    Color c = material->color();
    c.a = alpha;
    material->SetColor(c);
  }
  // Runs even without a material, so visibility still follows alpha.
  renderer.SetEnabled(alpha > 0);
}

void SharedFunctions::SetRenderingEnabled(GameObject& root, bool enabled) {
  ForActiveTree(root, [enabled](GameObject& go) {
    for (Renderer* r : go.GetComponents<Renderer>()) r->SetEnabled(enabled);
  });
}

void SharedFunctions::SampleAnimation(Animation& animation, std::string_view clipName, float time) {
  AnimationState* state = animation.GetState(clipName);
  if (!state) {
    LogErrorF("SampleAnimation: no clip \"{}\" on {}", clipName, animation.transform().Path());
    return;
  }
  // A state that never played has weight 0, which samples nothing.
  float weight = state->weight;
  // Sampling reads the state's time, enabled flag and weight, so all three are set first.
  // Afterwards the weight is restored, but the state stays disabled and keeps the sampled time.
  state->time = time;
  state->enabled = true;
  state->weight = 1;
  animation.Sample();
  state->enabled = false;
  state->weight = weight;
}

void SharedFunctions::PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volume) {
  // A null clip is dropped silently here, which lets the callers pass on a lookup result
  // unchecked.
  if (!clip || !ApplicationSettings::IsSoundsEnabled()) return;
  source.PlayOneShot(clip, volume);
}

void SharedFunctions::PlayOneShot(const AudioClipPtr& clip) {
  auto* source = GetComponent<AudioSource>();
  if (!source) {
    LogWarning("No AudioSource Attached!");
    return;
  }
  PlayOneShot(*source, clip, 1.0f);
}

void SharedFunctions::PlayOneShot(const std::string& clipName) {
  auto* source = GetComponent<AudioSource>();
  if (!source) {
    LogWarning("No AudioSource Attached!");
    return;
  }
  PlayOneShot(*source, AudioSystem::Of(gameObject().world()).Clip(clipName), 1.0f);
}

void SharedFunctions::SetLayer(GameObject& object, int layer) {
  ForActiveTree(object, [layer](GameObject& go) { go.SetLayer(layer); });
}

// ---------------------------------------------------------------- digit boards

std::vector<int> SharedFunctions::SplitDigit(int64_t n, int slotCount, bool iAlignLeft) {
  std::vector<int> digits;
  if (slotCount <= 0) return digits;
  // Magnitude as unsigned so the most negative value has one too.
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string text = std::to_string(magnitude);
  const int k = slotCount;
  // Too long a number loses its leading digits: 12345 on three slots becomes 345.
  if (static_cast<int>(text.size()) > k) text.erase(0, text.size() - static_cast<size_t>(k));
  const int len = static_cast<int>(text.size());
  digits.resize(static_cast<size_t>(k), 0);
  for (int i = 0; i < k; ++i) {
    if (iAlignLeft) {
      // The text is shifted right by k - len. For 42 on four slots, slot 2 reads text[0] and slot
      // 3 reads text[1], giving 0, 0, 4, 2.
      if (i >= k - len) digits[static_cast<size_t>(i)] = text[static_cast<size_t>(len + i - k)] - '0';
    } else {
      // Here the same 42 gives 4, 2, 0, 0.
      if (i < len) digits[static_cast<size_t>(i)] = text[static_cast<size_t>(i)] - '0';
    }
  }
  return digits;
}

bool SharedFunctions::IsDigitSlotShown(int64_t n, int slotIndex, int slotCount, bool iAlignLeft) {
  // Mirrors the index when iAlignLeft is clear, so one rule serves both layouts: b counts toward
  // the ones place, which is at slotCount - 1.
  const int b = iAlignLeft ? slotIndex : slotCount - 1 - slotIndex;
  double magnitude = std::fabs(static_cast<double>(n));
  // Zero is below every power of ten and would hide the whole board, so the ones position is kept.
  if (magnitude <= 0) return b == slotCount - 1;
  // A slot shows once the number reaches its place value. For 42 on four slots, b = 2 needs 10 and
  // shows, while b = 1 needs 100 and hides.
  return magnitude >= std::pow(10.0, slotCount - 1 - b);
}

void SharedFunctions::ApplyDigits(int64_t n, const std::vector<Renderer*>& slots, bool iAlignLeft,
                                  bool iHideTrailingZeros) {
  const int k = static_cast<int>(slots.size());
  std::vector<int> digits = SplitDigit(n, k, iAlignLeft);
  for (int i = 0; i < k; ++i) {
    Renderer* slot = slots[static_cast<size_t>(i)];
    // Null slots stay in the list and are skipped here, so the slots after them keep their digit
    // positions.
    if (!slot) continue;
    if (auto material = slot->material())
      material->SetMainTextureOffset(Vector2(static_cast<float>(digits[static_cast<size_t>(i)]) * 0.1f, 0));
    // Sets the active flag both ways, so a hidden slot returns when the number grows.
    if (iHideTrailingZeros) slot->gameObject().SetActive(IsDigitSlotShown(n, i, k, iAlignLeft));
  }
}

// ---------------------------------------------------------------- labels

float SharedFunctions::GetFontScaleFactor() { return static_cast<float>(Screen::height()) / 480.0f; }

float SharedFunctions::Label(const Rect& rect, std::string_view text, float fontScale) {
  const float s = fontScale;
  // Written as !(s > 0) so that NaN is rejected too. It must come before the divisions by s and
  // before the matrix changes.
  if (!(s > 0) || !std::isfinite(s)) return 0;
  MatrixRestore restore;
  // The scale is applied inside the current matrix, so the rectangle is divided by s below to keep
  // its place and size while the text grows.
  GUI::SetMatrix(restore.saved * glm::scale(Matrix4(1.0f), Vector3(s, s, 1)));
  // Wrapping is measured in unscaled units. With s = 2, a width of 200 wraps at 100, and a text
  // height of 15 is returned as 30.
  const float height = GUI::skin()->label.CalcHeight(text, rect.width / s) * s;
  // A rectangle without a positive height takes the measured one. The return value is the text
  // height in either case.
  const float drawHeight = rect.height > 0 ? rect.height : height;
  GUI::Label(Rect(rect.x / s, rect.y / s, rect.width / s, drawHeight / s), text);
  return height;
}

float SharedFunctions::Label(const Rect& rect, std::string_view text, float fontScale, const Color& color) {
  Color previous = GUI::color();
  GUI::SetColor(color);
  float height = Label(rect, text, fontScale);
  GUI::SetColor(previous);
  return height;
}

float SharedFunctions::Label(const Rect& rect, std::string_view text, float fontScale, const Color& color,
                             const std::shared_ptr<Font>& font) {
  // The skin is held so the restore lands on the same one even if a draw swapped skins.
  std::shared_ptr<GUISkin> skin = GUI::skin();
  // The font is changed on the shared skin itself, so other labels would pick it up if it were not
  // put back.
  std::shared_ptr<Font> previous = skin->label.font;
  skin->label.font = font;
  float height = Label(rect, text, fontScale, color);
  skin->label.font = previous;
  return height;
}

float SharedFunctions::Label(const Rect& rect, std::string_view text, float fontScale, const Color& color,
                             const std::shared_ptr<Font>& font, TextAnchor alignment) {
  std::shared_ptr<GUISkin> skin = GUI::skin();
  TextAnchor previous = skin->label.alignment;
  skin->label.alignment = alignment;
  float height = Label(rect, text, fontScale, color, font);
  skin->label.alignment = previous;
  return height;
}

float SharedFunctions::Label(const Rect& rect, std::string_view text, float fontScale,
                             const std::shared_ptr<GUISkin>& skin) {
  std::shared_ptr<GUISkin> previous = GUI::skin();
  // The skin must be swapped before the inner call, which reads GUI::skin() for measuring.
  GUI::SetSkin(skin);
  float height = Label(rect, text, fontScale);
  GUI::SetSkin(previous);
  return height;
}

Rect SharedFunctions::AnchorRect(const Camera& camera, const Transform& topLeft, const Transform& bottomRight) {
  Vector3 p = camera.WorldToScreenPoint(topLeft.position());
  Vector3 q = camera.WorldToScreenPoint(bottomRight.position());
  // Screen y grows upward and GUI y downward, hence the flip: on a 960-pixel screen, y = 900
  // becomes 60. The absolute values keep the size positive, but the corner is always taken from
  // topLeft.
  return Rect(p.x, static_cast<float>(Screen::height()) - p.y, std::fabs(q.x - p.x), std::fabs(q.y - p.y));
}

float SharedFunctions::Label(const Camera& camera, const Transform& topLeft, const Transform& bottomRight,
                             std::string_view text, float fontScale, const Color& color,
                             const std::shared_ptr<Font>& font, TextAnchor alignment) {
  return Label(AnchorRect(camera, topLeft, bottomRight), text, fontScale, color, font, alignment);
}

float SharedFunctions::Label(const Camera& camera, const Transform& topLeft, const Transform& bottomRight,
                             std::string_view text, float fontScale, const std::shared_ptr<GUISkin>& skin) {
  return Label(AnchorRect(camera, topLeft, bottomRight), text, fontScale, skin);
}

// ---------------------------------------------------------------- text

std::string SharedFunctions::GetLocalizedString(std::string_view /*key*/, std::string_view defaultText) {
  return std::string(defaultText);
}

std::string SharedFunctions::AddSpacesToSentence(std::string_view text, bool preserveAcronyms) {
  bool blank = true;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
  // Whitespace-only text becomes an empty string; this also covers empty input, which text[0]
  // below could not handle.
  if (blank) return {};
  std::string out;
  out.reserve(text.size() * 2);
  out.push_back(text[0]);
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const char p = text[i - 1];
    if (IsUpper(c)) {
      // The space test avoids doubling a gap that is already there. Digits count as word
      // characters, so "Level2A" becomes "Level2 A".
      const bool afterWord = p != ' ' && !IsUpper(p);
      // Splits before the last capital of a run when a non-capital follows: in "PDFFile" the
      // second F is followed by i. The length test guards text[i + 1], so a run that ends the text
      // stays whole.
      const bool endsAcronym = preserveAcronyms && IsUpper(p) && i < text.size() - 1 && !IsUpper(text[i + 1]);
      if (afterWord || endsAcronym) out.push_back(' ');
    }
    out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------- scene

void SharedFunctions::Fields(FieldTable<SharedFunctions>&) {}

TF_REGISTER_COMPONENT(SharedFunctions);

namespace {
// The constant exists to run the registration during static initialization. The handler passes a
// string, which selects the clip-name overload.
const bool kHandlersRegistered = [] {
  UiMethods::Register<SharedFunctions>("SharedFunctions", "PlayOneShot",
                                       [](SharedFunctions& s, const UiArg& a) { s.PlayOneShot(a.AsString()); });
  return true;
}();
}  // namespace

}  // namespace tf

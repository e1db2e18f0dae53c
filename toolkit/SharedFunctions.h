// The helper library every screen and mini-game calls: template copies under a parent,
// renderer alpha and visibility, digit boards, clip posing, one-shot sounds behind the sound
// switch, layers, the device-class constants, scaled immediate-mode labels and text helpers.
// Everything is class-level except PlayOneShot(clip name), which a scene button binds to a
// SharedFunctions component ("SharedFunctions" "PlayOneShot", string argument = clip name).
//
// Rules this library keeps where callers could differ:
// - "Active descendants" are the children, grandchildren ... reached through objects whose own
//   active flag is set; the given root itself always counts, active or not.
// - SplitDigit of a negative number shows its digits without the sign (|n|); the padding rule
//   then treats it as |n|. Number types are 64-bit so |INT_MIN| is no trouble.
// - A label drawn with a font scale that is not a positive finite number (0 while the window
//   is minimised) draws nothing, leaves the GUI state untouched and returns 0.
// - Null entries of renderer arrays are skipped; SampleAnimation on an unknown clip logs an
//   error and poses nothing.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

class Animation;
class AudioSource;
class Camera;
class Font;
class GUISkin;

class SharedFunctions : public Component {
  TF_COMPONENT(SharedFunctions)

 public:
  // --- templates, renderers, animation, sound, layers

  // Copies the template under `parent`; the template's world placement becomes the copy's
  // local placement (local scale taken as is). The copy is named template name + "(Clone)".
  static GameObject* AttachTemplate(Transform& parent, const GameObject& templateObject);

  // Alpha of the renderer's own material colour (rgb kept); the renderer is enabled exactly
  // when alpha > 0.
  static void SetAlpha(Renderer& renderer, float alpha);

  // Every renderer on `root` and its active descendants.
  static void SetRenderingEnabled(GameObject& root, bool enabled);
  // Every renderer of the array: Renderer*, Ref<MeshRenderer> ... (null entries skipped).
  template <typename Range>
    requires std::ranges::range<Range>
  static void SetRenderingEnabled(const Range& renderers, bool enabled) {
    for (const auto& entry : renderers) {
      Renderer* r = ToRenderer(entry);
      if (r) r->SetEnabled(enabled);
    }
  }

  // Poses the object at `time` seconds of the named clip without playing it.
  static void SampleAnimation(Animation& animation, std::string_view clipName, float time);

  // Plays the clip once at `volume`, only while the sound switch is on.
  static void PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volume);
  // On this component's object: the named clip (clip library) at volume 1 through the class
  // form; logs "No AudioSource Attached!" when the object has no audio source.
  void PlayOneShot(const std::string& clipName);
  void PlayOneShot(const AudioClipPtr& clip);

  // The layer on the object and on every active descendant.
  static void SetLayer(GameObject& object, int layer);

  // --- digit boards

  // The last k decimal digits of |n| over k slots: right-aligned (zeros first) with
  // iAlignLeft set, left-aligned (zeros after) with it clear. Empty for k <= 0.
  static std::vector<int> SplitDigit(int64_t n, int slotCount, bool iAlignLeft);

  // Sets each slot's main-texture offset to (digit * 0.1, 0) on its own material; with
  // iHideTrailingZeros the padding slots' objects are hidden (one "0" stays for 0).
  template <typename Range>
    requires std::ranges::range<Range>
  static void SplitDigit(int64_t n, const Range& board, bool iAlignLeft, bool iHideTrailingZeros) {
    std::vector<Renderer*> slots;
    for (const auto& entry : board) slots.push_back(ToRenderer(entry));
    ApplyDigits(n, slots, iAlignLeft, iHideTrailingZeros);
  }
  // Whether slot i of a board of k slots shows for number n (the padding rule).
  static bool IsDigitSlotShown(int64_t n, int slotIndex, int slotCount, bool iAlignLeft);

  // --- device classes (constants: the tall-screen-with-notch layout is the one that holds)
  static constexpr bool IsIPAD() { return false; }
  static constexpr bool IsIphone4() { return false; }
  static constexpr bool IsIphone5() { return false; }
  static constexpr bool IsIphoneX() { return true; }

  // --- immediate-mode labels (GUI pass); each returns the text height in screen pixels

  static float GetFontScaleFactor();
  static float Label(const Rect& rect, std::string_view text, float fontScale);
  static float Label(const Rect& rect, std::string_view text, float fontScale, const Color& color);
  static float Label(const Rect& rect, std::string_view text, float fontScale, const Color& color,
                     const std::shared_ptr<Font>& font);
  static float Label(const Rect& rect, std::string_view text, float fontScale, const Color& color,
                     const std::shared_ptr<Font>& font, TextAnchor alignment);
  static float Label(const Rect& rect, std::string_view text, float fontScale, const std::shared_ptr<GUISkin>& skin);
  static float Label(const Camera& camera, const Transform& topLeft, const Transform& bottomRight,
                     std::string_view text, float fontScale, const Color& color, const std::shared_ptr<Font>& font,
                     TextAnchor alignment);
  static float Label(const Camera& camera, const Transform& topLeft, const Transform& bottomRight,
                     std::string_view text, float fontScale, const std::shared_ptr<GUISkin>& skin);
  // The GUI rectangle (origin top-left) spanned by two anchors seen through the camera.
  static Rect AnchorRect(const Camera& camera, const Transform& topLeft, const Transform& bottomRight);

  // --- text and arrays

  static std::string GetLocalizedString(std::string_view key, std::string_view defaultText);
  // "GoldLeague" -> "Gold League"; with preserveAcronyms "PDFFile" -> "PDF File".
  static std::string AddSpacesToSentence(std::string_view text, bool preserveAcronyms);

  // Fisher-Yates from the last element down, drawing from the engine's Random.
  template <typename T>
  static void ShuffleArray(std::span<T> items) {
    for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
      int j = Random::Range(0, i + 1);
      std::swap(items[i], items[j]);
    }
  }
  template <typename T>
  static void ShuffleArray(std::vector<T>& items) {
    ShuffleArray(std::span<T>(items));
  }

  static void Fields(FieldTable<SharedFunctions>& t);

 private:
  static Renderer* ToRenderer(Renderer* r) { return r; }
  template <typename T>
  static Renderer* ToRenderer(const Ref<T>& r) {
    return r.Get();
  }
  template <typename T>
  static Renderer* ToRenderer(T* r) {
    return r;
  }
  static void ApplyDigits(int64_t n, const std::vector<Renderer*>& slots, bool iAlignLeft, bool iHideTrailingZeros);
};

}  // namespace tf

// Keyframed float curves on properties of an object and its descendants, played by Animator
// states and by the clip Animation component. Loaded from assets/clips/<name>.json through
// Assets::Get<AnimationClip>(name), or built from JSON in code with FromJson.
//
// File format:
//   { "name": "intro",          // the clip's (and its Animation state's) name; default: the
//                               // file's name, so games can keep prefixed files ("gb_intro")
//     "length": 1.0,            // seconds; default: the last key time over all curves
//     "frameRate": 30,          // keys may give "frame" instead of "t" (t = frame / frameRate)
//     "wrapMode": "loop",       // once | loop | pingPong | clampForever (also "ping-pong" ...)
//     "curves": [ { "path": "Lamp/Glow", "type": "Transform", "property": "localPosition.x",
//                   "interpolation": "smooth",   // constant | linear | smooth (default linear)
//                   "keys": [ {"t": 0, "v": 0}, {"t": 0.5, "v": 2, "inTangent": 0, "outTangent": 1} ] } ] }
// Rules:
// - Keys are sorted by time on load; two keys at one time make a jump. Before the first key the
//   curve holds the first value, after the last key the last value.
// - constant holds a key's value up to (not including) the next key's time.
// - smooth is cubic Hermite; a tangent left out is chosen automatically: 0 at the first and
//   last key and at a key that is a local peak or dip (so the curve never overshoots there),
//   otherwise the slope between its two neighbours.
// - A malformed file (bad JSON, unknown wrap mode or interpolation, a curve without keys, a key
//   without a time or value) fails the load with an error naming the file and the field.
#pragma once

#include "engine/scene/Asset.h"

#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class GameObject;

enum class WrapMode {
  Once,          // plays to the end; the clip Animation component stops it there
  Loop,
  PingPong,
  ClampForever,  // holds the last pose and keeps playing (normalized time grows past 1)
};

enum class CurveInterpolation { Constant, Linear, Smooth };

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes in value per second; NaN until set (auto tangents fill them in).
  float inTangent = std::numeric_limits<float>::quiet_NaN();
  float outTangent = std::numeric_limits<float>::quiet_NaN();
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation);

  // Sorts the keys and fills every tangent left as NaN with an automatic one.
  void Prepare();
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  CurveInterpolation interpolation() const { return interpolation_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
  CurveInterpolation interpolation_ = CurveInterpolation::Linear;
};

// One animated property: the object at `path` below the animated one ("" is the object
// itself), the component type name ("Transform", "GameObject", "MeshRenderer" ...) and the
// property name registered in AnimationBindings.
struct ClipCurve {
  std::string path;
  std::string type;
  std::string property;
  AnimationCurve curve;
};

class AnimationClip final : public Asset {
 public:
  float length = 0;
  float frameRate = 30;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<ClipCurve> curves;

  // Parses a clip; null with `error` filled on bad input. `name` is used for messages only.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& data, std::string_view name,
                                                 std::string* error = nullptr);
  // Reads assets/clips/<name>.json (what the registered asset loader calls).
  static std::shared_ptr<AnimationClip> LoadFile(std::string_view name);

  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
  // Clip time for an unbounded play time under `mode`: repeats, bounces or clamps to [0, length].
  float WrapTime(float time, WrapMode mode) const;
  float WrapTime(float time) const { return WrapTime(time, wrapMode); }

  // Writes every curve at `time` (wrapped by the clip's mode) onto `root` and its descendants.
  // Resolves properties by name on every call: for tools and tests, not for per-frame playback.
  void SampleAnimation(GameObject& root, float time) const;
};

// "once", "Loop", "ping-pong", "clamp_forever" ... (case and separators ignored). False when
// unknown.
bool ParseWrapMode(std::string_view text, WrapMode& out);
const char* WrapModeName(WrapMode mode);

}  // namespace tf

/*
 * Evaluates keyframe curves, wraps clip time and builds clips from JSON. FromJson validates each
 * field, turns key positions into seconds and hands the keys to AnimationCurve, whose constructor
 * sorts them and fills in missing tangents, so Evaluate can search and interpolate without further
 * checks. The parsing helpers report problems by throwing ParseError, which FromJson catches and
 * turns into a null result with a message. SampleAnimation applies a single clip to an object
 * through a temporary PoseBuffer.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/JsonAssetFile.h"

#include "engine/anim/PoseBuffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tf {

// --- curves

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
  Prepare();
}

void AnimationCurve::Prepare() {
  // The stable sort keeps keys with equal times in their given order, which makes a jump possible:
  // with values 0 then 10 at an inner time 1, the curve runs towards 0 before 1 and gives 10 at 1.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    float slope = 0;
    if (i > 0 && i + 1 < n) {
      const Keyframe& p = keys_[i - 1];
      const Keyframe& k = keys_[i];
      const Keyframe& q = keys_[i + 1];
      // Only a key between a lower and a higher neighbour gets a slope: values 0, 2, 4 at times 0,
      // 1, 3 give (4 - 0) / (3 - 0), about 1.33. Peaks, valleys, plateaus and the end keys stay
      // flat, so an inner peak is not overshot.
      bool monotonic = (k.value - p.value) * (q.value - k.value) > 0;
      if (monotonic && q.time > p.time) slope = (q.value - p.value) / (q.time - p.time);
    }
    // NaN marks a tangent as not given. Explicit values, including the infinite ones that make
    // steps, are kept.
    if (std::isnan(keys_[i].inTangent)) keys_[i].inTangent = slope;
    if (std::isnan(keys_[i].outTangent)) keys_[i].outTangent = slope;
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Outside the keys the end values hold. These two returns also guarantee that the search below
  // finds a key after `time` and that one exists before it.
  if (time <= keys_.front().time || keys_.size() == 1) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  const float s = (time - k0.time) / dt;
  switch (interpolation_) {
    case CurveInterpolation::Constant:
      return k0.value;
    case CurveInterpolation::Linear:
      return k0.value + (k1.value - k0.value) * s;
    case CurveInterpolation::Smooth: {
      // Tangents are slopes in value per second, so the Hermite terms scale them by dt. With
      // values 0 and 10, flat tangents and s = 0.25, h01 is 0.15625 and the result is 1.5625,
      // where linear gives 2.5.
      const float m0 = k0.outTangent, m1 = k1.inTangent;
      // An infinite tangent is a step, as in hand-made "hold" keys.
      if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
      const float s2 = s * s, s3 = s2 * s;
      const float h00 = 2 * s3 - 3 * s2 + 1;
      const float h10 = s3 - 2 * s2 + s;
      const float h01 = -2 * s3 + 3 * s2;
      const float h11 = s3 - s2;
      return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
    }
  }
  return k0.value;
}

// --- wrap modes

namespace {

// Makes spellings comparable: "Ping-Pong", "ping_pong" and "pingPong" all become "pingpong". The
// unsigned char cast is needed because std::tolower is undefined for negative char values.
std::string Squash(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '-' && c != '_' && c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

// Returns false and leaves `out` untouched for unknown text. Note that "clamp" means Once; holding
// the last pose needs "clampforever".
bool ParseWrapMode(std::string_view text, WrapMode& out) {
  std::string s = Squash(text);
  if (s == "once" || s == "clamp") out = WrapMode::Once;
  else if (s == "loop" || s == "repeat") out = WrapMode::Loop;
  else if (s == "pingpong") out = WrapMode::PingPong;
  else if (s == "clampforever") out = WrapMode::ClampForever;
  else return false;
  return true;
}

// The names returned here are accepted by ParseWrapMode, so a mode survives being written and read
// back.
const char* WrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Once: return "once";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "pingPong";
    case WrapMode::ClampForever: return "clampForever";
  }
  return "once";
}

float AnimationClip::WrapTime(float time, WrapMode mode) const {
  // A clip whose only keys are at time 0 has length 0 by default; it has a single pose and nothing
  // to repeat over.
  if (length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: return Repeat(time, length);
    case WrapMode::PingPong: return PingPong(time, length);
    // Both modes clamp the same way here. Stopping a finished Once clip is up to whoever plays it.
    case WrapMode::Once:
    case WrapMode::ClampForever: return Clamp(time, 0.0f, length);
  }
  return Clamp(time, 0.0f, length);
}

// --- loading

namespace {

// Carries a finished message from the helpers to the catch in FromJson.
struct ParseError {
  std::string text;
};

float NumberField(const nlohmann::json& o, const char* key, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) throw ParseError{where + ": '" + key + "' must be a number"};
  return it->get<float>();
}

// Missing and null both mean the fallback. A string other than the listed infinities falls through
// to the "must be a number" error.
float OptionalNumber(const nlohmann::json& o, const char* key, float fallback, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (it->is_string()) {
    // JSON has no infinity; "inf"/"-inf" tangents make steps.
    std::string s = it->get<std::string>();
    if (s == "inf" || s == "+inf" || s == "Infinity") return INFINITY;
    if (s == "-inf" || s == "-Infinity") return -INFINITY;
  }
  if (!it->is_number()) throw ParseError{where + ": '" + key + "' must be a number"};
  return it->get<float>();
}

std::string OptionalString(const nlohmann::json& o, const char* key, const std::string& fallback,
                           const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw ParseError{where + ": '" + key + "' must be a string"};
  return it->get<std::string>();
}

CurveInterpolation ParseInterpolation(const std::string& text, const std::string& where) {
  std::string s = Squash(text);
  if (s == "constant" || s == "step") return CurveInterpolation::Constant;
  if (s == "linear") return CurveInterpolation::Linear;
  if (s == "smooth" || s == "hermite" || s == "cubic") return CurveInterpolation::Smooth;
  throw ParseError{where + ": unknown interpolation '" + text + "' (constant, linear or smooth)"};
}

}  // namespace

// Returns null on the first problem and stores the message if `error` is given; a half-built clip
// is never returned. A "name" in the data replaces the one passed in, but messages keep using the
// passed name.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, std::string_view name,
                                                       std::string* error) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::string(name);
  const std::string where = "clip '" + std::string(name) + "'";
  try {
    if (!data.is_object()) throw ParseError{where + ": must be a JSON object"};
    clip->name = OptionalString(data, "name", clip->name, where);
    if (clip->name.empty()) throw ParseError{where + ": 'name' must not be empty"};
    // Must be read before the curves, because keys given by frame are divided by it.
    clip->frameRate = OptionalNumber(data, "frameRate", 30, where);
    // Written as a negated comparison so that NaN is rejected too.
    if (!(clip->frameRate > 0)) throw ParseError{where + ": 'frameRate' must be above 0"};
    std::string wrap = OptionalString(data, "wrapMode", "once", where);
    if (!ParseWrapMode(wrap, clip->wrapMode))
      throw ParseError{where + ": unknown wrapMode '" + wrap + "' (once, loop, pingPong or clampForever)"};

    float lastKey = 0;
    auto curves = data.find("curves");
    if (curves != data.end() && !curves->is_null()) {
      if (!curves->is_array()) throw ParseError{where + ": 'curves' must be a list"};
      for (size_t ci = 0; ci < curves->size(); ++ci) {
        const auto& c = (*curves)[ci];
        std::string at = where + " curve " + std::to_string(ci);
        if (!c.is_object()) throw ParseError{at + ": must be an object"};
        ClipCurve curve;
        curve.path = OptionalString(c, "path", "", at);
        curve.type = OptionalString(c, "type", "", at);
        curve.property = OptionalString(c, "property", "", at);
        if (curve.type.empty()) throw ParseError{at + ": 'type' (component type name) is missing"};
        if (curve.property.empty()) throw ParseError{at + ": 'property' is missing"};
        // From here on, messages also name the property, since the index alone is hard to find in
        // a long list.
        at += " (" + curve.type + "." + curve.property + ")";
        CurveInterpolation interp = ParseInterpolation(OptionalString(c, "interpolation", "linear", at), at);
        auto keys = c.find("keys");
        if (keys == c.end() || !keys->is_array() || keys->empty())
          throw ParseError{at + ": 'keys' must be a non-empty list"};
        std::vector<Keyframe> frames;
        for (size_t ki = 0; ki < keys->size(); ++ki) {
          const auto& k = (*keys)[ki];
          std::string kat = at + " key " + std::to_string(ki);
          if (!k.is_object()) throw ParseError{kat + ": must be an object"};
          Keyframe f;
          // "t" wins when both are present. At a frameRate of 30, "frame": 15 becomes 0.5 seconds.
          if (k.contains("t")) f.time = NumberField(k, "t", kat);
          else if (k.contains("frame")) f.time = NumberField(k, "frame", kat) / clip->frameRate;
          else throw ParseError{kat + ": 't' (seconds) or 'frame' is missing"};
          f.value = NumberField(k, "v", kat);
          // A missing tangent keeps the Keyframe default, and AnimationCurve computes those that
          // are NaN.
          f.inTangent = OptionalNumber(k, "inTangent", f.inTangent, kat);
          f.outTangent = OptionalNumber(k, "outTangent", f.outTangent, kat);
          if (!std::isfinite(f.time) || f.time < 0) throw ParseError{kat + ": time must be 0 or more"};
          lastKey = std::max(lastKey, f.time);
          frames.push_back(f);
        }
        curve.curve = AnimationCurve(std::move(frames), interp);
        clip->curves.push_back(std::move(curve));
      }
    }
    // Without an explicit length the clip ends at the latest key of any curve: curves ending at
    // 0.5 and 2 give 2. An explicit length may be shorter or longer than that.
    clip->length = OptionalNumber(data, "length", lastKey, where);
    if (!std::isfinite(clip->length) || clip->length < 0) throw ParseError{where + ": 'length' must be 0 or more"};
  } catch (const ParseError& e) {
    if (error) *error = e.text;
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = where + ": " + e.what();
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(std::string_view name) {
  return LoadJsonAssetFile<AnimationClip>("clips", name);
}

// Poses the object once at full weight. The PoseBuffer is local, so the curves are bound again on
// each call, which makes this costlier than playing the clip through a component that keeps its
// buffer.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  PoseBuffer pose;
  pose.Reset(&root, "SampleAnimation");
  int index = pose.Bind(*this);
  // The order matters: the clip is bound before the frame starts, its sample is added inside an
  // open layer, and the pose is written once that layer is closed.
  pose.BeginFrame();
  pose.BeginLayer();
  pose.Add(index, WrapTime(time), 1);
  pose.EndLayer();
  pose.Write(false);
}

namespace {
// Initializing this constant registers the loader as a side effect during static initialization;
// the value itself is not read, hence maybe_unused.
const bool kClipLoaderRegistered [[maybe_unused]] = [] {
  Assets::RegisterLoader<AnimationClip>(
      [](std::string_view name) -> std::shared_ptr<Asset> { return AnimationClip::LoadFile(name); });
  return true;
}();
}  // namespace

}  // namespace tf

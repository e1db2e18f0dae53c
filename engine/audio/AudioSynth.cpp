/*
 * Turns a JSON recipe into audio samples by walking a tree of parts. Render reads the root
 * settings and treats the root as a layer; RenderGroup places and mixes children, and RenderPart
 * builds each one, calling back into RenderGroup for nested groups. Leaves are mono, then shaped
 * by envelope and filter before being mixed into the group's channels. The same walk runs dry to
 * validate and measure, so each helper must finish its checks and sizing before it returns early.
 * RenderRecipe renders at once, while DeferredRecipeText measures first and gives the clip a
 * function that makes the samples.
 */
#include "engine/audio/AudioSynth.h"

#include "engine/core/DiskCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace tf {

using nlohmann::json;

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kMaxSeconds = 20.0;
constexpr double kPi = std::numbers::pi;

// Carries a message that already includes the path of the faulty part. The public functions catch
// it and return null with that text.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// splitmix64: tiny, and the same on every platform (std distributions are not).
struct Rng {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 24 bits become a fraction in [0, 1), then map to [-1, 1). A float holds 24 significant
  // bits, so the cast cannot round the largest value up to 1.
  float Bipolar() { return static_cast<float>((Next() >> 40) / static_cast<double>(1ull << 24) * 2.0 - 1.0); }
};

// A rendered part: mono or the recipe's channel count, interleaved.
struct Buffer {
  int channels = 1;
  bool dry = false;  // a dry buffer has a length and no samples
  std::vector<float> data;
  size_t dryFrames = 0;
  // A frame is one sample for each channel, so 88,200 floats in two channels are 44,100 frames.
  // Code that sizes buffers must go through Frames and SetFrames, since data stays empty in a dry
  // buffer.
  size_t Frames() const { return dry ? dryFrames : data.size() / channels; }
  void SetFrames(size_t frames) {
    if (dry)
      dryFrames = frames;
    else
      data.resize(frames * channels, 0.0f);
  }
};

// A dry render reads and checks every key and sizes every buffer, but computes no sample: it
// gives a recipe's length and channels cheaply, and the same errors a full render would.
struct Context {
  bool dry = false;
  int channels = 1;
  uint64_t seed = 1;
  uint64_t randomParts = 0;  // counts parts that draw noise, in recipe order
  // Each noisy part gets its own generator from the seed and its position, so changing one part's
  // length does not alter the noise of the others. Adding a noisy part earlier in the recipe does
  // shift the later ones.
  Rng NextRng() { return Rng{seed * 0x100000001B3ull + (++randomParts) * 0x9E3779B97F4A7C15ull}; }
};

// Only an absent key gives the fallback. A present key of the wrong type throws, so a typing
// mistake in a recipe is not silently replaced by a default.
double Number(const json& node, const char* key, const std::string& path, double fallback) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (!it->is_number()) throw RecipeError(path + ": \"" + key + "\" must be a number");
  double v = it->get<double>();
  if (!std::isfinite(v)) throw RecipeError(path + ": \"" + key + "\" is not finite");
  return v;
}

double RequiredNumber(const json& node, const char* key, const std::string& path) {
  if (!node.contains(key)) throw RecipeError(path + ": missing \"" + key + "\"");
  // The fallback of 0 is never used, because the key is known to exist here.
  return Number(node, key, path, 0);
}

std::string String(const json& node, const char* key, const std::string& path, const std::string& fallback) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (!it->is_string()) throw RecipeError(path + ": \"" + key + "\" must be a string");
  return it->get<std::string>();
}

double Duration(const json& node, const std::string& path) {
  double d = RequiredNumber(node, "duration", path);
  if (d <= 0 || d > kMaxSeconds) throw RecipeError(path + ": duration must be in (0, 20] seconds");
  return d;
}

// Rounds to the nearest frame, so a positive duration shorter than half a frame becomes zero
// frames.
size_t FramesFor(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

// Numbers may be fractional: 60.5 lies a quarter tone above middle C. Names go through
// NoteNameToMidi and so give whole notes only.
double NoteValue(const json& v, const std::string& path, const char* key) {
  if (v.is_number()) {
    double m = v.get<double>();
    if (!std::isfinite(m) || m < 0 || m > 127) throw RecipeError(path + ": \"" + key + "\" MIDI note out of 0..127");
    return m;
  }
  if (v.is_string()) {
    if (auto m = NoteNameToMidi(v.get<std::string>())) return *m;
    throw RecipeError(path + ": \"" + key + "\" is not a note name: " + v.get<std::string>());
  }
  throw RecipeError(path + ": \"" + key + "\" must be a note name or MIDI number");
}

double CheckFrequency(double f, const std::string& path) {
  if (f < 20 || f > 20000) throw RecipeError(path + ": frequency " + std::to_string(f) + " Hz outside 20..20000");
  return f;
}

// Start frequency of a tone: "freq", "from" or "note".
double StartFrequency(const json& node, const std::string& path) {
  // The first key found wins, so "freq" hides "from" and "note" when several are present.
  if (node.contains("freq")) return CheckFrequency(Number(node, "freq", path, 0), path);
  if (node.contains("from")) return CheckFrequency(Number(node, "from", path, 0), path);
  if (node.contains("note")) return CheckFrequency(MidiToFrequency(NoteValue(node["note"], path, "note")), path);
  throw RecipeError(path + ": needs \"freq\", \"from\" or \"note\"");
}

// An empty result means the pitch stays constant. "to" takes precedence over "toNote".
std::optional<double> EndFrequency(const json& node, const std::string& path) {
  if (node.contains("to")) return CheckFrequency(Number(node, "to", path, 0), path);
  if (node.contains("toNote")) return CheckFrequency(MidiToFrequency(NoteValue(node["toNote"], path, "toNote")), path);
  return std::nullopt;
}

// PolyBLEP softens the steps of square and saw waves so high notes do not alias harshly.
double PolyBlep(double t, double dt) {
  // t is the phase in cycles and dt the phase step per sample. The result is zero except within
  // one step of the wrap, where it runs from 0 up to 1 just before it and from -1 back to 0 after
  // it. Added to a jump from -1 to 1, both sides meet at 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Renders a mono tone of the given length. f0 is a parameter rather than read from the node,
// because a chord calls this once per note with the same node. An end frequency in that node
// therefore applies to every note of the chord.
Buffer RenderTone(const json& node, const std::string& path, Context& ctx, double f0, double seconds) {
  const std::string wave = String(node, "wave", path, "sine");
  const auto f1 = EndFrequency(node, path);
  const bool linearGlide = String(node, "curve", path, "exp") == "linear";
  const double duty = std::clamp(Number(node, "duty", path, 0.5), 0.05, 0.95);
  const size_t frames = FramesFor(seconds);
  Buffer out;
  out.dry = ctx.dry;
  out.SetFrames(frames);

  if (wave == "pluck") {
    // Karplus-Strong: a noise burst circulating in a delay line one period long, averaged each
    // pass so the highs die first like a plucked string.
    const double damping = std::clamp(Number(node, "damping", path, 0.996), 0.8, 1.0);
    // The line length sets the pitch and is a whole number of samples. At 44,100 samples a second,
    // 440 Hz needs 100.2, so 100 is used and the note sounds at 441 Hz. The minimum of 2 leaves a
    // neighbour to average with.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / f0)));
    // Taken before the dry return so that both kinds of render count random parts alike.
    Rng rng = ctx.NextRng();
    if (ctx.dry) return out;
    std::vector<float> line(period);
    for (float& s : line) s = rng.Bipolar();
    size_t idx = 0;
    for (size_t i = 0; i < frames; ++i) {
      const size_t nextIdx = (idx + 1) % period;
      const float v = line[idx];
      out.data[i] = v;
      // The averaged value goes back into the slot just read and is heard one period later, so
      // each pass is duller and quieter. A damping of 1 leaves only the averaging.
      line[idx] = static_cast<float>(0.5 * (v + line[nextIdx]) * damping);
      idx = nextIdx;
    }
    return out;
  }

  // The name is resolved before the dry return, so a dry render also rejects an unknown wave.
  enum class Wave { Sine, Square, Triangle, Saw } kind;
  if (wave == "sine") kind = Wave::Sine;
  else if (wave == "square") kind = Wave::Square;
  else if (wave == "triangle") kind = Wave::Triangle;
  else if (wave == "saw") kind = Wave::Saw;
  else throw RecipeError(path + ": unknown wave '" + wave + "'");
  if (ctx.dry) return out;

  double phase = 0;  // in cycles, [0, 1)
  for (size_t i = 0; i < frames; ++i) {
    // Runs from 0 on the first frame to exactly 1 on the last; a single frame would otherwise
    // divide by zero.
    const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0;
    double f = f0;
    // The exponential glide covers equal musical intervals in equal times. From 200 to 800 Hz the
    // midpoint is 400 Hz, against 500 Hz for the linear one.
    if (f1) f = linearGlide ? f0 + (*f1 - f0) * t : f0 * std::pow(*f1 / f0, t);
    const double dt = f / kRate;
    double v = 0;
    switch (kind) {
      case Wave::Sine: v = std::sin(2 * kPi * phase); break;
      case Wave::Square: {
        // The wave rises at phase 0 and falls at phase duty. The second correction shifts the
        // phase so that the fall lies at 0, and is subtracted because the step goes down.
        v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        break;
      }
      // Rises from -1 at phase 0 to 1 at 0.5, then falls back. It has no jumps, so it gets no step
      // correction.
      case Wave::Triangle: v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
      case Wave::Saw: v = 2 * phase - 1 - PolyBlep(phase, dt); break;
    }
    out.data[i] = static_cast<float>(v);
    // The phase is accumulated instead of computed from time, so a changing frequency bends the
    // wave without a jump. Taking off the whole part keeps it in [0, 1), as PolyBlep and the
    // shapes above require.
    phase += dt;
    phase -= std::floor(phase);
  }
  return out;
}

// Filters one white stream into the requested color. Pink and brown can pass beyond -1..1 here;
// limiting is left to the final clamp in Render.
Buffer RenderNoise(const json& node, const std::string& path, Context& ctx) {
  const double seconds = Duration(node, path);
  const std::string color = String(node, "color", path, "white");
  if (color != "white" && color != "pink" && color != "brown") throw RecipeError(path + ": unknown noise color '" + color + "'");
  Rng rng = ctx.NextRng();
  Buffer out;
  out.dry = ctx.dry;
  out.SetFrames(FramesFor(seconds));
  if (ctx.dry) return out;
  double b0 = 0, b1 = 0, b2 = 0, brown = 0;
  for (float& s : out.data) {
    const double w = rng.Bipolar();
    if (color == "white") {
      s = static_cast<float>(w);
    } else if (color == "pink") {  // three-pole approximation of a -3 dB/octave slope
      b0 = 0.99765 * b0 + w * 0.0990460;
      b1 = 0.96300 * b1 + w * 0.2965164;
      b2 = 0.57000 * b2 + w * 1.0526913;
      s = static_cast<float>((b0 + b1 + b2 + w * 0.1848) * 0.25);
    } else {  // leaky integration keeps brown noise from drifting off
      // Dividing by 1.02 makes the sum forget old input. A constant input of 1 settles at 1, so
      // the state stays within -1..1 before it is scaled by 3.5.
      brown = (brown + 0.02 * w) / 1.02;
      s = static_cast<float>(brown * 3.5);
    }
  }
  return out;
}

// Multiplies the buffer by an attack, decay, sustain and release curve. With no envelope given,
// declick adds fades of 2 ms in and 5 ms out so that a leaf does not start or stop with a click;
// otherwise the buffer is left unchanged.
void ApplyEnvelope(Buffer& buf, const json* env, const std::string& path, bool declick, bool dry) {
  double attack = 0, decay = 0, sustain = 1, release = 0;
  bool exp = false;
  if (env) {
    if (!env->is_object()) throw RecipeError(path + ": \"envelope\" must be an object");
    const std::string p = path + ".envelope";
    attack = Number(*env, "attack", p, 0);
    decay = Number(*env, "decay", p, 0);
    // A decay without a stated sustain fades to silence, while without a decay the level stays
    // full.
    sustain = Number(*env, "sustain", p, decay > 0 ? 0 : 1);
    release = Number(*env, "release", p, 0);
    const std::string curve = String(*env, "curve", p, "linear");
    if (curve != "linear" && curve != "exp") throw RecipeError(p + ": unknown curve '" + curve + "'");
    exp = curve == "exp";
    if (attack < 0 || decay < 0 || release < 0 || sustain < 0 || sustain > 1)
      throw RecipeError(p + ": times must be >= 0 and sustain in [0, 1]");
  } else if (declick) {
    attack = 0.002;
    release = 0.005;
  } else {
    return;
  }
  if (dry) return;
  const size_t frames = buf.Frames();
  const double total = frames / kRate;
  // The release lies inside the part's length and does not extend it. A release longer than the
  // part is shortened to fill it.
  release = std::min(release, total);
  const double gate = total - release;
  auto level = [&](double t) {
    // With zero attack this test is never true for t >= 0, so the division by zero is not reached.
    // The decay test below works the same way.
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return exp ? sustain + (1 - sustain) * std::exp(-5 * t / decay) : 1 + (sustain - 1) * t / decay;
    return sustain;
  };
  // The release starts from the level actually reached, even in mid-attack. For one second with
  // attack 0.1, decay 0.2, sustain 0.5 and release 0.3, the gate is at 0.7 and the level there
  // 0.5; at 0.85 a linear release is halfway, giving 0.25.
  const double atGate = level(gate);
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / kRate;
    double g;
    if (t < gate || release <= 0) {
      g = level(t);
    } else {
      const double r = (t - gate) / release;
      // An exponential alone would end at about 0.7 percent of its start; the factor (1 - r)
      // brings it down to zero.
      g = exp ? atGate * std::exp(-5 * r) * (1 - r) : atGate * (1 - r);
    }
    for (int c = 0; c < buf.channels; ++c) buf.data[i * buf.channels + c] *= static_cast<float>(g);
  }
}

// RBJ biquad, coefficients refreshed every few samples while the cutoff sweeps.
void ApplyFilter(Buffer& buf, const json& f, const std::string& path, bool dry) {
  const std::string p = path + ".filter";
  if (!f.is_object()) throw RecipeError(p + ": must be an object");
  const std::string type = String(f, "type", p, "lowpass");
  if (type != "lowpass" && type != "highpass" && type != "bandpass") throw RecipeError(p + ": unknown type '" + type + "'");
  const double f0 = CheckFrequency(RequiredNumber(f, "freq", p), p);
  // Without "to" both ends are equal, the ratio below is 1 and the cutoff stays fixed.
  const double f1 = f.contains("to") ? CheckFrequency(Number(f, "to", p, f0), p) : f0;
  const double q = std::clamp(Number(f, "q", p, 0.707), 0.1, 30.0);
  if (dry) return;
  const size_t frames = buf.Frames();
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  auto setup = [&](double freq) {
    // Keeps the cutoff below half the sample rate, where the formulas stop working. At 44,100
    // samples a second the cap is 19,845 Hz, so it also affects accepted values near 20,000.
    freq = std::min(freq, kRate * 0.45);
    const double w = 2 * kPi * freq / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    if (type == "lowpass") {
      b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
    } else if (type == "highpass") {
      b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
    } else {
      b0 = alpha; b1 = 0; b2 = -alpha;
    }
    a1 = -2 * cw; a2 = 1 - alpha;
    // Dividing by a0 here lets the sample loop leave it out.
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  };
  for (int c = 0; c < buf.channels; ++c) {
    // The history starts at zero for each channel, so the channels of a stereo buffer do not leak
    // into each other.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < frames; ++i) {
      // Frame 0 always passes this test, so the coefficients are set before first use and the
      // sweep restarts for each channel. The cutoff moves by ratio: from 200 to 3200 Hz it is 800
      // Hz halfway.
      if (i % 16 == 0) setup(f0 * std::pow(f1 / f0, frames > 1 ? static_cast<double>(i) / (frames - 1) : 0));
      float& s = buf.data[i * buf.channels + c];
      const double x = s;
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1; x1 = x; y2 = y1; y1 = y;
      s = static_cast<float>(y);
    }
  }
}

// "gainDb" takes precedence over "gain"; -20 dB gives 0.1. Negative linear gains are rejected, so
// a gain cannot invert a part.
double PartGain(const json& node, const std::string& path) {
  if (node.contains("gainDb")) return std::pow(10.0, Number(node, "gainDb", path, 0) / 20.0);
  double g = Number(node, "gain", path, 1);
  if (g < 0) throw RecipeError(path + ": gain must be >= 0");
  return g;
}

// Mixes `src` into `dst` from frame `at`, growing `dst`; mono into stereo uses the pan.
void MixInto(Buffer& dst, const Buffer& src, size_t at, double gain, double pan, bool dry) {
  if (dst.Frames() < at + src.Frames()) dst.SetFrames(at + src.Frames());
  if (dry) return;
  // Pan only turns down the opposite side: 0.5 gives left 0.5 and right 1, and the centre leaves
  // both at full gain.
  const double left = gain * (pan > 0 ? 1 - pan : 1), right = gain * (pan < 0 ? 1 + pan : 1);
  for (size_t i = 0; i < src.Frames(); ++i) {
    float* d = &dst.data[(at + i) * dst.channels];
    if (dst.channels == 1) {
      d[0] += static_cast<float>(src.data[i * src.channels] * gain);
    } else if (src.channels == 1) {
      d[0] += static_cast<float>(src.data[i] * left);
      d[1] += static_cast<float>(src.data[i] * right);
    } else {
      d[0] += static_cast<float>(src.data[i * 2] * left);
      d[1] += static_cast<float>(src.data[i * 2 + 1] * right);
    }
  }
}

void CheckLength(const Buffer& b, const std::string& path) {
  if (b.Frames() > FramesFor(kMaxSeconds)) throw RecipeError(path + ": recipe longer than 20 seconds");
}

// Declared ahead because groups and parts call each other for nested recipes.
Buffer RenderPart(const json& node, const std::string& path, Context& ctx);

// Each child lands at `start + its at` (layer) or after the previous child (sequence).
Buffer RenderGroup(const json& node, const std::string& path, Context& ctx, bool sequential) {
  auto it = node.find("parts");
  if (it == node.end() || !it->is_array()) throw RecipeError(path + ": needs a \"parts\" array");
  const double gap = Number(node, "gap", path, 0);
  Buffer out;
  out.channels = ctx.channels;
  out.dry = ctx.dry;
  double cursor = 0;
  size_t index = 0;
  for (const json& child : *it) {
    const std::string cpath = path + ".parts[" + std::to_string(index) + "]";
    if (!child.is_object()) throw RecipeError(cpath + ": must be an object");
    const double at = Number(child, "at", cpath, 0);
    if (at < 0) throw RecipeError(cpath + ": \"at\" must be >= 0");
    // In a sequence, "at" is an extra delay after the previous child. With a gap of 0.1, a first
    // child of 0.5 seconds and a second with "at" 0.05, the second starts at 0.65. A layer ignores
    // the gap.
    const double start = sequential ? cursor + at + (index > 0 ? gap : 0) : at;
    Buffer b = RenderPart(child, cpath, ctx);
    const size_t startFrame = FramesFor(start);
    // Checked before mixing, so an overlong child is refused before it can enlarge the group's
    // buffer.
    if (startFrame + b.Frames() > FramesFor(kMaxSeconds)) throw RecipeError(cpath + ": ends after 20 seconds");
    const double pan = std::clamp(Number(child, "pan", cpath, 0), -1.0, 1.0);
    MixInto(out, b, startFrame, PartGain(child, cpath), pan, ctx.dry);
    // Silence at the end of a part still counts towards the group's length.
    if (out.Frames() < startFrame + b.Frames()) out.SetFrames(startFrame + b.Frames());
    // Uses the rendered length, not the "duration" key, so a strummed chord or nested group pushes
    // the next child back by its full length.
    cursor = start + static_cast<double>(b.Frames()) / kRate;
    ++index;
  }
  return out;
}

// Builds one part in a fixed order: source, envelope, filter, length check. Pan, gain and "at"
// belong to placement and are read by the parent group.
Buffer RenderPart(const json& node, const std::string& path, Context& ctx) {
  const std::string type = String(node, "type", path, "");
  if (type.empty()) throw RecipeError(path + ": missing \"type\"");
  Buffer b;
  b.dry = ctx.dry;
  // Stays true for tones, sweeps and noise, which get the envelope or the default fades below. The
  // other types clear it.
  bool leaf = true;
  if (type == "tone" || type == "sweep") {
    if (type == "sweep" && !(node.contains("from") && node.contains("to")))
      throw RecipeError(path + ": a sweep needs \"from\" and \"to\"");
    b = RenderTone(node, path, ctx, StartFrequency(node, path), Duration(node, path));
  } else if (type == "chord") {
    if (!node.contains("root")) throw RecipeError(path + ": missing \"root\"");
    const double root = NoteValue(node["root"], path, "root");
    // Semitones above the root; the default is a major triad.
    std::vector<double> intervals{0, 4, 7};
    if (auto it = node.find("intervals"); it != node.end()) {
      if (!it->is_array() || it->empty()) throw RecipeError(path + ": \"intervals\" must be a non-empty array");
      intervals.clear();
      for (const json& v : *it) {
        if (!v.is_number()) throw RecipeError(path + ": intervals must be numbers");
        intervals.push_back(v.get<double>());
      }
    }
    const double seconds = Duration(node, path);
    const double strum = std::max(0.0, Number(node, "strum", path, 0));
    // Scales by the square root of the note count, since notes of different pitch add roughly by
    // power. Three notes get 0.577 each.
    const double noteGain = 1.0 / std::sqrt(static_cast<double>(intervals.size()));
    for (size_t i = 0; i < intervals.size(); ++i) {
      const double f = CheckFrequency(MidiToFrequency(root + intervals[i]), path);
      Buffer note = RenderTone(node, path, ctx, f, seconds);
      // Each note is shaped before mixing, so a strummed note has its own attack. The contains
      // test is needed because a const json object must not be indexed with a missing key.
      ApplyEnvelope(note, node.contains("envelope") ? &node["envelope"] : nullptr, path, true, ctx.dry);
      // Later notes start later at full length, so a strum of 0.03 makes a three-note chord 0.06
      // seconds longer than its "duration".
      MixInto(b, note, FramesFor(strum * i), noteGain, 0, ctx.dry);
    }
    leaf = false;  // envelope already applied per note
  } else if (type == "noise") {
    b = RenderNoise(node, path, ctx);
  } else if (type == "silence") {
    b.SetFrames(FramesFor(Duration(node, path)));
    leaf = false;
  } else if (type == "layer" || type == "sequence") {
    b = RenderGroup(node, path, ctx, type == "sequence");
    // A group has no default fades, since its leaves already have their own.
    if (node.contains("envelope")) ApplyEnvelope(b, &node["envelope"], path, false, ctx.dry);
    leaf = false;
  } else {
    throw RecipeError(path + ": unknown type '" + type + "'");
  }
  if (leaf) ApplyEnvelope(b, node.contains("envelope") ? &node["envelope"] : nullptr, path, true, ctx.dry);
  if (node.contains("filter")) ApplyFilter(b, node["filter"], path, ctx.dry);
  CheckLength(b, path);
  return b;
}

}  // namespace

// Reads a letter, any number of accidentals and an octave, with C4 as 60. "Bb3" is 11 - 1 + 48 =
// 58. The first letter may be in either case, but a flat must be a lower-case b, so "bb3" is the
// same note.
std::optional<int> NoteNameToMidi(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // Steps count from C because octave numbers change at C, although the table is indexed from A.
  static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSteps[letter - 'A'];
  size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) semitone += s[i++] == '#' ? 1 : -1;
  if (i >= s.size()) return std::nullopt;
  bool negative = false;
  if (s[i] == '-') {
    negative = true;
    ++i;
  }
  // Rejects a missing octave and more than two digits, which also keeps the sum below small.
  if (i >= s.size() || i + 2 < s.size()) return std::nullopt;
  int octave = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    octave = octave * 10 + (s[i] - '0');
  }
  if (negative) octave = -octave;
  const int midi = (octave + 1) * 12 + semitone;
  // Checked after the accidentals, which can cross the limits: "C-1" is 0 and valid, while "Cb-1"
  // is -1 and refused.
  if (midi < 0 || midi > 127) return std::nullopt;
  return midi;
}

// Note 69 is 440 Hz and 12 more doubles it. Fractional notes work, which chord intervals and
// numeric notes rely on.
double MidiToFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {

// The recipe's samples (zeros when dry) and channel count; throws on a bad recipe.
Buffer Render(const json& recipe, const std::string& name, bool dry) {
  {
    const std::string path = "recipe '" + name + "'";
    if (!recipe.is_object()) throw RecipeError(path + ": must be a JSON object");
    Context ctx;
    ctx.dry = dry;
    const double channels = Number(recipe, "channels", path, 1);
    if (channels != 1 && channels != 2) throw RecipeError(path + ": channels must be 1 or 2");
    ctx.channels = static_cast<int>(channels);
    const double seed = Number(recipe, "seed", path, 1);
    // Up to 2^53 a double holds every whole number exactly, so the seed survives JSON unchanged. A
    // fraction is cut off by the cast.
    if (seed < 0 || seed > 9007199254740992.0) throw RecipeError(path + ": seed must be in 0..2^53");
    ctx.seed = static_cast<uint64_t>(seed);
    // The root goes straight to the group step, so its "type", "envelope" and "filter" keys are
    // not read.
    Buffer b = RenderGroup(recipe, path, ctx, false);
    if (b.Frames() == 0) throw RecipeError(path + ": renders no samples");
    double gain = PartGain(recipe, path);
    if (recipe.contains("normalize")) {
      const double target = Number(recipe, "normalize", path, 1);
      if (target <= 0 || target > 1) throw RecipeError(path + ": normalize must be in (0, 1]");
      float peak = 0;
      for (float v : b.data) peak = std::max(peak, std::abs(v));
      // Normalizing multiplies the recipe's own gain instead of replacing it: gain 0.5 with
      // normalize 0.8 ends at a peak of 0.4. Silence is left alone to avoid dividing by zero, and
      // so is a dry buffer, which has no samples.
      if (peak > 0) gain *= target / peak;
    }
    if (!dry)
      for (float& v : b.data) v = std::clamp(static_cast<float>(v * gain), -1.0f, 1.0f);
    b.channels = ctx.channels;
    return b;
  }
}

// Bump when synthesis changes what a recipe sounds like, so cached samples are made again.
constexpr const char* kSynthVersion = "sound-recipe 1";

}  // namespace

AudioClipPtr RenderRecipe(const json& recipe, std::string name, std::string* error) {
  try {
    // The name is moved only after this returns, so the handlers below can still use it in their
    // messages.
    Buffer b = Render(recipe, name, false);
    if (error) error->clear();
    return std::make_shared<AudioClip>(std::move(name), b.channels, std::move(b.data));
  } catch (const RecipeError& e) {
    if (error) *error = e.what();
  } catch (const json::exception& e) {
    if (error) *error = "recipe '" + name + "': " + e.what();
  }
  return nullptr;
}

AudioClipPtr RenderRecipeText(const std::string& text, std::string name, std::string* error) {
  // Exceptions are turned off for parsing, so malformed text comes back as a discarded value.
  json recipe = json::parse(text, nullptr, false);
  if (recipe.is_discarded()) {
    if (error) *error = "recipe '" + name + "': not valid JSON";
    return nullptr;
  }
  return RenderRecipe(recipe, std::move(name), error);
}

// Reports recipe errors now but leaves the samples to a function held by the clip. The dry run
// supplies the channel and frame counts that the clip needs at creation.
AudioClipPtr DeferredRecipeText(const std::string& text, std::string name, std::string* error) {
  json recipe = json::parse(text, nullptr, false);
  if (recipe.is_discarded()) {
    if (error) *error = "recipe '" + name + "': not valid JSON";
    return nullptr;
  }
  Buffer measured;
  try {
    measured = Render(recipe, name, true);
  } catch (const RecipeError& e) {
    if (error) *error = e.what();
    return nullptr;
  } catch (const json::exception& e) {
    if (error) *error = "recipe '" + name + "': " + e.what();
    return nullptr;
  }
  if (error) error->clear();
  const int channels = measured.channels;
  const int64_t frames = static_cast<int64_t>(measured.Frames());
  // Captures copies, because the function can run after this call has returned and its arguments
  // are gone.
  auto make = [text, name, channels, frames]() -> std::vector<float> {
    // The size a full render must have: one second of stereo at 44,100 samples a second is 352,800
    // bytes. Cached data is checked against it, so the dry and full renders must agree on every
    // length.
    const size_t bytes = static_cast<size_t>(frames * channels) * sizeof(float);
    // The key covers the version and the text but not the name, so identical recipes under
    // different names share an entry. The name affects only error messages.
    uint64_t key = DiskCache::Key({kSynthVersion, text});
    std::vector<uint8_t> raw = DiskCache::ReadOrMake(
        "sounds", key,
        [&] {
          std::vector<uint8_t> out;
          try {
            Buffer b = Render(json::parse(text, nullptr, false), name, false);
            out.resize(b.data.size() * sizeof(float));
            std::memcpy(out.data(), b.data.data(), out.size());
          } catch (const std::exception&) {
          }
          return out;
        },
        [bytes](const std::vector<uint8_t>& cached) { return cached.size() == bytes; });
    // The cache deals in bytes, so they are copied into a float vector instead of being read in
    // place through a cast pointer.
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    return samples;
  };
  return std::make_shared<AudioClip>(std::move(name), channels, frames, std::move(make));
}

}  // namespace tf

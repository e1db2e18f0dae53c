// Renders synth recipes (JSON) into clips once, at load, so the game ships sound effects as a
// few lines of text. Rendering is deterministic: noise and plucks draw from a generator seeded
// by the recipe's "seed" (default 1) and the part's place in the recipe.
//
// A recipe is a layer: { "channels": 1|2, "seed": n, "gain": g | "gainDb": d, "normalize": peak,
//                        "parts": [ part, ... ] }
// Every part takes "at" (seconds of offset, default 0), "gain" (linear) or "gainDb", "pan"
// (-1 left .. 1 right; stereo recipes only), "envelope" and "filter" (below). Part types:
//   tone     "wave": sine|square|triangle|saw|pluck, "freq" Hz or "note" ("C4", "F#3", 60),
//            optional glide to "to" Hz / "toNote" with "curve": exp (default) | linear,
//            "duration" s, "duty" (square, default 0.5), "damping" (pluck, default 0.996)
//   sweep    a tone written with "from" and "to" Hz
//   chord    "root" (name or MIDI), "intervals" semitones (default [0,4,7]), "strum" seconds
//            between note starts, tone fields otherwise; each note gets gain / sqrt(count)
//   noise    "color": white|pink|brown, "duration"
//   silence  "duration"
//   layer    "parts" all starting at the layer's own offset
//   sequence "parts" one after another; a child's "at" is a gap before it, "gap" goes between all
// "envelope": { "attack", "decay", "sustain" (level), "release", "curve": linear|exp } in
// seconds; the release ends with the part. Tones, chords and noise without one get a 2 ms attack
// and 5 ms release so they do not click. "filter": { "type": lowpass|highpass|bandpass, "freq",
// "to" (sweeps exponentially over the part), "q" (default 0.707) }.
// The result is clamped to [-1, 1] after "normalize" (scale so the peak is that value) and gain.
// Limits: 20 s per recipe, 20 Hz-20 kHz tones; a bad recipe names the offending part.
#pragma once

#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tf {

AudioClipPtr RenderRecipe(const nlohmann::json& recipe, std::string name, std::string* error);
AudioClipPtr RenderRecipeText(const std::string& text, std::string name, std::string* error);
// The same clip, checked and measured now and synthesized when its samples are first wanted
// (AudioClip's deferred form), or read back from the disk cache (DiskCache.h) when this
// synthesizer made the same recipe before. The samples are the ones RenderRecipeText makes.
AudioClipPtr DeferredRecipeText(const std::string& text, std::string name, std::string* error);

// "A4" -> 69, "C#4"/"Db4" -> 61, "C-1" -> 0; nullopt when not a note name.
std::optional<int> NoteNameToMidi(std::string_view name);
double MidiToFrequency(double midi);

}  // namespace tf

/*
 * Turns small JSON recipes into audio clips and measures the samples: counts, zero crossings and
 * peaks stand in for length, pitch and level. Most tests go through Render, which reports a failed
 * render and hands back the clip. The table of bad recipes calls the renderer directly, because
 * there the error text is the result. The last two tests read assets/sounds by relative path, so
 * they depend on the working directory. They also touch process-wide state: one clears the log
 * before counting its lines, the other redirects the disk cache folder and puts it back.
 */
#include "AudioTestUtil.h"

#include "engine/audio/AudioSynth.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace tf::test {
namespace {

using nlohmann::json;

// Without an error pointer, a failed render is recorded here as a non-fatal test failure and null
// still comes back, so callers must assert on the clip before using it. With a pointer, nothing is
// recorded and the caller has to check the message.
AudioClipPtr Render(const json& recipe, std::string* error = nullptr) {
  std::string local;
  AudioClipPtr clip = RenderRecipe(recipe, "t", error ? error : &local);
  if (!clip && !error) ADD_FAILURE() << local;
  return clip;
}

// Counts neighbouring samples that differ in being negative. Zero counts as not negative, so -0.1,
// 0, 0.1 is one crossing, while 0.1, 0, 0.1 is none. A clip of fewer than two samples gives 0.
int ZeroCrossings(const AudioClip& c, int channel = 0) {
  int n = 0;
  for (int64_t i = 1; i < c.samples(); ++i) n += (c.Sample(i - 1, channel) < 0) != (c.Sample(i, channel) < 0);
  return n;
}

TEST(SynthTest, NoteNamesMapToMidiNumbers) {
  // The number is 12 * (octave + 1) plus the semitone within the octave: A4 is 12 * 5 + 9 = 69. An
  // accidental may cross the octave boundary without changing the written octave, so Cb4 is 59,
  // the same as B3. C-1 and G9 are the two ends of the range 0..127.
  const std::pair<const char*, int> cases[] = {{"A4", 69}, {"C4", 60}, {"c4", 60}, {"C#4", 61}, {"Db4", 61},
                                               {"B3", 59}, {"C-1", 0},  {"G9", 127}, {"Cb4", 59}};
  for (auto [name, midi] : cases) EXPECT_EQ(NoteNameToMidi(name), midi) << name;
  // G#9 would be 128 and C-2 would be -12, so both are well formed but out of range. The others
  // are malformed or lack a letter or an octave.
  for (const char* bad : {"", "H4", "C", "C#", "4", "C4x", "G#9", "C-2", "C100"})
    EXPECT_FALSE(NoteNameToMidi(bad)) << bad;
  EXPECT_DOUBLE_EQ(MidiToFrequency(69), 440.0);
  // Equal temperament: 440 * 2^((60 - 69) / 12) is about 261.6256.
  EXPECT_NEAR(MidiToFrequency(60), 261.6256, 1e-3);
}

TEST(SynthTest, ToneHasItsLengthAndPitch) {
  for (const char* wave : {"sine", "square", "triangle", "saw"}) {
    SCOPED_TRACE(wave);
    // In these nested braces, a list made up only of string-keyed pairs becomes a JSON object and
    // other lists become arrays. The extra pair of braces around a part is what makes "parts" an
    // array holding one object.
    AudioClipPtr c = Render({{"parts", {{{"type", "tone"}, {"wave", wave}, {"freq", 441}, {"duration", 0.5}}}}});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->samples(), 22050);
    // A 441 Hz wave crosses zero twice a cycle: about 441 times in half a second.
    EXPECT_NEAR(ZeroCrossings(*c), 441, 4);
  }
  // A4 is 440 Hz, so one second holds 880 crossings.
  AudioClipPtr byNote = Render({{"parts", {{{"type", "tone"}, {"note", "A4"}, {"duration", 1.0}}}}});
  ASSERT_TRUE(byNote);
  EXPECT_NEAR(ZeroCrossings(*byNote), 880, 4);
}

TEST(SynthTest, ChordLayersEveryIntervalAboveTheRoot) {
  // Root A3 (220 Hz) with an octave: the sum still repeats every 1/220 s, and adding the
  // octave changes the waveform compared with the root alone.
  json alone = {{"parts", {{{"type", "chord"}, {"root", 57}, {"intervals", {0}}, {"duration", 0.2}}}}};
  // The root is a note name here and the number 57 above. Both mean the same pitch, since A3 is 12
  // * 4 + 9 = 57.
  json octave = {{"parts", {{{"type", "chord"}, {"root", "A3"}, {"intervals", {0, 12}}, {"duration", 0.2}}}}};
  AudioClipPtr a = Render(alone), b = Render(octave);
  ASSERT_TRUE(a && b);
  // Intervals sound together, so adding one must not lengthen the clip.
  EXPECT_EQ(a->samples(), b->samples());
  // 220 Hz for 0.2 s is 44 cycles, two crossings each.
  EXPECT_NEAR(ZeroCrossings(*a), 88, 3);
  // Two equal sines an octave apart that start together cross zero four times per root cycle
  // instead of twice, so the count has to rise if the octave is really mixed in.
  EXPECT_GT(ZeroCrossings(*b), ZeroCrossings(*a));
}

TEST(SynthTest, SequencePlacesPartsEndToEndWithGaps) {
  json recipe = {{"parts",
                  {{{"type", "sequence"},
                    {"gap", 0.05},
                    {"parts",
                     {{{"type", "tone"}, {"freq", 500}, {"duration", 0.1}},
                      {{"type", "tone"}, {"freq", 500}, {"duration", 0.1}, {"at", 0.05}}}}}}}};
  AudioClipPtr c = Render(recipe);
  ASSERT_TRUE(c);
  // 0.1 tone, 0.05 gap + 0.05 own offset, 0.1 tone.
  EXPECT_EQ(c->samples(), static_cast<int64_t>(std::lround(0.3 * 44100)));
  // The first tone ends at sample 4410 and the second starts at 0.2 s, sample 8820. The window
  // 4500..8699 lies inside that gap, clear of rounding at either end.
  float gapPeak = 0;
  for (int64_t i = 4500; i < 8700; ++i) gapPeak = std::max(gapPeak, std::abs(c->Sample(i, 0)));
  EXPECT_EQ(gapPeak, 0.0f);
  // Two samples are added because one might fall on a zero crossing. At 500 Hz half a cycle is
  // about 44 samples, so two points 10 apart can't both be zero.
  EXPECT_GT(std::abs(c->Sample(9000, 0)) + std::abs(c->Sample(9010, 0)), 0.0f);
}

TEST(SynthTest, EnvelopeShapesTheLevel) {
  // A square wave keeps its magnitude constant between edges, so the peak of a short window reads
  // the envelope directly. The level rises to 1 at 0.1 s, falls to 0.5 at 0.2 s, holds until 0.8 s
  // and reaches zero at 1.0 s: the release is part of the duration, not added after it.
  json recipe = {{"parts",
                  {{{"type", "tone"},
                    {"wave", "square"},
                    {"freq", 100},
                    {"duration", 1.0},
                    {"envelope", {{"attack", 0.1}, {"decay", 0.1}, {"sustain", 0.5}, {"release", 0.2}}}}}}};
  AudioClipPtr c = Render(recipe);
  ASSERT_TRUE(c);
  // Takes the peak of 40 samples centred on t, under a millisecond. During the attack the level
  // moves only 40 / 4410, about 0.009, across the window, well within the tolerances below.
  auto peakAround = [&](double t) {
    float p = 0;
    for (int64_t i = static_cast<int64_t>(t * 44100) - 20; i < static_cast<int64_t>(t * 44100) + 20; ++i)
      p = std::max(p, std::abs(c->Sample(i, 0)));
    return p;
  };
  EXPECT_NEAR(peakAround(0.05), 0.5, 0.05);  // half way up the attack
  EXPECT_NEAR(peakAround(0.5), 0.5, 0.03);   // sustain
  EXPECT_NEAR(peakAround(0.9), 0.25, 0.05);  // half way through the release
  EXPECT_LT(std::abs(c->Sample(c->samples() - 1, 0)), 0.01f);
}

TEST(SynthTest, PanPlacesMonoPartsInStereoRecipes) {
  json recipe = {{"channels", 2},
                 {"parts", {{{"type", "tone"}, {"freq", 300}, {"duration", 0.1}, {"pan", -1}}}}};
  AudioClipPtr c = Render(recipe);
  ASSERT_TRUE(c);
  // Must stop the test on failure, since the loop below reads channel 1.
  ASSERT_EQ(c->channels(), 2);
  float left = 0, right = 0;
  for (int64_t i = 0; i < c->samples(); ++i) {
    left = std::max(left, std::abs(c->Sample(i, 0)));
    right = std::max(right, std::abs(c->Sample(i, 1)));
  }
  EXPECT_GT(left, 0.9f);
  // Hard left must leave exactly nothing on the right, while the left side keeps nearly full
  // level.
  EXPECT_EQ(right, 0.0f);
}

TEST(SynthTest, RenderingIsDeterministicPerSeed) {
  json recipe = {{"seed", 5},
                 {"parts",
                  {{{"type", "noise"}, {"duration", 0.1}, {"filter", {{"type", "lowpass"}, {"freq", 2000}}}},
                   {{"type", "noise"}, {"color", "pink"}, {"duration", 0.1}},
                   {{"type", "tone"}, {"wave", "pluck"}, {"note", "E3"}, {"duration", 0.2}}}}};
  AudioClipPtr a = Render(recipe), b = Render(recipe);
  ASSERT_TRUE(a && b);
  // Compares the samples exactly, with no tolerance, so random state carried over from the first
  // render into the second would show.
  EXPECT_EQ(a->data(), b->data());
  recipe["seed"] = 6;
  AudioClipPtr other = Render(recipe);
  ASSERT_TRUE(other);
  EXPECT_NE(a->data(), other->data());
  // Two noise parts in one recipe draw different noise.
  json twins = {{"parts", {{{"type", "noise"}, {"duration", 0.05}}, {{"type", "noise"}, {"duration", 0.05}, {"at", 1.0}}}}};
  AudioClipPtr t = Render(twins);
  ASSERT_TRUE(t);
  // The second part starts at 1.0 s, sample 44100, so this compares sample 100 of each part. The
  // recipe names no seed, so the difference has to come from the part itself.
  EXPECT_NE(t->Sample(100, 0), t->Sample(44100 + 100, 0));
}

TEST(SynthTest, NormalizeAndGainSetTheLevel) {
  // The part alone would peak near 0.1. Reaching 0.5 shows that normalizing acts on the mixed
  // result, after the part's own gain.
  json quiet = {{"normalize", 0.5}, {"parts", {{{"type", "tone"}, {"freq", 200}, {"duration", 0.1}, {"gain", 0.1}}}}};
  AudioClipPtr c = Render(quiet);
  ASSERT_TRUE(c);
  float peak = 0;
  for (float v : c->data()) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, 0.5f, 1e-4);
  // 20 dB multiplies the amplitude by 10, far past full scale, so the output has to be limited to
  // -1..1. The assert in the loop stops at the first sample outside instead of reporting
  // thousands.
  json loud = {{"gainDb", 20}, {"parts", {{{"type", "tone"}, {"freq", 200}, {"duration", 0.1}}}}};
  AudioClipPtr l = Render(loud);
  ASSERT_TRUE(l);
  for (float v : l->data()) ASSERT_LE(std::abs(v), 1.0f);
}

TEST(SynthTest, BadRecipesNameTheOffendingPart) {
  // Each reason is a fragment that the message must contain, including the path to the part, such
  // as parts[0].parts[0] for a nested one. Some recipes break two rules and fix which is reported:
  // three channels with an empty part list must complain about the channels, not about rendering
  // no samples. In the "at" case, 19.5 + 1 = 20.5 passes the 20 second limit although the duration
  // alone is allowed.
  const std::pair<json, const char*> cases[] = {
      {json::array(), "must be a JSON object"},
      {{{"parts", 3}}, "needs a \"parts\" array"},
      {{{"parts", json::array()}}, "renders no samples"},
      {{{"parts", {{{"type", "kazoo"}}}}}, "parts[0]: unknown type 'kazoo'"},
      {{{"parts", {{{"duration", 1}}}}}, "parts[0]: missing \"type\""},
      {{{"parts", {{{"type", "tone"}, {"freq", 440}}}}}, "missing \"duration\""},
      {{{"parts", {{{"type", "tone"}, {"freq", 440}, {"duration", "long"}}}}}, "\"duration\" must be a number"},
      {{{"parts", {{{"type", "tone"}, {"duration", 1}}}}}, "needs \"freq\""},
      {{{"parts", {{{"type", "tone"}, {"freq", 5}, {"duration", 1}}}}}, "outside 20..20000"},
      {{{"parts", {{{"type", "tone"}, {"note", "Q4"}, {"duration", 1}}}}}, "not a note name"},
      {{{"parts", {{{"type", "tone"}, {"wave", "organ"}, {"freq", 440}, {"duration", 1}}}}}, "unknown wave"},
      {{{"parts", {{{"type", "tone"}, {"freq", 440}, {"duration", 25}}}}}, "duration must be in"},
      {{{"parts", {{{"type", "tone"}, {"freq", 440}, {"duration", 1}, {"at", 19.5}}}}}, "ends after 20 seconds"},
      {{{"parts", {{{"type", "sweep"}, {"from", 440}, {"duration", 1}}}}}, "needs \"from\" and \"to\""},
      {{{"parts", {{{"type", "noise"}, {"color", "plaid"}, {"duration", 1}}}}}, "unknown noise color"},
      {{{"parts", {{{"type", "noise"}, {"duration", 1}, {"filter", {{"type", "comb"}, {"freq", 100}}}}}}},
       "parts[0].filter: unknown type"},
      {{{"parts", {{{"type", "noise"}, {"duration", 1}, {"envelope", {{"sustain", 2}}}}}}}, "parts[0].envelope"},
      {{{"parts", {{{"type", "layer"}, {"parts", {{{"type", "tone"}, {"freq", 440}}}}}}}}, "parts[0].parts[0]: missing"},
      {{{"channels", 3}, {"parts", json::array()}}, "channels must be 1 or 2"},
      {{{"normalize", 2}, {"parts", {{{"type", "silence"}, {"duration", 1}}}}}, "normalize must be in"},
  };
  for (const auto& [recipe, reason] : cases) {
    SCOPED_TRACE(recipe.dump());
    // Declared anew for each case, so a message left by the previous one can't satisfy the search.
    std::string error;
    EXPECT_FALSE(RenderRecipe(recipe, "bad", &error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(RenderRecipeText("{ \"parts\": [", "broken", &error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

TEST(SynthTest, StarterSoundsAllLoadAndStayInRange) {
  Log::SetEchoToStderr(false);
  Log::Clear();
  ClipLibrary library;
  const int loaded = library.LoadFolder("assets/sounds");
  // The streamed message is evaluated only when the check fails, so Lines()[0] is not read while
  // the list is empty.
  EXPECT_EQ(Log::Lines().size(), 0u) << Log::Lines()[0].text;
  for (const char* name : {"click", "purchase", "not_enough_coins", "goal", "cheer", "countdown_tick", "countdown_go",
                           "coin_tick", "whoosh", "pop", "explosion", "knock", "win_fanfare", "chord_note"}) {
    SCOPED_TRACE(name);
    AudioClipPtr c = library.Get(name);
    ASSERT_TRUE(c);
    EXPECT_GT(c->length(), 0.01);
    EXPECT_LT(c->length(), 3.0);
    float peak = 0;
    for (float v : c->data()) peak = std::max(peak, std::abs(v));
    // A sound that loads but is nearly silent fails here.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
  }
  EXPECT_GE(loaded, 14);
  EXPECT_FALSE(library.Get("no_such_sound"));
  // Asks a second time for the same missing name: the count below must still be one.
  library.Get("no_such_sound");
  EXPECT_EQ(Log::Count("no clip named 'no_such_sound'"), 1);
}

// Every shipped recipe: the deferred clip knows its length before it synthesizes, and its
// samples, made with an empty cache and read back from the filled one, are exactly what a
// direct render makes.
TEST(SynthTest, ShippedRecipesSoundTheSameWithAndWithoutTheCache) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's cache. Ids
  // can be reused, so leftovers are removed before the first pass.
  const fs::path dir = fs::temp_directory_path() / ("tf_sound_cache_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string previous = DiskCache::Folder();
  DiskCache::SetFolder(dir.string());
  int recipes = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& e : fs::directory_iterator("assets/sounds")) {
      if (e.path().extension() != ".json") continue;
      SCOPED_TRACE((pass == 0 ? "empty cache: " : "filled cache: ") + e.path().stem().string());
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      AudioClipPtr direct = RenderRecipeText(text.str(), "direct", &error);
      ASSERT_TRUE(direct) << error;
      AudioClipPtr deferred = DeferredRecipeText(text.str(), "deferred", &error);
      ASSERT_TRUE(deferred) << error;
      // Has to come before data() is read, as reading it makes the samples. The sample and channel
      // counts are compared before that too, so they show what the deferred clip knew in advance.
      EXPECT_FALSE(deferred->samplesReady());
      EXPECT_EQ(deferred->samples(), direct->samples());
      EXPECT_EQ(deferred->channels(), direct->channels());
      // Uses a plain comparison so that a mismatch doesn't print the sample vectors.
      EXPECT_TRUE(deferred->data() == direct->data());
      recipes += pass == 0 ? 1 : 0;
    }
  // Recipes are counted in the first pass only. The minimum keeps the test from passing on a
  // folder where the loop found nothing.
  EXPECT_GE(recipes, 14);
  DiskCache::SetFolder(previous);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf::test

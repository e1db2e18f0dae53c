/*
 * Parses a scene from JSON text, builds it into a World and reads two AudioSource components back
 * through their getters, one with its fields filled in and one left empty to show the defaults.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(AudioSceneFieldsTest, SourcesReadTheirClipByNameAndTheirSettings) {
  World world;
  const char* text = R"({
  "format": 1,
  "objects": [
    {"name": "speaker", "components": {"AudioSource": {
      "clip": "click", "volume": 0.5, "pitch": 1.5, "loop": true, "playOnAwake": false, "outputGroup": "Sound"}}},
    {"name": "quiet", "components": {"AudioSource": {}}}
  ]
})";
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "audio.json", text, errors);
  ASSERT_NE(parsed, nullptr) << FormatIssues(errors);
  SceneLoadResult r = SceneLoader::Build(world, *parsed);
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  auto* s = r.Find("speaker")->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  // The scene gives the clip just by name, so a pointer here means the lookup worked; it must be
  // checked before name() is called on it.
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_EQ(s->clip()->name(), "click");
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
  EXPECT_TRUE(s->loop());
  EXPECT_FALSE(s->playOnAwake());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->outputGroup(), "Sound");
  auto* q = r.Find("quiet")->GetComponent<AudioSource>();
  // An empty component object is valid and leaves no clip, with playOnAwake on.
  EXPECT_EQ(q->clip(), nullptr);
  EXPECT_TRUE(q->playOnAwake());
}

}  // namespace
}  // namespace tf

/*
 * Pins down how command-line arguments become AppOptions, and which ones are refused with what
 * message. The first two tests are tables run through ParseAppOptions: one checks the resulting
 * fields, the other a fragment of the error. The later tests call CheckScreenshotFrames and
 * DefaultSaveDir directly, with replay events and environment values passed in as arguments, so
 * they need neither a recording on disk nor changes to the environment.
 */
#include "engine/platform/App.h"

#include <gtest/gtest.h>

namespace tf::test {
namespace {

using Args = std::vector<std::string>;

TEST(AppOptionsTest, GoodCommandLinesGiveTheirOptions) {
  struct Case {
    Args args;
    std::function<void(const AppOptions&)> check;
  };
  // Options are given both as "--name value" and as "--name=value", and the two forms must mean
  // the same. A repeated single value takes the last one: 12 followed by 7 gives 7.
  const Case cases[] = {
      {{}, [](const AppOptions& o) {
         EXPECT_FALSE(o.headless);
         // Zero stands for no --frames at all; it cannot be confused with a given value, because
         // an explicit 0 is refused in the next test.
         EXPECT_EQ(o.frames, 0);
         // The seed is tested for presence, not for zero, since 0 is itself a valid seed, as a
         // case below shows.
         EXPECT_FALSE(o.seed);
         EXPECT_EQ(o.scene, "Start");
         EXPECT_EQ(o.width, 540);
         EXPECT_EQ(o.height, 960);
       }},
      {{"--headless", "--frames", "600"}, [](const AppOptions& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.frames, 600);
       }},
      {{"--frames=12", "--frames", "7"}, [](const AppOptions& o) { EXPECT_EQ(o.frames, 7); }},
      {{"--seed", "0"}, [](const AppOptions& o) { EXPECT_EQ(o.seed, 0u); }},
      {{"--seed=4294967295"}, [](const AppOptions& o) { EXPECT_EQ(o.seed, 4294967295u); }},
      {{"--save-dir", "/tmp/x y"}, [](const AppOptions& o) { EXPECT_EQ(o.saveDir, "/tmp/x y"); }},
      {{"--clock", "2026-12-26T16:31:05Z"}, [](const AppOptions& o) {
         // An assertion, because the next line dereferences the optional.
         ASSERT_TRUE(o.clock);
         EXPECT_EQ(FormatIsoUtc(*o.clock), "2026-12-26T16:31:05Z");
       }},
      {{"--replay", "r.txt", "--record", "out.txt"}, [](const AppOptions& o) {
         EXPECT_TRUE(o.headless);  // replay implies headless
         EXPECT_EQ(o.replayPath, "r.txt");
         EXPECT_EQ(o.recordPath, "out.txt");
       }},
      {{"--screenshot", "10:a.png", "--screenshot=20:shots/b.PNG"}, [](const AppOptions& o) {
         // Screenshots add up in the order given instead of replacing each other, and the
         // extension is accepted in capitals too. Only the first colon separates frame from path,
         // so "3:C:/x.png" in the next case keeps its drive letter.
         EXPECT_EQ(o.screenshots, (std::vector<ScreenshotRequest>{{10, "a.png"}, {20, "shots/b.PNG"}}));
       }},
      {{"--screenshot", "3:C:/x.png"}, [](const AppOptions& o) { EXPECT_EQ(o.screenshots[0].path, "C:/x.png"); }},
      {{"--replay", "r.txt", "--screenshot", "5:a.png"}, [](const AppOptions& o) {
         EXPECT_FALSE(o.headless);  // pictures of a replay are drawn in a window
         EXPECT_EQ(o.screenshots.size(), 1u);
       }},
      {{"--size", "1080x1920"}, [](const AppOptions& o) {
         EXPECT_EQ(o.width, 1080);
         EXPECT_EQ(o.height, 1920);
       }},
      {{"--scene", "Main", "--check-scenes"}, [](const AppOptions& o) {
         EXPECT_EQ(o.scene, "Main");
         EXPECT_TRUE(o.checkScenes);
       }},
      {{"--scene", "main/goalbrawl"}, [](const AppOptions& o) { EXPECT_EQ(o.scene, "main/goalbrawl"); }},
      {{"--frames", "30", "--screenshot", "30:last.png"}, [](const AppOptions& o) {
         // The last frame of the run is still allowed; the next test refuses 31 for the same 30
         // frames.
         EXPECT_EQ(o.screenshots[0].frame, 30);
       }},
      {{"--consent-url", "https://a.example/c?x=1", "--privacy-url=https://a.example/p"}, [](const AppOptions& o) {
         // Settings are stored under the option's name without its dashes, and an equals sign
         // inside a value is kept.
         EXPECT_EQ(o.settings.at("consent-url"), "https://a.example/c?x=1");
         EXPECT_EQ(o.settings.at("privacy-url"), "https://a.example/p");
       }},
      {{"--assets", TF_ASSET_DIR}, [](const AppOptions& o) { EXPECT_EQ(o.assetsDir, TF_ASSET_DIR); }},
      {{"-h"}, [](const AppOptions& o) { EXPECT_TRUE(o.help); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    AppOptionsResult r = ParseAppOptions(c.args);
    // Stops the whole test at the first refused line, since the options of a failed parse are not
    // worth checking.
    ASSERT_TRUE(r.ok) << r.error;
    c.check(r.options);
  }
}

TEST(AppOptionsTest, BadCommandLinesAreRefusedWithAReason) {
  // Each text is a fragment that the error must contain, so repeated cases of an option give only
  // its start. The numbers sit just past the limits: 4294967296 is one more than the largest
  // 32-bit seed, and February 30 has the right format but is no real date.
  const std::pair<Args, const char*> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"start"}, "unexpected argument 'start'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames wants a whole number >= 1"},
      {{"--frames", "-5"}, "--frames wants"},
      {{"--frames", "12x"}, "--frames wants"},
      {{"--frames", "99999999999"}, "--frames wants"},
      {{"--seed", "4294967296"}, "--seed wants"},
      {{"--seed", "+3"}, "--seed wants"},
      {{"--clock", "2026-12-26 16:31:05"}, "--clock wants a UTC time"},
      {{"--clock", "2026-02-30T00:00:00Z"}, "--clock wants"},
      {{"--size", "540"}, "--size wants WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size wants"},
      {{"--size", "540x99999"}, "--size wants"},
      {{"--screenshot", "a.png"}, "--screenshot wants FRAME:FILE.png"},
      {{"--screenshot", "0:a.png"}, "--screenshot wants"},
      {{"--screenshot", "5:a.jpg"}, "must end in .png"},
      {{"--headless", "--screenshot", "5:a.png"}, "--screenshot needs a window"},
      {{"--headless", "--replay", "r.txt", "--screenshot", "5:a.png"}, "--screenshot needs a window"},
      {{"--replay", "r.txt", "--record", "r.txt"}, "name the same file"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--scene="}, "--scene wants a scene name"},
      {{"--scene", "../../x"}, "--scene wants the name of a scene in the scenes folder"},
      {{"--scene", "/etc/passwd"}, "in the scenes folder"},
      {{"--scene", "main/../../x"}, "in the scenes folder"},
      {{"--scene", "./Main"}, "in the scenes folder"},
      {{"--scene", "main//x"}, "in the scenes folder"},
      {{"--scene", "main/"}, "in the scenes folder"},
      {{"--frames", "30", "--screenshot", "31:late.png"},
       "--screenshot frame 31 comes after the run's last frame, 30 (--frames 30)"},
      {{"--screenshot", "5:a.png", "--frames", "4", "--screenshot", "2:b.png"}, "frame 5 comes after"},
      {{"--save-dir", ""}, "--save-dir wants a folder"},
      {{"--assets", "/no/such/folder"}, "--assets wants the folder of the game's assets"},
      {{"--assets", TF_SOURCE_DIR "/tests"}, "--assets wants"},  // a folder, but no scenes/ in it
  };
  for (const auto& [args, message] : cases) {
    AppOptionsResult r = ParseAppOptions(args);
    // An expectation, not an assertion, so one wrongly accepted line does not hide the results of
    // the rest.
    EXPECT_FALSE(r.ok) << ::testing::PrintToString(args);
    EXPECT_NE(r.error.find(message), std::string::npos) << ::testing::PrintToString(args) << " -> " << r.error;
  }
}

// With a replay the run ends at the replay's quit, else after its last event, unless --frames
// says otherwise (a quit still ends it first).
TEST(AppOptionsTest, AScreenshotAfterTheLastFrameOfAReplayIsRefused) {
  auto at = [](int frame, InputEvent e) { return e.At(frame); };
  const std::vector<InputEvent> plain = {at(1, InputEvent::Delta(0.1f)), at(40, InputEvent::Delta(0.1f))};
  // The event at frame 40 lies after the quit at 25 and must not extend the run.
  const std::vector<InputEvent> quits = {at(1, InputEvent::Delta(0.1f)), at(25, InputEvent::Quit()),
                                         at(40, InputEvent::Delta(0.1f))};
  struct Case {
    // Zero means that --frames was not given. With plain, 60 replaces the replay's own end at 40;
    // with quits, the run still ends at 25, so a shot at 30 is refused despite the 60.
    int frames;
    const std::vector<InputEvent>* replay;
    int shot;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {0, &plain, 40, ""},
      {0, &plain, 41, "frame 41 comes after the run's last frame, 40 (the end of the replay)"},
      {60, &plain, 60, ""},
      {0, &quits, 25, ""},
      {0, &quits, 26, "frame 26 comes after the run's last frame, 25 (the replay's quit)"},
      {60, &quits, 30, "the replay's quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames, shot at " + std::to_string(c.shot));
    AppOptions o;
    // The path only marks the run as a replay; its events are handed over separately below.
    o.replayPath = "r.txt";
    o.frames = c.frames;
    o.screenshots = {{c.shot, "s.png"}};
    const std::string error = CheckScreenshotFrames(o, c.replay);
    // An empty expectation needs its own branch: searching for an empty string succeeds in any
    // text, so the other branch would pass even with an error.
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// An empty, null or relative first argument counts as unset and falls back to the home folder.
// With neither value, the result is a folder relative to the current one.
TEST(AppOptionsTest, DefaultSaveDirFollowsXdgThenHome) {
  EXPECT_EQ(DefaultSaveDir("/data", "/home/u"), "/data/twentyfold");
  EXPECT_EQ(DefaultSaveDir("", "/home/u"), "/home/u/.local/share/twentyfold");
  EXPECT_EQ(DefaultSaveDir("relative/dir", "/home/u"), "/home/u/.local/share/twentyfold");
  EXPECT_EQ(DefaultSaveDir(nullptr, "/home/u"), "/home/u/.local/share/twentyfold");
  EXPECT_EQ(DefaultSaveDir(nullptr, nullptr), "twentyfold-data");
}

}  // namespace
}  // namespace tf::test

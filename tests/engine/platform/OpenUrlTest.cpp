/*
 * Checks which URLs may be opened and what happens when one is: a log line in headless mode, a
 * child process otherwise, or a warning when the URL is refused or the program cannot be started.
 * The headless flag, program name and log are shared by the whole process, so the fixture clears
 * the log before each test and puts the settings back afterwards.
 */
#include "engine/platform/OpenUrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace tf {
namespace {

TEST(IsSafeUrl, Table) {
  struct Case {
    std::string url;
    bool safe;
  };
  // The scheme may be in either case, but a host must remain once user and port are set aside, and
  // spaces and control characters are refused anywhere. The entry with a NUL gives its length, 20
  // + 2 = 22, since the text would otherwise stop at the NUL and be accepted.
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#frag", true},
      {"HTTPS://Example.com/", true},
      {"HtTp://example.com", true},
      {"https://example.com:8443/x", true},
      {"https://user@example.com/", true},
      {"https://[::1]:8080/", true},
      {"https://例え.jp/", true},
      {"", false},
      {"example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https:example.com", false},
      {"https:/example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://?q", false},
      {"https://:443/", false},
      {"https://user@/", false},
      {"https://[]/", false},
      {"https://[::1/", false},
      {"https://example.com:80x/", false},
      {"https://exa mple.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/\t", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/\x1b[31m", false},
      {std::string("https://example.com/\0x", 22), false},
      {" https://example.com", false},
      {"-https://example.com", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeUrl(c.url), c.safe) << '"' << c.url << '"';
  }
}

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // Contains searches the stored lines, so one left by an earlier test could satisfy a check
    // here.
    Log::Clear();
  }
  void TearDown() override {
    SetOpenUrlHeadless(false);
    SetOpenUrlProgram("xdg-open");
    Log::SetEchoToStderr(true);
  }
};

TEST_F(OpenUrlTest, HeadlessOnlyLogs) {
  SetOpenUrlHeadless(true);
  // A missing program makes OpenUrl fail when it does try to start one, so success here shows that
  // nothing was launched.
  SetOpenUrlProgram("program-that-does-not-exist-tf");
  EXPECT_TRUE(OpenUrl("https://example.com/store"));
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "OpenURL: https://example.com/store"));
}

TEST_F(OpenUrlTest, UnsafeUrlIsRefusedWithAWarning) {
  // Keeps a URL that was wrongly accepted from opening anything on the machine running the tests.
  SetOpenUrlHeadless(true);
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(OpenUrl("https://example.com/\x1b[2J"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "unsafe URL"));
  EXPECT_FALSE(Log::Contains("OpenURL: "));
  // The escape sequence is not copied into the log.
  for (const LogLine& line : Log::Lines()) {
    EXPECT_EQ(line.text.find('\x1b'), std::string::npos);
  }
}

TEST_F(OpenUrlTest, SpawnsTheOpenerAndReapsIt) {
  // The standard "true" command ignores its arguments and exits at once, so both children end by
  // themselves.
  SetOpenUrlProgram("true");
  EXPECT_TRUE(OpenUrl("https://example.com/a"));
  EXPECT_TRUE(OpenUrl("https://example.com/b"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Returns how many children are still running. They may not have exited yet on the first call,
  // so it is polled for up to ten seconds instead of being checked once.
  int running = ReapOpenUrlChildren();
  while (running > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    running = ReapOpenUrlChildren();
  }
  EXPECT_EQ(running, 0);
}

TEST_F(OpenUrlTest, MissingOpenerFailsWithAWarning) {
  SetOpenUrlProgram("program-that-does-not-exist-tf");
  // The failure to start the program is known by the time OpenUrl returns, and the last check
  // shows that no child is left to reap.
  EXPECT_FALSE(OpenUrl("https://example.com/"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "program-that-does-not-exist-tf"));
  EXPECT_EQ(ReapOpenUrlChildren(), 0);
}

}  // namespace
}  // namespace tf

// The service addresses: the command line wins over <save-dir>/settings.json, nothing is
// built in, and a damaged settings file is reported once and ignored.
#include "tests/services/ServicesTestSupport.h"

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace tf::servicestest {
namespace {

using SettingsTest = ServicesTest;

TEST_F(SettingsTest, CommandLineWinsOverTheFileAndNothingIsBuiltIn) {
  // The fixture has just recreated dir, so no settings.json exists at this point.
  EXPECT_EQ(ServiceSettings::Get(ServiceSettings::kConsentUrl), "");
  EXPECT_EQ(ServiceSettings::Get(ServiceSettings::kPrivacyUrl), "");
  EXPECT_EQ(ServiceSettings::Get(ServiceSettings::kDataPageUrl), "");

  WriteSettings(R"({"consent-url": "https://file.example/consent", "privacy-url": "https://file.example/privacy"})");
  EXPECT_EQ(ServiceSettings::Get("consent-url"), "https://file.example/consent");
  // Takes effect without a Reload, although the file's value was already returned once: the
  // command line is consulted at each lookup, ahead of what was read from the file. It overrides
  // per key, so privacy-url still comes from the file.
  App::SetSetting("consent-url", "https://cli.example/consent");
  EXPECT_EQ(ServiceSettings::Get("consent-url"), "https://cli.example/consent");
  EXPECT_EQ(ServiceSettings::Get("privacy-url"), "https://file.example/privacy");
}

TEST_F(SettingsTest, TheFileIsReadOnceUntilReloaded) {
  WriteSettings(R"({"privacy-url": "https://one.example/"})");
  EXPECT_EQ(ServiceSettings::Get("privacy-url"), "https://one.example/");
  // Written directly because WriteSettings also reloads, which would hide the caching under test.
  // The temporary stream closes at the end of this statement, so the new text is on disk before
  // the next lookup.
  std::ofstream((dir / "settings.json").string()) << R"({"privacy-url": "https://two.example/"})";
  EXPECT_EQ(ServiceSettings::Get("privacy-url"), "https://one.example/");
  ServiceSettings::Reload();
  EXPECT_EQ(ServiceSettings::Get("privacy-url"), "https://two.example/");
}

TEST_F(SettingsTest, DamagedFilesAreReportedAndCountAsUnset) {
  struct Case {
    const char* text;
    const char* warning;
    const char* key;
    const char* value;
  };
  // The first two texts spoil the whole file. In the third only the entry of the wrong type is
  // dropped, and consent-url beside it still counts.
  const Case cases[] = {
      {"{\"privacy-url\": ", "is not a JSON object", "privacy-url", ""},
      {"[\"https://a.example/\"]", "is not a JSON object", "privacy-url", ""},
      {R"({"privacy-url": 7, "consent-url": "https://c.example/"})", "\"privacy-url\"", "consent-url",
       "https://c.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared before the file is written and looked up, so the count below covers this case alone,
    // over two lookups.
    Log::Clear();
    WriteSettings(c.text);
    EXPECT_EQ(ServiceSettings::Get(c.key), c.value);
    EXPECT_EQ(ServiceSettings::Get("privacy-url"), "");
    EXPECT_EQ(Log::Count(c.warning), 1);  // once, not at every lookup
  }
}

// What lies at the settings path may be anything: a pipe nobody writes would hang the game, a
// link to /dev/zero would fill its memory. Only a regular file up to the cap is read.
TEST_F(SettingsTest, OnlyASmallRegularFileIsReadAndNothingElseCanHangTheGame) {
  const std::filesystem::path file = dir / "settings.json";
  // Spaces are legal between JSON tokens, so only the size can decide. The text before the padding
  // is 38 bytes, making this 39 over the cap; the "at the cap" case cuts it to one byte short and
  // adds the brace, landing exactly on 1048576.
  const std::string padded = R"({"privacy-url": "https://big.example/")" +
                             std::string(ServiceSettings::kMaxFileBytes, ' ') + "}";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* warning;  // empty: read
    const char* value;
  };
  const Case cases[] = {
      {"pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is not a regular file", ""},
      {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "is not a regular file", ""},
      {"folder", [&] { std::filesystem::create_directory(file); }, "is not a regular file", ""},
      {"over the cap", [&] { WriteSettings(padded); }, "is larger than 1048576 bytes", ""},
      {"at the cap", [&] { WriteSettings(padded.substr(0, ServiceSettings::kMaxFileBytes - 1) + "}"); }, "",
       "https://big.example/"},
      {"link to a regular file", [&] {
         std::ofstream((dir / "real.json").string()) << R"({"privacy-url": "https://linked.example/"})";
         std::filesystem::create_symlink(dir / "real.json", file);
       }, "", "https://linked.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes a pipe, folder or link alike, since mkfifo and create_symlink fail on an existing
    // path. For a link only the link goes, not its target.
    std::filesystem::remove_all(file);
    c.make();
    // Drops the previous case's result. The log is cleared after this, so the warning counted
    // below has to come from the lookup itself.
    ServiceSettings::Reload();
    Log::Clear();
    // On a thread of its own, so a read that blocks fails the test instead of hanging it.
    auto result = std::make_shared<std::promise<std::string>>();
    std::future<std::string> value = result->get_future();
    // Detached because destroying a joinable thread would end the process. The thread's own share
    // of the promise keeps it alive if the test returns first.
    std::thread([result] { result->set_value(ServiceSettings::Get("privacy-url")); }).detach();
    ASSERT_EQ(value.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the lookup blocked";
    EXPECT_EQ(value.get(), c.value);
    if (*c.warning) {
      EXPECT_EQ(Log::Count(c.warning), 1);
    } else {
      EXPECT_EQ(Log::Count("settings:"), 0);
    }
  }
  std::filesystem::remove_all(file);
}

// Uses no fixture, since that would redirect the path to its temporary folder.
TEST(SettingsPath, TheFileLivesInTheSaveFolder) {
  ServiceSettings::SetFileForTesting("");
  const std::string path = ServiceSettings::FilePath();
  EXPECT_TRUE(path.ends_with("/settings.json")) << path;
  EXPECT_EQ(std::filesystem::path(path).parent_path().string(),
            App::options().saveDir.empty() ? DefaultSaveDir() : App::options().saveDir);
}

}  // namespace
}  // namespace tf::servicestest

// The service addresses: the command line wins over <save-dir>/settings.json, nothing is
// built in, and a damaged settings file is reported once and ignored.
#include "tests/services/ServicesTestSupport.h"

namespace tf::servicestest {
namespace {

using SettingsTest = ServicesTest;

TEST_F(SettingsTest, CommandLineWinsOverTheFileAndNothingIsBuiltIn) {
  EXPECT_EQ(ServiceSettings::Get(ServiceSettings::kConsentUrl), "");
  EXPECT_EQ(ServiceSettings::Get(ServiceSettings::kPrivacyUrl), "");
  EXPECT_EQ(ServiceSettings::Get(ServiceSettings::kDataPageUrl), "");

  WriteSettings(R"({"consent-url": "https://file.example/consent", "privacy-url": "https://file.example/privacy"})");
  EXPECT_EQ(ServiceSettings::Get("consent-url"), "https://file.example/consent");
  App::SetSetting("consent-url", "https://cli.example/consent");
  EXPECT_EQ(ServiceSettings::Get("consent-url"), "https://cli.example/consent");
  EXPECT_EQ(ServiceSettings::Get("privacy-url"), "https://file.example/privacy");
}

TEST_F(SettingsTest, TheFileIsReadOnceUntilReloaded) {
  WriteSettings(R"({"privacy-url": "https://one.example/"})");
  EXPECT_EQ(ServiceSettings::Get("privacy-url"), "https://one.example/");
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
  const Case cases[] = {
      {"{\"privacy-url\": ", "is not a JSON object", "privacy-url", ""},
      {"[\"https://a.example/\"]", "is not a JSON object", "privacy-url", ""},
      {R"({"privacy-url": 7, "consent-url": "https://c.example/"})", "\"privacy-url\"", "consent-url",
       "https://c.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log::Clear();
    WriteSettings(c.text);
    EXPECT_EQ(ServiceSettings::Get(c.key), c.value);
    EXPECT_EQ(ServiceSettings::Get("privacy-url"), "");
    EXPECT_EQ(Log::Count(c.warning), 1);  // once, not at every lookup
  }
}

TEST(SettingsPath, TheFileLivesInTheSaveFolder) {
  ServiceSettings::SetFileForTesting("");
  const std::string path = ServiceSettings::FilePath();
  EXPECT_TRUE(path.ends_with("/settings.json")) << path;
  EXPECT_EQ(std::filesystem::path(path).parent_path().string(),
            App::options().saveDir.empty() ? DefaultSaveDir() : App::options().saveDir);
}

}  // namespace
}  // namespace tf::servicestest

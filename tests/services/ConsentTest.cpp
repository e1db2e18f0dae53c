// The consent popup: the region answer's parsing, the blocking query against a loopback
// server (every doubt shows the popup), consent stored only by the accept button, the page
// links and the data-page address checks, and the controller's passes held while it is open.
#include "services/ConsentRegion.h"
#include "services/DataPrivacyService.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/services/ServicesTestSupport.h"

namespace tf::servicestest {
namespace {

using test::LocalHttpServer;

// The answer spares the popup when the quoted field name is followed at once by a colon and then,
// after optional blanks, tabs or newlines, by a bare false. Row two passes with three blanks after
// the colon and other fields around it. A cut-off or empty answer counts as consent needed.
TEST(ConsentAnswer, OnlyAnExplicitFalseSparesThePopup) {
  struct Case {
    const char* answer;
    bool needed;
  };
  const Case cases[] = {
      {R"({"is_request_in_eea_or_unknown":false})", false},
      {R"({"a":1, "is_request_in_eea_or_unknown":   false, "b":2})", false},
      {"{\"is_request_in_eea_or_unknown\":\n\t false}", false},
      {R"({"is_request_in_eea_or_unknown":true})", true},
      {R"({"is_request_in_eea_or_unknown": "false"})", true},  // a quoted text is not false
      {R"({"other":false})", true},
      {"", true},
      {R"({"is_request_in_eea_or_unknown":)", true},        // nothing after the colon
      {R"({"is_request_in_eea_or_unknown":   )", true},     // only blanks after it
      {R"({"is_request_in_eea_or_unknown" : false})", true},  // not followed at once by the colon
      {R"({"not_is_request_in_eea_or_unknown":false})", true},  // a longer name ending the same way
      {R"({"xis_request_in_eea_or_unknown":false})", true},
      {R"({"is_request_in_eea_or_unknown":true, "is_request_in_eea_or_unknown":false})", true},  // first counts
  };
  for (const Case& c : cases) EXPECT_EQ(ConsentNeededFromAnswer(c.answer), c.needed) << c.answer;
}

// Gives the region query a loopback server to talk to. Tests choose the response with Answer
// before calling Create on a popup, because the query runs inside Create.
class ConsentPopupTest : public ServicesTest {
 public:
  void SetUp() override {
    ServicesTest::SetUp();
    ASSERT_TRUE(server.Running());
    HttpOptions options = DefaultConsentQueryOptions();
    options.allowPlainHttp = true;  // the loopback server speaks plain HTTP
    // The short limit keeps the hanging case quick, and the byte limit lies well under the
    // 4000-character padding of the oversized case.
    options.totalTimeoutMs = 400;
    options.maxBytes = 1024;
    GDPR::SetQueryOptionsForTesting(options);
  }
  // Registers the response and points the consent address at it. A test that skips this call
  // leaves the server out of play.
  void Answer(const std::string& response) {
    server.Serve("/consent", response);
    App::SetSetting(ServiceSettings::kConsentUrl, server.Url("/consent"));
  }
  static std::string Ok(const std::string& body) { return LocalHttpServer::Response(200, "OK", body); }

  LocalHttpServer server;
};

// Two kinds of doubt are told apart: a readable answer without a clear false shows the popup
// silently, while a query that fails also leaves one exception line in the log.
TEST_F(ConsentPopupTest, EveryDoubtAboutTheRegionShowsThePopup) {
  struct Case {
    const char* what;
    // Receives the fixture as an argument and runs inside the loop, after the previous case's
    // state has been cleared.
    std::function<void(ConsentPopupTest&)> setUp;
    bool shown;
    bool logged;  // the failure goes to the exception log once
  };
  // The body ends in an explicit false, so it would hide the popup if it were read whole. Showing
  // the popup therefore proves that the 1024-byte limit turned it into a failure.
  const std::string oversized = R"({"pad":")" + std::string(4000, 'x') + R"(","is_request_in_eea_or_unknown":false})";
  const Case cases[] = {
      {"false", [](ConsentPopupTest& t) { t.Answer(Ok(R"({"is_request_in_eea_or_unknown": false})")); }, false, false},
      {"true", [](ConsentPopupTest& t) { t.Answer(Ok(R"({"is_request_in_eea_or_unknown":true})")); }, true, false},
      {"missing field", [](ConsentPopupTest& t) { t.Answer(Ok(R"({"status":"ok"})")); }, true, false},
      {"longer field name",
       [](ConsentPopupTest& t) { t.Answer(Ok(R"({"was_is_request_in_eea_or_unknown":false})")); }, true, false},
      {"time-out",
       [](ConsentPopupTest& t) {
         // The header promises 100 bytes but only 12 arrive, so the query waits for the other 88
         // until the 400 ms limit ends it.
         t.server.Hang("/consent", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"is_request");
         App::SetSetting(ServiceSettings::kConsentUrl, t.server.Url("/consent"));
       },
       true, true},
      {"refused port",
       [](ConsentPopupTest&) {
         App::SetSetting(ServiceSettings::kConsentUrl,
                         "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + "/consent");
       },
       true, true},
      {"status 500",
       [](ConsentPopupTest& t) {
         // The body says false, yet the status decides first: an error response never spares the
         // popup.
         t.Answer(LocalHttpServer::Response(500, "Internal Server Error", R"({"is_request_in_eea_or_unknown":false})"));
       },
       true, true},
      {"oversized body", [&](ConsentPopupTest& t) { t.Answer(Ok(oversized)); }, true, true},
      {"no address configured", [](ConsentPopupTest&) {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the region answer kept from the previous case; otherwise the first case's false would
    // be reused by the cases after it. The options are set again afterwards, so each case runs
    // with the same limits whatever the reset clears.
    GDPR::ResetForTesting();
    HttpOptions options = DefaultConsentQueryOptions();
    options.allowPlainHttp = true;
    options.totalTimeoutMs = 400;
    options.maxBytes = 1024;
    GDPR::SetQueryOptionsForTesting(options);
    // Removes the address left by the previous case, which the last case relies on because its
    // setup does nothing.
    App::SetSetting(ServiceSettings::kConsentUrl, "");
    Log::Clear();
    c.setUp(*this);
    ConsentPopup popup = ConsentPopup::Build(world);
    popup.Create(world);
    EXPECT_EQ(popup.shown(), c.shown);
    EXPECT_EQ(GDPR::IsGDPRApplicable(), c.shown);
    int failures = 0;
    for (const LogLine& line : Log::Lines())
      if (line.level == LogLevel::Exception && line.text.starts_with("Consent region query failed: ")) ++failures;
    EXPECT_EQ(failures, c.logged ? 1 : 0);
    // A missing address is not a failed query: it adds no exception line, but must leave exactly
    // one line saying the query was skipped.
    if (std::string(c.what) == "no address configured") {
      EXPECT_EQ(Log::Count("Consent region query skipped: no consent-region address is configured"), 1);
    }
    world.Destroy(popup.root);
    Frames(1);
  }
}

TEST_F(ConsentPopupTest, ConsentGivenBeforeAsksNobodyAndOtherwiseTheQueryRunsOncePerRun) {
  PlayerPrefs::SetInt("GDPR_Accepted", 1);
  // The server would answer that consent is needed, so a hidden popup can only come from the
  // stored consent.
  Answer(Ok(R"({"is_request_in_eea_or_unknown":true})"));
  ConsentPopup first = ConsentPopup::Build(world);
  first.Create(world);
  EXPECT_FALSE(first.shown());  // accepted before: never shown, and nobody is asked
  EXPECT_EQ(server.Requests("/consent"), 0);

  // A stored 0 counts as not accepted. The first popup sent no request, so this one makes the
  // run's first query and the count goes from 0 to 1.
  PlayerPrefs::SetInt("GDPR_Accepted", 0);
  ConsentPopup second = ConsentPopup::Build(world);
  second.Create(world);
  EXPECT_TRUE(second.shown());
  EXPECT_EQ(server.Requests("/consent"), 1);

  // The answer is kept: another popup later in the run asks nobody.
  ConsentPopup third = ConsentPopup::Build(world);
  third.Create(world);
  EXPECT_TRUE(third.shown());
  EXPECT_EQ(server.Requests("/consent"), 1);
}

// Walks the toggle and button through their states in order; both the button and OnAccept itself
// depend on the toggle being on.
TEST_F(ConsentPopupTest, ConsentIsStoredByTheAcceptButtonOnlyAndOnlyWhileTheToggleIsOn) {
  Answer(Ok(R"({"is_request_in_eea_or_unknown":true})"));
  ConsentPopup popup = ConsentPopup::Build(world);
  popup.toggle->isOn = true;  // scene data may say anything: the start shows the stored answer
  popup.Create(world);
  ASSERT_TRUE(popup.shown());
  EXPECT_FALSE(popup.toggle->isOn);
  EXPECT_FALSE(popup.button->interactable);

  popup.button->Press();  // not usable yet
  EXPECT_TRUE(popup.shown());

  popup.toggle->SetIsOn(true);
  EXPECT_TRUE(popup.button->interactable);
  EXPECT_FALSE(PlayerPrefs::HasKey("GDPR_Accepted"));  // the toggle stores nothing
  popup.toggle->SetIsOn(false);
  EXPECT_FALSE(popup.button->interactable);
  // This call bypasses the disabled button, so OnAccept has to check the toggle for itself.
  popup.gdpr->OnAccept();  // called by name while the toggle is off: ignored
  EXPECT_TRUE(popup.shown());
  EXPECT_FALSE(GDPR::IsAccepted());

  popup.toggle->SetIsOn(true);
  popup.button->Press();
  EXPECT_FALSE(popup.shown());
  EXPECT_TRUE(GDPR::IsAccepted());
  // Read by its literal key, which pins the stored form that later launches look for.
  EXPECT_EQ(PlayerPrefs::GetInt("GDPR_Accepted", 0), 1);
  EXPECT_EQ(KeyValueStore::Current().PendingChanges(), 0u);  // flushed at once
}

TEST_F(ServicesTest, PrivacyLinkOpensTheConfiguredPageOrNothing) {
  ConsentPopup popup = ConsentPopup::Build(world);
  popup.Create(world);  // no endpoint configured: shown
  ASSERT_TRUE(popup.shown());
  // Create has already logged the skipped region query, which would upset the exact count of one
  // line below.
  Log::Clear();
  popup.gdpr->OnPrivacyPolicy();
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no privacy-policy page is configured"));
  EXPECT_FALSE(Log::Contains("OpenURL"));

  // The settings change while the popup is already open, so the address must be looked up at each
  // press and not kept from Create.
  WriteSettings(R"({"privacy-url": "https://example.org/privacy"})");
  popup.gdpr->OnPrivacyPolicy();
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "OpenURL: https://example.org/privacy"));
}

// Each request is answered in the next frame, and the answer is checked before anything is opened.
TEST_F(ServicesTest, DataPageAddressIsOpenedOnALaterFrameOnlyWhenItIsASafeWebAddress) {
  ConsentPopup popup = ConsentPopup::Build(world);
  popup.Create(world);
  auto* service = world.GetModule<DataPrivacyService>();
  ASSERT_NE(service, nullptr);

  struct Case {
    bool ok;
    std::string answer;
    std::string expected;  // a log line the answer leads to
    bool opened;
  };
  // Both web schemes pass. Other schemes are refused, and so are addresses holding a newline, an
  // escape character or a blank, even with a proper scheme and host. The last row is a failed
  // request, whose text is logged as the reason.
  const Case cases[] = {
      {true, "https://example.org/my-data?id=7", "OpenURL: https://example.org/my-data?id=7", true},
      {true, "http://example.org/data", "OpenURL: http://example.org/data", true},
      {true, "javascript:alert(1)", "not a safe http(s) URL", false},
      {true, "file:///etc/passwd", "not a safe http(s) URL", false},
      {true, "https://example.org/a\nb", "not a safe http(s) URL", false},
      {true, std::string("https://example.org/\x1b[2J"), "not a safe http(s) URL", false},
      {true, "https://example.org/a b", "not a safe http(s) URL", false},
      {false, "user is not signed in", "Failed to get data privacy page URL: user is not signed in", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Log::Clear();
    service->SetAnswerForTesting(c.ok, c.answer);
    popup.gdpr->ManageEngineData();
    EXPECT_EQ(Log::Lines().size(), 0u);  // nothing in the frame of the request
    Frames(1);
    EXPECT_TRUE(Log::Contains(c.expected));
    EXPECT_EQ(Log::Contains("OpenURL:"), c.opened);
    // Refused and failed answers must also finish their request, so none is carried into the next
    // case.
    EXPECT_EQ(service->pendingCount(), 0);
  }
}

// With no answer set for testing, the service takes the address from the settings. They are
// written between the two requests, so the second must see the new value.
TEST_F(ServicesTest, DataPageServiceAnswersWithTheConfiguredAddressOrAReason) {
  ConsentPopup popup = ConsentPopup::Build(world);
  popup.Create(world);
  popup.gdpr->ManageEngineData();
  Frames(1);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Failed to get data privacy page URL: no data page address is configured"));

  Log::Clear();
  WriteSettings(R"({"data-page-url": "https://example.org/data-page"})");
  popup.gdpr->ManageEngineData();
  Frames(1);
  EXPECT_TRUE(Log::Contains("OpenURL: https://example.org/data-page"));
}

}  // namespace
}  // namespace tf::servicestest

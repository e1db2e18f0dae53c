/*
 * Decides whether the consent popup shows, and stores the player's consent. Awake settles the
 * matter at once when it can; otherwise it leaves a download on a worker thread, which Update
 * polls until it can pass the answer to Decide. The running query and the kept answer belong to
 * the whole program rather than to one popup, so IsGDPRApplicable can take over a download that a
 * popup began.
 */
#include "services/GDPR.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "services/ConsentRegion.h"
#include "services/DataPrivacyService.h"
#include "services/ServiceSettings.h"

#include <atomic>
#include <memory>
#include <thread>

namespace tf {

std::optional<bool> GDPR::m_isGDPRApplicable;

namespace {

std::optional<HttpOptions>& TestOptions() {
  static std::optional<HttpOptions> options;
  return options;
}

// The region query running on its worker thread. Whoever drops it stops it first: the
// download is cancelled and the thread joined, also at the end of the program.
struct RegionQuery {
  std::thread worker;
  // Lets Update poll without blocking. Reading `result` relies on the join in FinishRegionQuery,
  // which also covers a caller that arrives before this is true.
  std::atomic<bool> done{false};
  std::atomic<bool> cancel{false};
  HttpResult result;  // written by the worker before `done`

  ~RegionQuery() {
    // Set before the join, which would otherwise wait until the download ended or timed out by
    // itself.
    cancel = true;
    if (worker.joinable()) worker.join();
  }
};

std::unique_ptr<RegionQuery>& Running() {
  static std::unique_ptr<RegionQuery> query;
  return query;
}

void StartRegionQuery(const std::string& url, HttpOptions options) {
  auto query = std::make_unique<RegionQuery>();
  options.cancel = &query->cancel;
  // The worker and the cancel option point into the heap object, whose address stays the same when
  // the unique_ptr moves into Running(). They stay valid because the destructor joins the thread
  // before the members go.
  RegionQuery* q = query.get();
  q->worker = std::thread([q, url, options] {
    q->result = HttpGetText(url, options);
    q->done = true;
  });
  // Assigning over a query still running would cancel it and wait for its thread, so callers start
  // one only when Running() is empty.
  Running() = std::move(query);
}

// Waits for the running query and reads its result on this thread (its failure is logged here).
bool FinishRegionQuery() {
  // Needs a query in Running() and leaves it empty. After `done` the join returns almost at once;
  // called from IsGDPRApplicable it may block for as long as the download takes.
  std::unique_ptr<RegionQuery> query = std::move(Running());
  query->worker.join();
  return ConsentNeededFromResult(query->result);
}

HttpOptions QueryOptions() { return TestOptions().value_or(DefaultConsentQueryOptions()); }

// The constant exists for its initializer, which registers the button methods. The casts are
// unchecked, so the component handed in must really be a GDPR.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  UiMethods::Register("GDPR", "OnAcceptChange",
                      [](Component& c, const UiArg& a) { static_cast<GDPR&>(c).OnAcceptChange(a.AsBool()); });
  UiMethods::Register("GDPR", "OnAccept", [](Component& c, const UiArg&) { static_cast<GDPR&>(c).OnAccept(); });
  UiMethods::Register("GDPR", "OnPrivacyPolicy",
                      [](Component& c, const UiArg&) { static_cast<GDPR&>(c).OnPrivacyPolicy(); });
  UiMethods::Register("GDPR", "ManageEngineData",
                      [](Component& c, const UiArg&) { static_cast<GDPR&>(c).ManageEngineData(); });
  return true;
}();

}  // namespace

void GDPR::Fields(FieldTable<GDPR>& t) {
  t.Add("acceptToggle", &GDPR::acceptToggle);
  t.Add("acceptButton", &GDPR::acceptButton);
}

TF_REGISTER_COMPONENT(GDPR);

std::string GDPR::EU_QUERY_URL() { return ServiceSettings::Get(ServiceSettings::kConsentUrl); }

bool GDPR::IsAccepted() { return PlayerPrefs::GetInt(kAcceptedKey, 0) == 1; }

bool GDPR::IsGDPRApplicable() {
  if (!m_isGDPRApplicable) {
    // Taking over the popup's worker avoids asking the endpoint twice. The popup's next Update
    // then finds the kept answer and decides without needing a query.
    if (Running()) m_isGDPRApplicable = FinishRegionQuery();
    else m_isGDPRApplicable = QueryConsentNeeded(EU_QUERY_URL(), QueryOptions());
  }
  return *m_isGDPRApplicable;
}

void GDPR::SetQueryOptionsForTesting(const HttpOptions& options) { TestOptions() = options; }

void GDPR::ResetForTesting() {
  Running().reset();
  m_isGDPRApplicable.reset();
  TestOptions().reset();
}

bool GDPR::IsOpen() const { return gameObject().activeInHierarchy() && !awaitingRegion; }

// Created with the scene. Consent stored: nothing to ask. An answer kept from earlier in the
// run, or no address to ask, decides now; otherwise the question goes to a worker thread and
// Update decides when it is answered.
void GDPR::Awake() {
  if (IsAccepted()) {
    gameObject().SetActive(false);
    return;
  }
  const std::string url = EU_QUERY_URL();
  if (m_isGDPRApplicable || url.empty()) {
    // Starts no download: either the answer is kept, or the empty address makes QueryConsentNeeded
    // return true at once.
    Decide(IsGDPRApplicable());
    return;
  }
  if (!Running()) StartRegionQuery(url, QueryOptions());
  awaitingRegion = true;
  // Only the Canvas goes off; the object stays active so that Update can go on polling.
  SetVisible(false);
}

void GDPR::Update() {
  if (!awaitingRegion) return;
  if (!m_isGDPRApplicable) {
    if (!Running()) StartRegionQuery(EU_QUERY_URL(), QueryOptions());  // dropped meanwhile: ask again
    if (!Running()->done) return;
    m_isGDPRApplicable = FinishRegionQuery();
  }
  awaitingRegion = false;
  SetVisible(true);
  Decide(*m_isGDPRApplicable);
}

void GDPR::OnDestroy() {
  if (awaitingRegion) Running().reset();  // nobody waits for the answer any more
}

// Only ever hides; making the popup visible is up to the caller. Stored consent is read again
// because it may have been given while the download ran.
void GDPR::Decide(bool needed) {
  if (!needed || IsAccepted()) gameObject().SetActive(false);
}

void GDPR::SetVisible(bool visible) {
  if (Canvas* canvas = gameObject().GetComponent<Canvas>()) canvas->SetEnabled(visible);
}

void GDPR::Start() {
  const bool accepted = IsAccepted();
  // Set without notifying, so OnAcceptChange is not triggered and the button has to be matched to
  // the stored consent separately below.
  if (Toggle* toggle = acceptToggle.Get()) toggle->SetIsOnWithoutNotify(accepted);
  if (Button* button = acceptButton.Get()) button->interactable = accepted;
}

void GDPR::OnAcceptChange(bool accepted) {
  if (Button* button = acceptButton.Get()) button->interactable = accepted;
}

void GDPR::OnAccept() {
  if (Toggle* toggle = acceptToggle.Get(); toggle && !toggle->isOn) {
    LogWarning("GDPR: accept ignored while the acceptance toggle is off");
    return;
  }
  PlayerPrefs::SetInt(kAcceptedKey, 1);
  PlayerPrefs::Save();
  gameObject().SetActive(false);
}

void GDPR::OnPrivacyPolicy() {
  const std::string url = ServiceSettings::Get(ServiceSettings::kPrivacyUrl);
  if (url.empty()) {
    LogWarning("GDPR: no privacy-policy page is configured (setting \"privacy-url\"); nothing opened");
    return;
  }
  OpenUrl(url);
}

void GDPR::ManageEngineData() {
  auto* service = gameObject().world().GetModule<DataPrivacyService>();
  if (!service) {
    LogWarning("Failed to get data privacy page URL: no data-privacy service");
    return;
  }
  // The callbacks capture nothing of the popup, since the answer comes on a later frame, when the
  // popup may already be gone.
  service->RequestDataPageUrl(
      [](const std::string& address) {
        if (!IsSafeUrl(address)) {
          LogWarning("GDPR: the data page address is not a safe http(s) URL; nothing opened");
          return;
        }
        OpenUrl(address);
      },
      [](const std::string& reason) { LogWarning("Failed to get data privacy page URL: " + reason); });
}

}  // namespace tf

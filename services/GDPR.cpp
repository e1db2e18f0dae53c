#include "services/GDPR.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "services/ConsentRegion.h"
#include "services/DataPrivacyService.h"
#include "services/ServiceSettings.h"

namespace tf {

std::optional<bool> GDPR::m_isGDPRApplicable;

namespace {

std::optional<HttpOptions>& TestOptions() {
  static std::optional<HttpOptions> options;
  return options;
}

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
  if (!m_isGDPRApplicable)
    m_isGDPRApplicable = QueryConsentNeeded(EU_QUERY_URL(), TestOptions().value_or(DefaultConsentQueryOptions()));
  return *m_isGDPRApplicable;
}

void GDPR::SetQueryOptionsForTesting(const HttpOptions& options) { TestOptions() = options; }

void GDPR::ResetForTesting() {
  m_isGDPRApplicable.reset();
  TestOptions().reset();
}

// Created with the scene: the query runs first, so it runs at every launch.
void GDPR::Awake() {
  const bool needed = IsGDPRApplicable();
  const bool accepted = IsAccepted();
  if (!needed || accepted) gameObject().SetActive(false);
}

void GDPR::Start() {
  const bool accepted = IsAccepted();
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

// The consent popup of the scene "Main": an acceptance toggle, an accept button usable only
// while the toggle is on, and links to the privacy-policy page and the player's data page.
// MainController holds its object (field GDPR) and skips its update passes while it is open.
// Rules:
// - Consent given before (stored): the popup hides itself at creation for the run and asks
//   nobody. Otherwise it asks the consent-region endpoint once per run (ConsentRegion.h) on a
//   worker thread, so the game never waits for the network: until the answer (or its
//   failure or time-out) arrives the popup stays invisible (its Canvas off), IsOpen is false
//   and the game runs; then it hides itself when consent is not needed, or shows and holds
//   the game until the player accepts. An answer kept from earlier in the run, or no address
//   configured, decides at once.
// - Addresses are settings (ServiceSettings): "consent-url" (unset counts as a failed query:
//   consent needed) and "privacy-url" (unset: the link logs one warning and opens nothing).
// - Consent is stored ("GDPR_Accepted" = 1, flushed at once) only by the accept button, and
//   only while the toggle is on; the toggle itself stores nothing, so turning it on and
//   leaving the popup open never counts as consent.
// - The data-page link asks the DataPrivacyService; its answer is opened only when it is a
//   safe http(s) URL (IsSafeUrl: no spaces or control characters), through the engine's
//   opener; otherwise one warning is logged and nothing opens. A failure logs
//   "Failed to get data privacy page URL: " + reason.
// - The kept region answer and the query options are class-level; tests reset them.
// Buttons reach it by name: "GDPR" "OnAcceptChange" (bool), "OnAccept", "OnPrivacyPolicy",
// "ManageEngineData" (UiMethods).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Http.h"
#include "engine/scene/FieldTable.h"

#include <optional>
#include <string>

namespace tf {

class Button;
class Toggle;

class GDPR : public Component {
  TF_COMPONENT(GDPR)

 public:
  static constexpr const char* kAcceptedKey = "GDPR_Accepted";

  // --- scene data
  Ref<Toggle> acceptToggle;
  Ref<Button> acceptButton;

  // The consent-configuration endpoint (the setting "consent-url"; empty when unset).
  static std::string EU_QUERY_URL();
  // Stored "GDPR_Accepted" == 1.
  static bool IsAccepted();
  // True when consent is needed; the first use runs the region query (or waits for the one
  // the popup started) and blocks until it ends, later uses return the kept answer.
  static bool IsGDPRApplicable();

  // Shown and waiting for the player: its object is active and the region answer has come.
  bool IsOpen() const;
  // Between creation and the region answer (consent not stored, nothing kept yet).
  bool IsAwaitingRegion() const { return awaitingRegion; }

  void OnAcceptChange(bool accepted);
  void OnAccept();
  void OnPrivacyPolicy();
  void ManageEngineData();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- test seams
  static void SetQueryOptionsForTesting(const HttpOptions& options);
  // Forgets the kept answer and the test options, and stops a query still running.
  static void ResetForTesting();

  static void Fields(FieldTable<GDPR>& t);

 private:
  // Hides the popup for the run, or shows it, by the region answer and the stored consent.
  void Decide(bool needed);
  void SetVisible(bool visible);

  static std::optional<bool> m_isGDPRApplicable;
  bool awaitingRegion = false;
};

}  // namespace tf

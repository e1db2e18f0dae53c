// The egg in the real "Main" scene with the wall clock pinned: stored values are set before
// the launch (the view's catch-up runs at launch), the clock is moved between frames, and a
// pause and resume go through the controller as the platform would send them.
#pragma once

#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/store/PlayerPrefs.h"
#include "games/hatchling/HL_EggStore.h"
#include "games/hatchling/HatchlingView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace tf::hltest {

using State = MainController::State;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// Monday 14 December 2026, 12:00 UTC: no gold rush (factor 2) three days either side, nor
// three weeks and a few hours on.
inline DateTime Monday() { return *DateTime::FromParts(2026, 12, 14, 12, 0, 0, DateTimeKind::Utc); }
// Saturday 26 December 2026, 12:00 UTC: a gold-rush day (factor 2.5) in every time zone.
inline DateTime Saturday() { return *DateTime::FromParts(2026, 12, 26, 12, 0, 0, DateTimeKind::Utc); }

class HatchlingWorld : public test::MainSceneWorld {
 protected:
  // Pins the clock, lets `store` write the saved egg, then launches "Main".
  void Launch(const std::function<void()>& store = {}, DateTime now = Monday()) {
    WallClock::SetFixed(now);
    if (store) store();
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    HideConsentPopup();
    view = HatchlingView::Of(controller);
    ASSERT_NE(view, nullptr) << "the Hatchling slot holds no HatchlingView";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }
  // Writes a saved egg last settled `ago` seconds before the pinned clock.
  static void StoreEgg(double age, double heat, double ago = 0, int lastBirthday = -1) {
    PlayerPrefs::SetDouble(HL_EggStore::kAgeKey, age);
    PlayerPrefs::SetDouble(HL_EggStore::kHeatDurationKey, heat);
    PlayerPrefs::SetString(HL_EggStore::kLastHeatTimeKey,
                           FormatCulture(WallClock::UtcNow().AddSeconds(-static_cast<int64_t>(ago))));
    PlayerPrefs::SetInt(HL_EggStore::kLastBirthdayKey, lastBirthday > 0 ? lastBirthday : HL_EggRules::CurrentDay(age));
  }
  void Enter() {
    controller->TransitionToState(State::Hatchling);
    ASSERT_GE(FramesUntil([&] {
                return controller->state == State::Hatchling && !controller->IsInTransition() &&
                       view->GetState() == GameBaseView::State::InGame;
              }, 900),
              0);
  }
  void Leave() {
    controller->TransitionToState(State::MainMenu);
    ASSERT_GE(FramesUntil([&] { return controller->state == State::MainMenu && !controller->IsInTransition(); }, 900), 0);
  }
  // The application goes away for `seconds` and comes back.
  void Away(double seconds) {
    controller->OnApplicationPause(true);
    WallClock::Advance(seconds);
    controller->OnApplicationPause(false);
  }
  int Coins() const { return controller->coinsCollected; }

  HatchlingView* view = nullptr;
};

}  // namespace tf::hltest

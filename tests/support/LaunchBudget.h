// The objects each area of "Main" may build at launch, so that the launch to the first
// interactive menu frame (headless, one core) stays within its target as the games' content
// grows.
// tests/shell/controller/LaunchBudgetTest.cpp counts them after the real launch and fails,
// naming the area, its count and its budget, when an area builds more than its row here, or
// when a root object belongs to no row.
//
// An area is a set of root objects, each counted with its whole subtree: its view root (or the
// roots listed), and the roots whose name begins with its short code and "_" (template roots
// such as "GB_Ball", and clones made from them at launch). Templates count like live objects:
// the loader builds them too. Droidcolony's tile markers (leaf objects with nothing but their
// transform: a name and a position) count against their own allowance, kMarkerAllowance,
// priced by what such an object costs; the rest of the colony counts against its row.
//
// Every game's content is in "Main" now, so the launch measured today holds every area's
// objects, and what is left of the target is what all of them may still grow by together. The
// target is the tighter of the two the launch is held to: 150 ms, and twice the bare SDL +
// OpenGL start measured beside it (kBareMs):
//   target:        the smaller of kLimitMs and 2 x kBareMs               kTargetMs
//   left:          kTargetMs - kLaunchMs                                 the time not yet used
//                  - (kMarkerAllowance - kMarkersToday) x kMarkerUs      Droidcolony's markers
//   growth:        left / (today's objects of every area x kObjectUs)   kGrowth, the same for all
//   each area:     its count today x (1 + kGrowth), rounded up          Budget(today)
// So an area that grows past its row spends time that another area's row promises, and the
// rows together stay within the target.
// The figures were measured with every game in, once the executable held its own libraries and
// the heap came in large pages: the RelWithDebInfo build of the ci preset, taskset -c 3, each
// benchmark the median of five repetitions, on the shared 15-core build machine (lightly
// loaded). They were:
//   kLaunchMs   BM_ColdLaunchFreshProcess/headless:1/cache:0 (tf_launch_bench), the cold launch
//               of a fresh process with an empty asset cache (the first launch; a headless run
//               makes no pixels or samples, so with the cache filled, as a player's second
//               launch finds it, it is the same within the noise);
//   kObjectUs   BM_LoadScene / 5,000 (each object with two components, as a game's objects);
//   kBareMs     its bare_ms counter: the yardstick timed in the same iterations;
//   kMarkerUs   BM_LoadTileMarkers/2500 / 2,500.
//   runs:  cold launch 109 and 111 ms beside a bare start of 62.1 and 62.5 ms (ratio 1.75, 1.76;
//          with the cache filled 108 and 153 ms beside 61.9 and 76.7 ms, ratio 1.76, 1.91);
//          BM_LoadScene/5000 13.4, 17.2 ms (2.7, 3.4 us an object: the larger is taken);
//          2,500 markers 1.32, 1.51 ms (the warm launch BM_LaunchToFirstMenuFrame: 44.0, 49.4 ms).
//   so:    target = min(150, 2 x 62) = 124 ms; left = 124 - 111 - 373 x 0.6 us = 12.8 ms;
//          growth = 12.8 ms / (6,513 objects x 3.4 us) = 57 %: each area may build 1.57 times
//          its objects of today.
//   (first written with three games, the warm launch 100 ms, 8.7 us an object and 1.4 us a
//   marker: 320 objects for each game to come; then, with seven games, the cold launch 103 ms,
//   2.6 us and 1.1 us: 1,050 for each of the 16 to come.)
// The budgets move most with the per-object cost and the launch: a faster launch or faster scene
// building raises them. When a figure is measured again, change it here and nothing else; when
// an area's content changes on purpose, change its count today with it.
#pragma once

#include <string_view>

namespace tf::test::launch_budget {

// ---------------------------------------------------------------- the figures
inline constexpr double kLimitMs = 150;         // launch to the first interactive menu frame, at most
inline constexpr double kBareMs = 62;           // the bare SDL + OpenGL start beside today's launch
inline constexpr double kLaunchMs = 111;        // today's cold launch (see above)
inline constexpr double kObjectUs = 3.4;        // load cost of one object with its components
inline constexpr double kMarkerUs = 0.6;        // load cost of one bare marker object
inline constexpr int kMarkerAllowance = 2500;   // Droidcolony's tile markers: a 50 x 50 map
inline constexpr int kMarkersToday = 2127;     // of them built at launch today

// Today's objects of each area at launch (LaunchBudgetTest's counts, markers apart; the
// counters of BM_LaunchToFirstMenuFrame give the same, grouped as the rows below group them).
inline constexpr int kControllerToday = 3;   // MainController 2, GameCenterWrapper 1
inline constexpr int kTransitionToday = 13;
inline constexpr int kMainMenuToday = 411;
inline constexpr int kSharedGUIToday = 235;
inline constexpr int kLeaguesToday = 210;    // Leagues 58, LeaguesInfo 47, their templates 58 + 47
inline constexpr int kConsentToday = 16;
inline constexpr int kGoalbrawlToday = 331;
inline constexpr int kSumduelToday = 129;
inline constexpr int kQuicksumToday = 804;
inline constexpr int kCauldronpairToday = 221;
inline constexpr int kBalloonsiegeToday = 49;
inline constexpr int kBubbleburstToday = 103;
inline constexpr int kCarpetkartToday = 295;
inline constexpr int kHatchlingToday = 195;
inline constexpr int kLanedashToday = 170;
inline constexpr int kTilehopToday = 202;
inline constexpr int kPaperraidToday = 815;  // Paperraid 450, PaperraidWorld 365
inline constexpr int kDroidcolonyToday = 402;  // its markers apart (kMarkersToday)
inline constexpr int kWebcrawlToday = 292;
inline constexpr int kDuoblasterToday = 330;
inline constexpr int kGemfallToday = 57;
inline constexpr int kHopchordsToday = 179;
inline constexpr int kSpearkeepToday = 168;
inline constexpr int kTombpathToday = 714;
inline constexpr int kHenrunToday = 169;

// ---------------------------------------------------------------- the formula
inline constexpr int kAllToday =
    kControllerToday + kTransitionToday + kMainMenuToday + kSharedGUIToday + kLeaguesToday + kConsentToday +
    kGoalbrawlToday + kSumduelToday + kQuicksumToday + kCauldronpairToday + kBalloonsiegeToday +
    kBubbleburstToday + kCarpetkartToday + kHatchlingToday + kLanedashToday + kTilehopToday + kPaperraidToday +
    kDroidcolonyToday + kWebcrawlToday + kDuoblasterToday + kGemfallToday + kHopchordsToday + kSpearkeepToday +
    kTombpathToday + kHenrunToday;
inline constexpr double kTargetMs = kLimitMs < 2 * kBareMs ? kLimitMs : 2 * kBareMs;
inline constexpr double kLeftMs = kTargetMs - kLaunchMs - (kMarkerAllowance - kMarkersToday) * kMarkerUs / 1000;
static_assert(kLeftMs >= 0, "the launch is over its target: no area has room to grow");
inline constexpr double kGrowth = kLeftMs * 1000 / (kAllToday * kObjectUs);

constexpr int Budget(int today) {
  const double grown = today * (1 + kGrowth);
  const int whole = static_cast<int>(grown);
  return grown - whole > 1e-9 ? whole + 1 : whole;  // rounded up
}

// ---------------------------------------------------------------- the table
struct Area {
  std::string_view name;
  std::string_view roots[4];  // root object names (empty entries unused)
  std::string_view code;      // roots named code + "_..." belong here too ("" for none)
  int budget;                 // objects at launch
  int markers = 0;            // bare marker objects allowed beyond the budget
};

inline constexpr Area kAreas[] = {
    {"Controller", {"MainController", "GameCenterWrapper"}, "", Budget(kControllerToday)},
    {"Transition", {"Transition"}, "", Budget(kTransitionToday)},
    {"MainMenu", {"MainMenu"}, "", Budget(kMainMenuToday)},
    {"SharedGUI", {"SharedGUI"}, "", Budget(kSharedGUIToday)},
    {"Leagues", {"Leagues", "LeaguesInfo", "LeaguesPanel", "LeaguesInfoPopup"}, "", Budget(kLeaguesToday)},
    {"Consent", {"Consent"}, "", Budget(kConsentToday)},
    {"Goalbrawl", {"Goalbrawl"}, "GB", Budget(kGoalbrawlToday)},
    {"Sumduel", {"Sumduel"}, "SD", Budget(kSumduelToday)},
    {"Quicksum", {"Quicksum"}, "QS", Budget(kQuicksumToday)},
    {"Cauldronpair", {"Cauldronpair"}, "CP", Budget(kCauldronpairToday)},
    {"Balloonsiege", {"Balloonsiege"}, "BS", Budget(kBalloonsiegeToday)},
    {"Bubbleburst", {"Bubbleburst"}, "BB", Budget(kBubbleburstToday)},
    {"Carpetkart", {"Carpetkart"}, "CK", Budget(kCarpetkartToday)},
    {"Hatchling", {"Hatchling"}, "HL", Budget(kHatchlingToday)},
    {"Lanedash", {"Lanedash"}, "LD", Budget(kLanedashToday)},
    {"Tilehop", {"Tilehop"}, "TH", Budget(kTilehopToday)},
    {"Paperraid", {"Paperraid", "PaperraidWorld"}, "PR", Budget(kPaperraidToday)},
    {"Droidcolony", {"Droidcolony", "ColorCube"}, "DC", Budget(kDroidcolonyToday), kMarkerAllowance},
    {"Webcrawl", {"Webcrawl"}, "WC", Budget(kWebcrawlToday)},
    {"Duoblaster", {"Duoblaster"}, "DB", Budget(kDuoblasterToday)},
    {"Gemfall", {"Gemfall"}, "GF", Budget(kGemfallToday)},
    {"Hopchords", {"Hopchords"}, "HC", Budget(kHopchordsToday)},
    {"Spearkeep", {"Spearkeep"}, "SK", Budget(kSpearkeepToday)},
    {"Tombpath", {"Tombpath", "BlankWall"}, "TP", Budget(kTombpathToday)},  // "BlankWall": a maze piece template the maze names so
    {"Henrun", {"Henrun"}, "HR", Budget(kHenrunToday)},
};

// The area a root object belongs to, or null.
inline const Area* AreaOf(std::string_view root) {
  for (const Area& a : kAreas) {
    for (std::string_view r : a.roots)
      if (!r.empty() && r == root) return &a;
    if (!a.code.empty() && root.size() > a.code.size() && root.substr(0, a.code.size()) == a.code &&
        root[a.code.size()] == '_')
      return &a;
  }
  return nullptr;
}

}  // namespace tf::test::launch_budget

// The objects each area of "Main" may build at launch, so that the launch to the first
// interactive menu frame (headless, one core) stays within 150 ms while the games land.
// tests/shell/controller/LaunchBudgetTest.cpp counts them after the real launch and fails,
// naming the area, its count and its budget, when an area builds more than its row here, or
// when a root object belongs to no row.
//
// An area is a set of root objects, each counted with its whole subtree: its view root (or the
// roots listed), and the roots whose name begins with its short code and "_" (template roots
// such as "GB_Ball", and clones made from them at launch). Templates count like live objects:
// the loader builds them too. Droidcolony's tile markers (leaf objects with nothing but their
// transform: a name and a position) count against their own allowance, kMarkerAllowance,
// priced by what such an object costs; the rest of the colony counts against its share.
//
// The arithmetic (all figures in the block below; budgets follow from them at compile time):
//   landed areas:    today's count + 10 %, rounded up                      Landed(count)
//   left for games:  kTargetMs - kLaunchMs                                 the time not yet used
//                    - kGrowth x (objects of the landed areas) x kObjectUs  their 10 % to grow
//                    - kMarkerAllowance x kMarkerUs                        Droidcolony's markers
//   each game:       left / kObjectUs / kGamesToCome objects, rounded down  kGameShare
// The figures were measured again once the asset cache and the faster scene loader had landed
// (and Spearkeep, Balloonsiege, Webcrawl and Tombpath with them): the RelWithDebInfo build of the
// ci preset, taskset -c 3, each benchmark the median of five repetitions, on the shared 15-core
// build machine (load 60-90: seven builds beside it). They were:
//   kLaunchMs   BM_ColdLaunchFreshProcess/headless:1/cache:0 (tf_launch_bench), the cold launch
//               of a fresh process: 103 ms wall, 89 ms of the process's CPU. It already holds the
//               four games landed since the table was first written, so their objects are counted
//               twice (in it and in their shares): the figure errs on the safe side;
//   kObjectUs   BM_LoadScene / 5,000 (each object with two components, as a game's objects);
//   kMarkerUs   BM_LoadTileMarkers/2500 / 2,500.
//   runs:  BM_LoadScene/5000 25.4, 12.5, 13.1 ms; 2,500 markers 2.79, 1.62 ms
//          (the warm launch BM_LaunchToFirstMenuFrame: 17.6, 16.4 ms).
//   so:    left = 150 - 103 - 0.1 x 2,160 x 2.6 us - 2,500 x 1.1 us = 43.7 ms; 43.7 ms / 2.6 us
//          = 16,800 objects, 1,050 for each of the 16 games.
//   (first written with the warm launch 100 ms, 8.7 us an object and 1.4 us a marker: 320 each.)
// The shares move most with the per-object cost: faster scene building raises them. When a
// figure is measured again, change it here and nothing else.
#pragma once

#include <string_view>

namespace tf::test::launch_budget {

// ---------------------------------------------------------------- the figures
inline constexpr double kTargetMs = 150;        // launch to the first interactive menu frame
inline constexpr double kLaunchMs = 103;        // today's cold launch (see above)
inline constexpr double kObjectUs = 2.6;        // load cost of one object with its components
inline constexpr double kMarkerUs = 1.1;        // load cost of one bare marker object
inline constexpr int kMarkerAllowance = 2500;   // Droidcolony's tile markers: a 50 x 50 map
inline constexpr double kGrowth = 0.10;         // what the landed areas may still grow by
// The game views of "Main" still to come (Gearduel loads its own scene when it is entered, so
// it builds nothing at launch).
inline constexpr int kGamesToCome = 16;

// Today's objects of the landed areas (the counters of BM_LaunchToFirstMenuFrame, grouped as
// the rows below group them).
inline constexpr int kControllerToday = 2;   // MainController 1, GameCenterWrapper 1
inline constexpr int kTransitionToday = 13;
inline constexpr int kMainMenuToday = 411;
inline constexpr int kSharedGUIToday = 245;
inline constexpr int kLeaguesToday = 210;    // Leagues 58, LeaguesInfo 47, their templates 58 + 47
inline constexpr int kGoalbrawlToday = 330;  // Goalbrawl 317, GB_ templates 13
inline constexpr int kSumduelToday = 129;
inline constexpr int kQuicksumToday = 804;
inline constexpr int kConsentToday = 16;

// ---------------------------------------------------------------- the formula
constexpr int Landed(int today) {
  const double grown = today * (1 + kGrowth);
  const int whole = static_cast<int>(grown);
  return grown - whole > 1e-9 ? whole + 1 : whole;  // rounded up
}

inline constexpr int kLandedToday = kControllerToday + kTransitionToday + kMainMenuToday + kSharedGUIToday +
                                    kLeaguesToday + kGoalbrawlToday + kSumduelToday + kQuicksumToday + kConsentToday;
inline constexpr double kLeftMs =
    kTargetMs - kLaunchMs - kGrowth * kLandedToday * kObjectUs / 1000 - kMarkerAllowance * kMarkerUs / 1000;
static_assert(kLeftMs > 0, "the launch has no time left for the games to come");
inline constexpr int kGameShare = static_cast<int>(kLeftMs * 1000 / kObjectUs / kGamesToCome);

// ---------------------------------------------------------------- the table
struct Area {
  std::string_view name;
  std::string_view roots[4];  // root object names (empty entries unused)
  std::string_view code;      // roots named code + "_..." belong here too ("" for none)
  int budget;                 // objects at launch
  int markers = 0;            // bare marker objects allowed beyond the budget
};

inline constexpr Area kAreas[] = {
    {"Controller", {"MainController", "GameCenterWrapper"}, "", Landed(kControllerToday)},
    {"Transition", {"Transition"}, "", Landed(kTransitionToday)},
    {"MainMenu", {"MainMenu"}, "", Landed(kMainMenuToday)},
    {"SharedGUI", {"SharedGUI"}, "", Landed(kSharedGUIToday)},
    {"Leagues", {"Leagues", "LeaguesInfo", "LeaguesPanel", "LeaguesInfoPopup"}, "", Landed(kLeaguesToday)},
    {"Consent", {"Consent"}, "", Landed(kConsentToday)},
    {"Goalbrawl", {"Goalbrawl"}, "GB", Landed(kGoalbrawlToday)},
    {"Sumduel", {"Sumduel"}, "SD", Landed(kSumduelToday)},
    {"Quicksum", {"Quicksum"}, "QS", Landed(kQuicksumToday)},
    {"Cauldronpair", {"Cauldronpair"}, "CP", kGameShare},
    {"Balloonsiege", {"Balloonsiege"}, "BS", kGameShare},
    {"Bubbleburst", {"Bubbleburst"}, "BB", kGameShare},
    {"Carpetkart", {"Carpetkart"}, "CK", kGameShare},
    {"Hatchling", {"Hatchling"}, "HL", kGameShare},
    {"Lanedash", {"Lanedash"}, "LD", kGameShare},
    {"Tilehop", {"Tilehop"}, "TH", kGameShare},
    {"Paperraid", {"Paperraid", "PaperraidWorld"}, "PR", kGameShare},
    {"Droidcolony", {"Droidcolony", "ColorCube"}, "DC", kGameShare, kMarkerAllowance},
    {"Webcrawl", {"Webcrawl"}, "WC", kGameShare},
    {"Duoblaster", {"Duoblaster"}, "DB", kGameShare},
    {"Gemfall", {"Gemfall"}, "GF", kGameShare},
    {"Hopchords", {"Hopchords"}, "HC", kGameShare},
    {"Spearkeep", {"Spearkeep"}, "SK", kGameShare},
    {"Tombpath", {"Tombpath", "BlankWall"}, "TP", kGameShare},  // "BlankWall": a maze piece template the maze names so
    {"Henrun", {"Henrun"}, "HR", kGameShare},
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

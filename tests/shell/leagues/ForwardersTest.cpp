// The controller's button forwarders: each reaches its game's target only while that game is
// the current state and built, by name through the UI methods; the ones with extra steps
// (colony quit, maze quit, chicken shop quit) and the gift box that works in any state.
#include "engine/core/Time.h"
#include "engine/ui/UiEvent.h"
#include "shell/menu/MainMenuView.h"
#include "tests/shell/controller/ShellTestSupport.h"

#include <memory>

namespace tf::shelltest {
namespace {

// Stands in for a game's view class (or sub-view) by answering to its class name.
class NamedTarget : public Component {
 public:
  // The class name is given at run time, as the forwarders look for their target by the text of
  // its class name. One class can then play every game's view.
  explicit NamedTarget(std::string typeName) : typeName_(std::move(typeName)) {}
  // The copy takes the name along, so a clone answers to the same class name.
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<NamedTarget>(*this); }
  // The pointer leads into the component's own string, so it is good only while the component
  // lives.
  const char* TypeName() const override { return typeName_.c_str(); }

 private:
  std::string typeName_;
};

// One button of the controller: the name it is called by, the only state in which it may act, and
// the class and method it must reach. The argument is held twice, as passed and as the text the
// target should report.
struct Row {
  const char* forwarder;
  State game;
  const char* target;
  const char* method;
  UiArg arg;                       // what the button passes
  std::string expectedArgument;    // as the target receives it
  bool onChild = false;            // the target is a sub-view below the game's view object
};

// Both names are written out because they do not follow one rule: Droidcolony_OnBuildDroid_Close
// calls OnBuildDroidClose, and Duoblaster_Shop_BuySelect calls OnShop_Buy. Lookup is by exact
// text, so spellings such as PrieviousChicken must be kept here as they are in the controller.
std::vector<Row> Rows() {
  const UiArg none;
  return {
      {"PaperraidOnRepair", State::Paperraid, "PaperraidInGameView", "OnRepair", none, "", true},
      {"PaperraidCloseShop", State::Paperraid, "PaperraidToyShopView", "Close", none, "", true},
      {"QuicksumOnAnswerLeft", State::Quicksum, "QuicksumView", "OnAnswerLeft", none, ""},
      {"QuicksumOnAnswerRight", State::Quicksum, "QuicksumView", "OnAnswerRight", none, ""},
      {"Droidcolony_OnLocateNextDroid", State::Droidcolony, "DroidcolonyView", "OnLocateNextDroid", none, ""},
      {"Droidcolony_OnRechargeStart", State::Droidcolony, "DroidcolonyView", "OnRechargeStart", none, ""},
      {"Droidcolony_OnRechargeEnd", State::Droidcolony, "DroidcolonyView", "OnRechargeEnd", none, ""},
      {"Droidcolony_OnBuildDroid", State::Droidcolony, "DroidcolonyView", "OnBuildDroid", none, ""},
      {"Droidcolony_OnBuyUpgradeWithData", State::Droidcolony, "DroidcolonyView", "OnBuyUpgradeWithData", none, ""},
      {"Droidcolony_OnNotifyMe", State::Droidcolony, "DroidcolonyView", "OnNotifyMe", none, ""},
      {"Droidcolony_OnBuildDroid_Close", State::Droidcolony, "DroidcolonyView", "OnBuildDroidClose", none, ""},
      {"Droidcolony_OnBuildDroid_NextSkin", State::Droidcolony, "DroidcolonyView", "OnBuildDroidNextSkin", none, ""},
      {"Droidcolony_OnBuildDroid_PreviousSkin", State::Droidcolony, "DroidcolonyView", "OnBuildDroidPreviousSkin",
       none, ""},
      {"Droidcolony_OnBuildDroid_UnlockSkin", State::Droidcolony, "DroidcolonyView", "OnBuildDroidUnlockSkin", none, ""},
      {"Droidcolony_OnBuildDroid_Buy", State::Droidcolony, "DroidcolonyView", "OnBuildDroidBuy", none, ""},
      {"Droidcolony_OnBuildDroid_SetColorSelectID", State::Droidcolony, "DroidcolonyView",
       "OnBuildDroidSetColorSelectID", UiArg::Int(3), "3"},
      {"Droidcolony_OnBuildDroid_SetCurrentColor", State::Droidcolony, "DroidcolonyView", "OnBuildDroidSetCurrentColor",
       UiArg::Int(-2), "-2"},
      {"Droidcolony_OnRecolour", State::Droidcolony, "DroidcolonyView", "OnRecolour", none, ""},
      {"Droidcolony_OnRecolourApply", State::Droidcolony, "DroidcolonyView", "OnRecolour_Apply", none, ""},
      {"Quicksum_Shop_Close", State::Quicksum, "QuicksumView", "OnShop_Close", none, ""},
      {"Quicksum_Shop_NextRunner", State::Quicksum, "QuicksumView", "OnShop_NextRunner", none, ""},
      {"Quicksum_Shop_PreviousRunner", State::Quicksum, "QuicksumView", "OnShop_PreviousRunner", none, ""},
      {"Quicksum_Shop_BuySelect", State::Quicksum, "QuicksumView", "OnShop_BuySelect", none, ""},
      {"Quicksum_OnShop_UpgradeStartingSpeed", State::Quicksum, "QuicksumView", "OnShop_UpgradeStartingSpeed", none, ""},
      {"Tilehop_Shop_BuySelect", State::Tilehop, "TilehopView", "OnShop_BuySelect", UiArg::Int(2), "2"},
      {"Tilehop_Shop_Close", State::Tilehop, "TilehopView", "OnShop_Close", none, ""},
      {"Cauldronpair_Shop_Buy", State::Cauldronpair, "CauldronpairView", "OnShop_OnBuy", none, ""},
      {"Cauldronpair_Shop_Close", State::Cauldronpair, "CauldronpairView", "OnShop_Close", none, ""},
      {"Bubbleburst_Shop_BuySelect", State::Bubbleburst, "BubbleburstView", "OnShop_BuySelect", UiArg::Int(5), "5"},
      {"Bubbleburst_Shop_Close", State::Bubbleburst, "BubbleburstView", "OnShop_Close", none, ""},
      {"Duoblaster_Shop_BuySelect", State::Duoblaster, "DuoblasterView", "OnShop_Buy", UiArg::Int(4), "4"},
      {"Duoblaster_Shop_Close", State::Duoblaster, "DuoblasterView", "OnShop_Close", none, ""},
      {"Gemfall_ShowPlayerJewels", State::Gemfall, "GemfallView", "ShowPlayerJewels", UiArg::Int(1), "1"},
      {"Webcrawl_Shop_Close", State::Webcrawl, "WebcrawlView", "OnShop_Close", none, ""},
      {"Webcrawl_Shop_NextSpider", State::Webcrawl, "WebcrawlView", "OnShop_NextSpider", UiArg::Bool(true), "true"},
      {"Webcrawl_Shop_PreviousSpider", State::Webcrawl, "WebcrawlView", "OnShop_PreviousSpider", UiArg::Bool(false),
       "false"},
      {"Webcrawl_Shop_BuySelect", State::Webcrawl, "WebcrawlView", "OnShop_BuySelect", UiArg::Bool(true), "true"},
      {"Hopchords_Shop_Close", State::Hopchords, "HopchordsView", "OnShop_Close", none, ""},
      {"Spearkeep_Player1Attack", State::Spearkeep, "SpearkeepView", "Player1Attack", none, ""},
      {"Spearkeep_Player2Attack", State::Spearkeep, "SpearkeepView", "Player2Attack", none, ""},
      {"Spearkeep_Player1StartDefend", State::Spearkeep, "SpearkeepView", "Player1StartDefend", none, ""},
      {"Spearkeep_Player1StopDefend", State::Spearkeep, "SpearkeepView", "Player1StopDefend", none, ""},
      {"Spearkeep_Player2StartDefend", State::Spearkeep, "SpearkeepView", "Player2StartDefend", none, ""},
      {"Spearkeep_Player2StopDefend", State::Spearkeep, "SpearkeepView", "Player2StopDefend", none, ""},
      {"HR_Shop_NextChicken", State::Henrun, "HenrunView", "Shop_NextChicken", none, ""},
      {"HR_Shop_PrieviousChicken", State::Henrun, "HenrunView", "Shop_PrieviousChicken", none, ""},
      {"HR_Shop_ClaimChicken", State::Henrun, "HenrunView", "Shop_ClaimChicken", none, ""},
      {"HR_Shop_SelectChicken", State::Henrun, "HenrunView", "Shop_SelectChicken", none, ""},
      {"HR_Shop_BuyChicken", State::Henrun, "HenrunView", "Shop_BuyChicken", none, ""},
  };
}

// The argument is turned into text by its kind, so a bool true ("true") cannot be mistaken for the
// number 1 ("1"). Any kind other than a number or a bool gives an empty string, which is what the
// rows without an argument expect.
std::string Describe(const UiArg& a) {
  switch (a.kind) {
    case UiArgKind::Int: return std::to_string(a.intValue);
    case UiArgKind::Bool: return a.boolValue ? "true" : "false";
    default: return "";
  }
}

class ForwardersTest : public BuiltControllerTest {
 protected:
  void SetUp() override {
    BuiltControllerTest::SetUp();
    // The base SetUp() comes first because it prepares the world; the menu view is then handed to
    // the controller while it is being built.
    Build([this](MainController& c) { c.mainMenuView = world.CreateObject("MainMenu")->AddComponent<MainMenuView>(); });
  }
  // Gives the game's view its target and registers the target's UI method (this replaces a
  // real game's handler of the same name in this test program only).
  void Attach(const Row& row) {
    GameObject* host = &View(row.game)->gameObject();
    // A sub-view is put one level below the game's view, so the forwarder has to search the
    // children to find it.
    if (row.onChild) host = world.CreateObject("SubView", &host->transform());
    // Each row adds its own target, so a view such as Droidcolony's ends up with many components
    // of the same class name. A press must still be heard once and not once per component.
    host->AddComponentInstance(std::make_unique<NamedTarget>(row.target));
    // The handler is registered globally and can outlive this fixture. It holds its own share of
    // the list, so a late call would not write into freed memory.
    auto log = heard;
    const std::string what = std::string(row.target) + "." + row.method;
    UiMethods::Register(row.target, row.method,
                        [log, what](Component&, const UiArg& a) { log->push_back(what + "(" + Describe(a) + ")"); });
  }
  void Press(const Row& row) {
    // This only proves that the controller has a method of that name. The call succeeds even when
    // the forwarder decides to do nothing, so what happened must be checked separately, through
    // the heard list or the game's view.
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", row.forwarder, row.arg)) << row.forwarder;
  }
  // A forwarder with steps of its own, pressed by name as a button does.
  void Press(const char* forwarder) {
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", forwarder, {})) << forwarder;
  }

  // Entries have the form "TilehopView.OnShop_BuySelect(2)": class, method and argument in one
  // text, so one comparison checks all three.
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
};

TEST_F(ForwardersTest, EachForwarderReachesItsGameOnlyInThatGamesState) {
  std::vector<Row> rows = Rows();
  // All targets are in place before the first press. A forwarder that reached the wrong game would
  // then be heard instead of silently finding nothing.
  for (const Row& row : rows) Attach(row);
  for (const Row& row : rows) {
    // Each row is tried in every state, not just in its own and one other, so a forwarder tied to
    // the wrong state or to several states is caught.
    for (int s = 0; s < MainController::kStateCount; ++s) {
      controller->state = static_cast<State>(s);
      // The list is emptied before each press, so what it holds afterwards comes from this press
      // alone.
      heard->clear();
      Press(row);
      const std::string expected = std::string(row.target) + "." + row.method + "(" + row.expectedArgument + ")";
      if (controller->state == row.game)
        EXPECT_EQ(*heard, std::vector<std::string>{expected}) << row.forwarder;
      else
        EXPECT_TRUE(heard->empty()) << row.forwarder << " in " << MainController::StateName(controller->state);
    }
  }
}

TEST_F(ForwardersTest, AGameNotBuiltYetIsNotReached) {
  // The log is cleared first, so the check for errors at the end covers just the presses of this
  // test.
  Log::Clear();
  // Attach() is not called here: the views exist but carry no target class, which is what a game
  // not built yet looks like to the forwarders.
  for (const Row& row : Rows()) {
    controller->state = row.game;
    Press(row);
  }
  // The three quits have steps of their own and are not in the table. Each is pressed in all three
  // states, so none may save or leave even when its own game is the current one.
  for (State s : {State::Droidcolony, State::Tombpath, State::Henrun}) {
    controller->state = s;
    Press("Droidcolony_OnQuit");
    Press("Tombpath_OnQuit");
    Press("HR_Shop_Quit");
  }
  EXPECT_TRUE(heard->empty());
  EXPECT_FALSE(controller->IsInTransition());
  EXPECT_EQ(View(State::Droidcolony)->saves + View(State::Tombpath)->saves + View(State::Henrun)->saves, 0);
  // A press that finds no target is an ordinary case and must stay quiet, not be reported as a
  // failed UI event.
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "UI event"));
}

TEST_F(ForwardersTest, ColonyQuitRestoresTimeSavesAndLeavesForTheMenu) {
  // The named component makes the colony count as built; without it the quit would do nothing in
  // its own state either.
  View(State::Droidcolony)->gameObject().AddComponentInstance(std::make_unique<NamedTarget>("DroidcolonyView"));
  controller->state = State::Quicksum;
  // Time is stopped beforehand so that both outcomes can be seen: it stays at 0 when another game
  // is current and goes back to 1 when the colony is.
  Time::SetTimeScale(0);
  Press("Droidcolony_OnQuit");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(View(State::Droidcolony)->saves, 0);

  controller->state = State::Droidcolony;
  Press("Droidcolony_OnQuit");
  // Time must run again before the menu is reached, since the time scale is global and would
  // otherwise leave everything after the colony frozen.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(View(State::Droidcolony)->saves, 1);
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_EQ(controller->nextState, State::MainMenu);
}

TEST_F(ForwardersTest, MazeQuitReturnsFromItsShopToTheEndScreenAndElseToTheMenu) {
  RecordingView* maze = View(State::Tombpath);
  maze->gameObject().AddComponentInstance(std::make_unique<NamedTarget>("TombpathView"));
  controller->state = State::Tombpath;
  // The maze passes through EndGame on its way into the shop, as it does when the shop is opened
  // from the end screen, so EndGame is the state to go back to.
  maze->EnterState(GameState::InGame);
  maze->EnterState(GameState::EndGame);
  maze->EnterStateWithoutCounter(GameState::Shop);
  Press("Tombpath_OnQuit");
  EXPECT_EQ(maze->saves, 1);
  EXPECT_EQ(maze->GetState(), GameState::EndGame);
  // Leaving the shop is a step inside the game, so the controller stays where it is. The progress
  // is saved all the same.
  EXPECT_FALSE(controller->IsInTransition());

  // The same button outside the shop takes the other way: the maze's own state is left alone and
  // the controller heads for the menu. The save count goes from 1 to 2, so both ways save.
  maze->EnterState(GameState::InGame);
  Press("Tombpath_OnQuit");
  EXPECT_EQ(maze->saves, 2);
  EXPECT_EQ(maze->GetState(), GameState::InGame);
  EXPECT_EQ(controller->nextState, State::MainMenu);
  EXPECT_TRUE(controller->IsInTransition());
}

TEST_F(ForwardersTest, ChickenShopQuitSavesInAnyStateAndOnlyThenTestsTheState) {
  RecordingView* henrun = View(State::Henrun);
  henrun->gameObject().AddComponentInstance(std::make_unique<NamedTarget>("HenrunView"));
  henrun->EnterStateWithoutCounter(GameState::Shop);
  // The menu is current while the chicken game's view is still in Shop. The quit saves but must
  // not move the view, unlike the colony quit, which does not even save outside its own state.
  controller->state = State::MainMenu;
  Press("HR_Shop_Quit");
  EXPECT_EQ(henrun->saves, 1);
  EXPECT_EQ(henrun->GetState(), GameState::Shop);

  // Now only the controller's state has changed, so the step from Shop to EndGame can be put down
  // to that test alone. The second save shows that saving does not depend on it.
  controller->state = State::Henrun;
  Press("HR_Shop_Quit");
  EXPECT_EQ(henrun->saves, 2);
  EXPECT_EQ(henrun->GetState(), GameState::EndGame);
}

}  // namespace
}  // namespace tf::shelltest

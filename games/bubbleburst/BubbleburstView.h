// Bubbleburst, the one-player blob popping game in portrait: the spawner releases blobs and
// bombs into a walled field; touching a live blob pops it and counts one, touching a live bomb
// blows it up and ends the level at once, and reaching the level's count ends it too. From the
// end screen the colour shop sells further blob colours for one gold coin each. A two-stage
// tutorial overlay runs during the first game. MainController shows, hides and drives the view
// (its bubbleburstView field); the shop's buttons reach it through the controller's forwarders
// ("Bubbleburst_Shop_BuySelect" with the colour id, "Bubbleburst_Shop_Close"). The main menu
// reads its colour table and unlocks (BlobColorMenuReads) and its badge.
// Rules beyond the plain game:
// - The game has no Tutorial state and no intro: the view enters InGame once the transition is
//   over, and a replay (Intro) passes on to InGame in the next state pass.
// - Touches are read from the finger slots in slot order; a slot whose ray hit a live blob
//   pops it, one whose ray hit a live bomb ends the level through the bomb. Once the level has
//   ended in a frame, later slots find nothing alive (the end swept the field).
// - A purchase writes the unlock and the purse together and flushes at once.
// - Shop taps outside Shop or with an id beyond the buttons are ignored.
// - Init throws naming the field when the spawner (with its blob and bomb types), the finger
//   slots, the field, the tutorial or the shop is missing; the launch then marks the game failed.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/menu/MenuReads.h"
#include "shell/views/GameBaseView.h"

#include <vector>

namespace tf {

class AudioSource;
class BB_Blob;
class BallSpawner;
class BubbleburstTutorialView;
class FingerManager;
class Graphic;
class Text;

class BubbleburstView : public GameBaseView, public BlobColorMenuReads {
  TF_COMPONENT(BubbleburstView)

 public:
  static inline const Color kAmbientColor{51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1};
  static inline const Color kRefusedColor{0.95f, 0.2f, 0.2f, 1};
  // Spawner types in the scene: the blob first, the bomb second.
  static constexpr size_t kBlobType = 0;
  static constexpr size_t kBombType = 1;
  // How fast the refused gold label fades back to white (per second of frame time).
  static constexpr float kGoldLabelFade = 1.5f;

  BubbleburstView() : GameBaseView("Bubbleburst", "BB") {}

  // --- scene data
  Ref<BallSpawner> ballSpawner;
  Ref<FingerManager> fingerManager;
  Ref<GameObject> background;
  Ref<AudioSource> purchaseSound;
  Ref<AudioSource> notEnoughCoinsSound;
  Ref<GameObject> bombShockwaveTemplate;
  Ref<GameObject> shopGUI;
  Ref<Text> shopGUIGoldOwnedLabel;
  std::vector<Ref<GameObject>> shopGUIBuySelectButton;  // one per colour id, in id order
  Ref<BubbleburstTutorialView> gameTutorialView;

  // --- found when the view is initialised: each shop button's price tag ("CoinsIcon")
  std::vector<Ref<GameObject>> shopGUIBuySelectButtonCoinsIcon;

  // --- play
  int blobsDestroyed = 0;  // popped by touch in this level: the level score
  float time = 0;          // seconds in InGame this level

  float GetRequiredLevelScore(int level) override;
  int GetNumberOfNotifications() override;

  // --- shop buttons
  void OnShop_BuySelect(int id);
  void OnShop_Close();
  void UpdateShop();
  Color GoldLabelColor() const;
  bool IsPriceTagShown(int id) const;

  // --- what the menu reads
  std::vector<Color> GetAvailableColors() override;  // the colour table of the blob template
  bool IsColorUnlocked(int index) override;

  // The blob template's component (its colour table); null when the scene has none.
  BB_Blob* BlobTemplate() const;

  // The Bubbleburst view behind a controller (null when it has none).
  static BubbleburstView* Of(const MainController* controller);

  static void Fields(FieldTable<BubbleburstView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalOnGUI() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void UpdateInGame();
  void ProcessTouches();
  void EnterEndGame();
  void EnterShop();
  void RecolourShopButtons();
  void SetBombCap(int cap);
  void ReleaseFingers();
  int Gold() const;
};

}  // namespace tf

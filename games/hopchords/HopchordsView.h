// Hopchords, the musical runners duel on a landscape screen split into two halves, each with its
// own camera: the bottom player's runner runs on the normal world, the top player's on the
// mirrored one above it (seen the right way up from the top edge). A touch on one's half jumps,
// lifting the finger drops again; landing on a platform plays a note of the environment's
// chord; the first runner to fall into the water loses the round. Platforms come in chunks
// ahead of each runner and get harder as the round's score (both distances together) grows.
// MainController launches, shows, hides and drives it (its hopchordsView field).
// Rules beyond the plain game:
// - The round starts as soon as the transition is over; Winner comes in the frame a runner
//   drowns; both drowning in one frame gives no winner and no round win. The shared cups show
//   nothing then and would never move the game on, so the end screen follows 1.5 s later.
// - On the desktop the pointer's resting stand-in touch (reported cancelled at the corner while
//   its button is up) is no touch: it would release the bottom runner every frame.
// - Round wins are never cleared: they last for the whole run, across leaving and re-entering.
// - A round's score starts at 0 before its tracks are filled, so the first chunks of every round
//   are the easy ones whatever the finished round reached; Winner still reads the finished
//   round's score for the tutorial flag.
// - Replay (Intro) draws a new environment; the first round after a show keeps the last one.
// - The runners, rigs and tracks live under guiRoot, which the hide switches off, so nothing of
//   the duel runs on behind other screens.
// - The shop: both players page, buy and select in their own halves at once; its buttons are
//   renderers hit by a ray from the camera of the half the pointer is in (each half has its
//   own camera). Stored selections outside the scene's characters or naming a locked one load
//   as 4 (top) and 7 (bottom). A purchase writes the unlock and the purse together and flushes
//   the store at once.
// - Bad scene data (no runner template, fewer character entries than the defaults need, no
//   environment) throws from Init: only this game fails.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/hopchords/HC_Character.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class Camera;
class Material;
class Renderer;
class Text;
class Texture;
class Transform;

class HopchordsView : public GameBaseView {
  TF_COMPONENT(HopchordsView)

 public:
  static constexpr float kPlatformSpawnDistanse = 120;
  static constexpr float kBackgroundSpawnDistanse = 70;
  static constexpr float kBackgroundLength = 69;
  static constexpr float kFirstChunkBehind = 30;
  static constexpr float kBubbleStep = 80;
  static constexpr float kBubbleCleanDistance = 80;
  static constexpr float kTopRootY = 22.4f;
  static constexpr float kTopRootWinnerY = 30.4f;
  static constexpr float kBottomRootWinnerY = -8;
  static constexpr float kSplitBoundaryScale = 0.865f;
  static constexpr float kNoWinnerDelay = 1.5f;  // seconds from a double drowning to the end screen

  HopchordsView();

  // The view of the controller's Hopchords state, or null.
  static HopchordsView* Of(MainController* controller);

  // --- scene data: runners and rigs
  Ref<GameObject> characterTemplate;
  Ref<Transform> topCharacterRoot;
  Ref<Transform> bottomCharacterRoot;
  Ref<Transform> topRoot;
  Ref<Transform> bottomRoot;
  std::vector<Ref<GameObject>> water;
  std::vector<std::shared_ptr<Texture>> characterTextures;
  std::vector<std::string> characterSounds;  // the note clip of each character
  std::vector<Color> characterColors;
  std::vector<std::shared_ptr<Texture>> backgroundTextures;  // one per environment
  std::vector<std::string> environmentMusic;                 // one per environment
  Ref<AudioSource> environmentAudioSource;
  Ref<GameObject> guiRoot;
  Ref<GameObject> guiSplitBoundary;
  Ref<Renderer> guiSplitBoundaryLine;
  std::shared_ptr<Material> endGameCupMaterial;
  // --- scene data: tracks
  Ref<Transform> topPlatformRoot;
  Ref<Transform> bottomPlatformRoot;
  Ref<Transform> topBackgroundRoot;
  Ref<Transform> bottomBackgroundRoot;
  Ref<GameObject> platformTemplate;
  std::vector<Ref<GameObject>> platformSpawnTemplate;  // chunks, in height-row order
  Ref<GameObject> backgroundTemplate;
  Ref<GameObject> bubblesBkgFXTemplate;
  // --- scene data: the shop (every list: element 0 the bottom player's half, 1 the top's)
  Ref<Camera> topCamera;  // the top half's camera (mainCamera draws the bottom half)
  Ref<GameObject> guiShop;
  Ref<GameObject> guiShopRoot;
  std::vector<Ref<Renderer>> guiShopPlatform;
  std::vector<Ref<Renderer>> guiShopPlatformGlow;
  std::vector<Ref<HC_Character>> guiShopRunner;
  std::vector<Ref<Renderer>> guiShopButtonNext;
  std::vector<Ref<Renderer>> guiShopButtonPrevious;
  std::vector<Ref<Renderer>> guiShopButtonSelect;
  std::vector<Ref<Renderer>> guiShopButtonBuy;
  std::vector<Ref<GameObject>> guiShopButtonSelectCheckIcon;
  std::vector<Ref<GameObject>> guiShopButtonSelectSelectIcon;
  std::vector<Ref<GameObject>> guiShopLockIcon;
  std::vector<Ref<Renderer>> guiShopButtonBuyPlayer1Digits;
  std::vector<Ref<Renderer>> guiShopButtonBuyPlayer2Digits;
  Ref<Text> guiShopGoldOwnedLabel;
  Ref<AudioSource> purchaseSound;
  Ref<AudioSource> notEnoughCoinsSound;

  // --- round state
  Ref<HC_Character> topCharacter;
  Ref<HC_Character> bottomCharacter;
  std::int32_t topCharacterID = 4;
  std::int32_t bottomCharacterID = 7;
  std::int32_t selectedBackgroundID = 0;
  float score = 0;
  std::int32_t totalTopPlayerScore = 0;
  std::int32_t totalBottomPlayerScore = 0;

  // --- shop state: the character each half shows
  std::int32_t shopTopCharacterID = 4;
  std::int32_t shopBottomCharacterID = 7;

  // --- spawn lists, oldest first
  std::vector<Ref<GameObject>> topPlatformSpawn, bottomPlatformSpawn;
  std::vector<Ref<GameObject>> topBackground, bottomBackground;
  std::vector<Ref<GameObject>> topBubblesBkgFXSpawn, bottomBubblesBkgFXSpawn;
  Ref<Transform> lastTopPlatform;
  Ref<Transform> lastBottomPlatform;

  // --- rounds
  void Reset();
  // Both distances run: |top runner's local z| + |bottom runner's local z|.
  float RoundScore() const;
  float GetRequiredLevelScore(int lvl) override;

  // --- tracks
  void UpdatePlatform(std::vector<Ref<GameObject>>& platformList, Ref<Transform>& lastPlatform, HC_Character* character,
                      Transform* platformRoot, int characterID, float offset);
  GameObject* UpdateSpawn(std::vector<Ref<GameObject>>& list, const GameObject* templateObject, float positionZ,
                          Transform* root, float offset);
  void CleanSpawned(std::vector<Ref<GameObject>>& list, float positionZ, float distance);
  static int PlatformNameToHeightID(const std::string& name);

  // The environment's texture and a character's, or null out of range.
  std::shared_ptr<Texture> BackgroundTexture() const;
  std::shared_ptr<Texture> CharacterTexture(int id) const;
  Color CharacterColor(int id) const;

  // --- shop
  static constexpr const char* kTopCharacterKey = "HC_TopCharacterID";
  static constexpr const char* kBottomCharacterKey = "HC_BottomCharacterID";
  static constexpr const char* kUnlockedKeyPrefix = "HC_IsCharacterUnlocked_";
  static constexpr int kCharacterPrice = 10;  // gold coins
  static bool IsCharacterUnlocked(int id);
  static void SetCharacterUnlocked(int id, bool value);
  void UpdateShop();
  void ShopOnNextCharacter(std::int32_t& shown, std::int32_t otherShown, std::int32_t otherSelected, HC_Character* runner,
                           Renderer* glow, HC_Character::PlaySide side);
  void ShopOnPreviousCharacter(std::int32_t& shown, std::int32_t otherShown, std::int32_t otherSelected, HC_Character* runner,
                               Renderer* glow, HC_Character::PlaySide side);
  void ShopOnBuyCharacter(std::int32_t shown, std::int32_t& selected);
  void OnShop_Close();
  int CharacterCount() const { return static_cast<int>(characterColors.size()); }
  // The camera that draws the half of the screen a point is in (pixels from the bottom-left).
  Camera* CameraAt(const Vector3& screenPoint) const;

  int GetNumberOfNotifications() override;
  void LoadData() override;
  void SaveData() override;

  static void Fields(FieldTable<HopchordsView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  HC_Character* MakeRunner(Transform* root, int characterID, HC_Character::PlaySide side);
  void DestroyAll(std::vector<Ref<GameObject>>& list);
  void SpawnSide(bool top);
  void EnterWinner();
  void EnterEndGame();
  void ShowPlayObjects(bool on);
  void EnterShop();
  void DressPreview(HC_Character* runner, int id, HC_Character::PlaySide side);
  void SetGlowTexture(Renderer* glow, int id);
  int Gold() const;

  bool topWon_ = false;
  bool bottomWon_ = false;
  float noWinnerTime_ = 0;
};

}  // namespace tf

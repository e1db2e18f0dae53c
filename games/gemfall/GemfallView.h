// Gemfall, the two-player jewel grid race on one portrait screen: both players share a grid of
// 6 by 8 jewels in their two colours; a touch on a jewel clears its connected group of the same
// type and owner and scores it for that owner, and the first to 40 points wins the round.
// Player 1 (the bottom player, red: redScore) and player 2 (the top player, yellow:
// yellowScore) each have a score bar and a show-jewels button at their end of the screen.
// MainController shows, hides and drives the view (its gemfallView field); the show-jewels
// buttons reach it through the controller's forwarder (MainController::Gemfall_ShowPlayerJewels),
// which acts only in the Gemfall state. The grid's rules are GF_JewelGrid's; this view keeps its
// jewel objects (jewelGrid) and its background pieces (backgroundGrid) in step with them.
// Rules beyond the plain game:
// - The grid tables exist from the start, so a show-jewels press before the first round has
//   built the grid lights nothing instead of reaching a missing table.
// - The background pieces are made by the first round's InitGrid and reused by every later
//   round (their colours cleared, so they start hidden).
// - Every touch that began this frame is handled before the check for 40; the left mouse
//   button's press stands in for a touch only when no touch is listed at all (the mouse's own
//   touch counts once).
// - Round wins (totalRedScore, totalYellowScore) count from 0 each time the view is shown; a
//   replay keeps them. Both players passing 40 in one frame both win the round.
// - An intro left unfinished takes its jewels with it: entering the intro again, or hiding the
//   view, destroys the intro jewels still standing.
// - The two-player end screen shows Goalbrawl's cup (GoalbrawlView's endGameCupMaterial, read
//   through its scene field table; the end screen keeps its own cup when Goalbrawl has none).
// - Init throws, naming the fields, when scene data the game needs is missing, so a broken scene
//   fails this game alone instead of half-building it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/gemfall/GF_JewelGrid.h"
#include "shell/views/GameBaseView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioSource;
class GF_Jewel;
class GameInGameBaseView;
class Image;
class Light;
class Material;
class ParticleSystem;
class RectTransform;
class Renderer;
class Texture;
struct Ray;

class GemfallView : public GameBaseView {
  TF_COMPONENT(GemfallView)

 public:
  static constexpr int kGridSizeX = GF_JewelGrid::kGridSizeX;
  static constexpr int kGridSizeY = GF_JewelGrid::kGridSizeY;
  static constexpr int kMaxScore = 40;
  static constexpr float kBarWidthAtMaxScore = 1500.0f;
  static constexpr float kBarHeight = 300.0f;
  static constexpr float kBarRate = 6.0f;         // fraction per second the bars move by
  static constexpr float kBackgroundFadeRate = 5.0f;
  static constexpr float kHiddenAlpha = 0.01f;    // a background piece at or below this is hidden
  static constexpr float kEffectSeconds = 1.0f;   // lifetime of a taken jewel's effect
  static constexpr const char* kIntroState = "Intro";
  static constexpr const char* kOutroState = "Outro";
  static inline const Color kIntroColor{248 / 255.0f, 255 / 255.0f, 232 / 255.0f, 1};
  static inline const Color kSideColor{135 / 255.0f, 155 / 255.0f, 174 / 255.0f, 1};  // cups and end screen
  static inline const Color kButtonColor{63 / 255.0f, 107 / 255.0f, 158 / 255.0f, 1};
  static inline const Color kButtonIconColor{1, 1, 1, 1};

  GemfallView() : GameBaseView("Gemfall", "GF") {}

  // --- scene data
  Ref<Transform> root;          // the grid's parent: cells are local positions below it
  Ref<GameObject> playfield;    // with an animator: "Intro", "Outro"
  Ref<GameObject> inGameGUI;    // with an animator: triggers "Intro", "Outro"
  Ref<ParticleSystem> backgroundFX;
  Ref<Light> directionalLight;
  Ref<AudioSource> backgroundSoundSource;
  Ref<RectTransform> redProgressBar;     // player 1's bar: its width shows the score
  Ref<RectTransform> yellowProgressBar;  // player 2's
  std::vector<Ref<Image>> redProgressBarIcon;     // show player 1's jewel model
  std::vector<Ref<Image>> yellowProgressBarIcon;  // show player 2's
  std::vector<std::shared_ptr<Texture>> jewelModelIcons;  // one per jewel model
  Ref<Transform> player1IntroItemRoot;  // one node per intro jewel
  Ref<Transform> player2IntroItemRoot;
  Ref<GameInGameBaseView> gameInGameView;
  Ref<GameObject> jewelTemplate;                  // with GF_Jewel
  std::vector<Ref<GameObject>> jewelModelTemplate;
  Ref<GameObject> backgroundModelTemplate;        // one cell's piece, no larger than the cell
  Ref<GameObject> takeSingleJewelFXTemplate;
  Ref<GameObject> takeManyJewelFXTemplate;
  Ref<AudioSource> pickupSingleAudioSource;
  std::vector<std::string> pickupSingleAudioClips;  // clip names
  Ref<AudioSource> player1PickupAudioSource;
  std::vector<std::string> player1PickupAudioClips;
  Ref<AudioSource> player2PickupAudioSource;
  std::vector<std::string> player2PickupAudioClips;

  // --- play
  std::int32_t redScore = 0;
  std::int32_t yellowScore = 0;
  std::int32_t totalRedScore = 0;
  std::int32_t totalYellowScore = 0;
  std::int32_t selectedJewelModelPlayer1 = 0;
  std::int32_t selectedJewelModelPlayer2 = 1;
  std::vector<Ref<GameObject>> player1IntroItem;  // the intro jewels made
  std::vector<Ref<GameObject>> player2IntroItem;

  // --- the grid: the rules' cells, the jewel in each cell and each cell's background piece
  GF_JewelGrid board;
  std::array<std::array<Ref<GF_Jewel>, kGridSizeY>, kGridSizeX> jewelGrid{};
  std::array<std::array<Ref<Renderer>, kGridSizeY>, kGridSizeX> backgroundGrid{};

  // The local position of cell (x, y) below root; rows outside 0..7 are spawn rows.
  static Vector3 CellPosition(int x, int y) { return Vector3(GF_JewelGrid::CellX(x), 0, GF_JewelGrid::CellZ(y)); }

  // Makes the background pieces on first use (hidden after), then updates the background.
  void InitGrid();
  // The refill: closes the holes towards the centre line and fills the grid with new jewels.
  void UpdateTargetPositions();
  // One touch's ray: every occupied cell whose background piece it crosses loses its group.
  void UpdateTouch(const Ray& ray);
  // The group of the jewel at (x, y), without that jewel; empty for an empty cell.
  std::vector<GF_Jewel*> GetLinkedJewels(int x, int y) const;
  static int JewelsToScore(int n) { return GF_JewelGrid::JewelsToScore(n); }
  static bool DoesJewelMatch(const GF_Jewel& a, const GF_Jewel& b);
  int GetNumberOfYewels(int owner) const { return board.GetNumberOfJewels(owner); }
  // A copy of the jewel template under root at `spawnPosition`, gliding to `targetPosition`,
  // wearing a copy of the owner's selected model with the texture of its type.
  GF_Jewel* SpawnJewel(const Vector3& spawnPosition, const Vector3& targetPosition, const GF_JewelGrid::Jewel& jewel);
  // Destroys the jewel's object and empties the cell of its target position.
  void DestroyJewel(GF_Jewel& jewel);
  // The fade of the lit background cells (each frame of play).
  void UpdateBackgroundGrid();
  // Lights the background cell under every jewel of `owner` (1 or 2) with its texture.
  void ShowPlayerJewels(int owner);
  // Hides every background piece, destroys every jewel and empties every cell.
  void ClearGrid();

  // The cup both sides of the end screen show (see the top of this file); null when there is none.
  std::shared_ptr<Material> EndGameCupMaterial() const;

  static void Fields(FieldTable<GemfallView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void EnterIntro();
  void EnterInGame();
  void EnterWinner();
  void HandleTouches();
  void TakeGroup(int x, int y);
  // Lights one background cell with `texture` in white.
  void LightCell(int x, int y, const std::shared_ptr<Texture>& texture);
  void MakeIntroItems(const Ref<Transform>& nodes, int model, int owner, std::vector<Ref<GameObject>>& made);
  void DestroyIntroItems();
  void ShowIcons(const std::vector<Ref<Image>>& icons, int model);
  // Each bar one step (fraction kBarRate x frame time) towards `width`, at kBarHeight.
  void StepBars(float redWidth, float yellowWidth);
  void SetBars(float width);
  void PlaySound(const Ref<AudioSource>& source, const std::vector<std::string>& clips);
  void SetMusicVolume(float volume);
  // What a model's renderer of material `base` wears with `texture`: a copy of base with that
  // main texture, made on first use and shared by every jewel wearing the same (so a refill
  // makes no materials).
  std::shared_ptr<Material> WornMaterial(const std::shared_ptr<Material>& base, const std::shared_ptr<Texture>& texture);

  struct Worn {
    const Material* base;
    const Texture* texture;
    std::shared_ptr<Material> material;
  };
  std::vector<Worn> wornMaterials;
};

}  // namespace tf

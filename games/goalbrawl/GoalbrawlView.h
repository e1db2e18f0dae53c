// Goalbrawl, the two-player soccer duel on one portrait screen: balls appear on a stadium table,
// each player picks them up with fingers and flicks them at the other end's gate; each goal pays
// coins and lights one lamp of the scorer's row, and the first side to 9 goals wins the round.
// The red side is the bottom player (player 1), the blue side the top player (player 2).
// MainController shows, hides and drives the view (its goalbrawlView field); the gates report
// goals through OnRedScore / OnBlueScore; the other duels' end screens read the cup material
// through GoalbrawlView::Of(controller).
// Rules beyond the plain game:
// - A goal pays round(reward factor x 1) coins: 2 on every day (2.5 rounds half to even).
// - Lamp i of a row is lit exactly while i < that side's round score; scores beyond the row's
//   length light the whole row.
// - Round wins (totalRedScore / totalBlueScore) last while the players stay: a replay keeps
//   them, showing the view again clears them.
// - The finger slot whose id equals the touch that holds the hold-to-quit button picks up
//   nothing; a ball another slot already carries is not taken over.
// - Missing scene parts (no spawner, no finger manager, no stadium ...) are skipped, so a
//   broken scene shows a broken table rather than stopping the run.
#pragma once

#include "engine/core/Ref.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class AudioSource;
class BallSpawner;
class FingerManager;
class GameInGameBaseView;
class GoalbrawlTutorialView;
class Material;
class Renderer;
class Texture;

class GoalbrawlView : public GameBaseView {
  TF_COMPONENT(GoalbrawlView)

 public:
  static constexpr float kMaxBallReleaseForce = 7.5f;
  // A side that reaches this many goals wins the round.
  static constexpr int kGoalsToWin = 9;
  static constexpr const char* kBallTag = "SoccerBall";
  static constexpr const char* kSplashTag = "BS_ItemSplash";
  static inline const Color kIntroColor{248 / 255.0f, 255 / 255.0f, 232 / 255.0f, 1};
  static inline const Color kBlueColor{55 / 255.0f, 113 / 255.0f, 150 / 255.0f, 1};
  static inline const Color kRedColor{245 / 255.0f, 63 / 255.0f, 23 / 255.0f, 1};
  static inline const Color kButtonColor{52 / 255.0f, 71 / 255.0f, 18 / 255.0f, 1};
  static inline const Color kButtonIconColor{1, 1, 1, 1};

  GoalbrawlView() : GameBaseView("Goalbrawl", "GB") {}

  // --- scene data
  Ref<GameObject> stadium;  // clip animation with "intro" and "outro"
  Ref<GameObject> crowd;    // its default clip plays while shown
  Ref<BallSpawner> ballSpawner;
  Ref<FingerManager> fingerManager;
  Ref<AudioSource> backgroundSoundSource;
  Ref<AudioSource> cheerSoundSource;
  Ref<AudioSource> goalSoundSource;
  std::shared_ptr<Texture> redLightTexture;
  std::shared_ptr<Texture> blueLightTexture;
  std::shared_ptr<Texture> blankLightTexture;
  std::vector<Ref<Renderer>> redlights;   // bottom row
  std::vector<Ref<Renderer>> bluelights;  // top row
  Ref<GameObject> lampEffectTemplate;
  // The cup on the two-player end screens of Goalbrawl, Spearkeep, Gearduel, Carpetkart,
  // Balloonsiege and Gemfall.
  std::shared_ptr<Material> endGameCupMaterial;
  Ref<GameInGameBaseView> gameInGameView;
  Ref<GoalbrawlTutorialView> gameTutorialView;

  // --- play
  std::int32_t redScore = 0;
  std::int32_t blueScore = 0;
  std::int32_t totalRedScore = 0;
  std::int32_t totalBlueScore = 0;

  // A ball entered the blue gate: a goal for the red (bottom) side.
  void OnRedScore();
  // A ball entered the red gate: a goal for the blue (top) side.
  void OnBlueScore();

  // The Goalbrawl view behind a controller (null when it has none).
  static GoalbrawlView* Of(const MainController* controller);

  static void Fields(FieldTable<GoalbrawlView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalOnGUI() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  // One side's goal: scores and lamps of that side (see OnRedScore).
  void Score(std::int32_t& score, std::int32_t& total, std::vector<Ref<Renderer>>& lamps,
             const std::shared_ptr<Texture>& litTexture);
  void ShowLamps(std::vector<Ref<Renderer>>& lamps, std::int32_t score, const std::shared_ptr<Texture>& litTexture);
  void ResetRound();
  // Every finger lets go dead, the fingers stop, the balls go and the spawner stops.
  void StopPlay(bool resetSpawnerTimers);
  void PickUpBalls(int quitTouch);
  void SetMusicVolume(float volume);
  void PlayStadium(const char* clip);
};

}  // namespace tf

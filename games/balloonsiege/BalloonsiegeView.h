// Balloonsiege, the two-player balloon siege on one portrait screen: the top player defends the
// blue castle, the bottom player the red one, five towers each. The spawner drops balloons,
// repair shovels and big balloons into the walled field; either player grabs a piece with a
// finger and flicks it: balloons knock down the other castle's towers, shovels raise one's own,
// big balloons burst where their fuse runs out. Every 30 s a wave knocks the highest standing
// tower off each castle. A player whose castle has no tower left loses the round; both can lose
// in the same frame. MainController shows, hides and drives the view (its balloonsiegeView
// field); the pieces and towers are scene components (BS_*.h).
// Rules beyond the plain game:
// - Round wins (totalRedScore / totalBlueScore) last while the players stay: a replay keeps
//   them, showing the view again clears them.
// - Grabs (ProcessFingerTouch, the rules in BS_SiegeRules.h): the hold-to-quit button's answer
//   is compared with each slot's finger id, and that slot takes nothing.
// - The wave's knock comes 0.1 s after the wave (DamageCastle, a task on the controller) and
//   acts only if the view is still shown and in InGame then: a round that ended inside those
//   0.1 s loses no further tower and pays no further coin during the cups.
// - The winners are decided on entering Winner and kept for the cups and the end screen, so the
//   end screen shows what the round check saw even if a tower changed during the cups.
// - The waves keep their timer running below 0 while they are disabled (both castles at one
//   tower or less), so one comes in the first frame they are enabled again.
// - The cup on the end screen is Goalbrawl's cup material, set as this view's scene data
//   (a game does not reach into another game's view).
// - Init throws naming the field when the spawner, the finger slots, the field, a castle, a
//   tower slot or the tutorial is missing (the launch then marks the game failed and the run goes
//   on without it); the other scene parts (sounds, decorations, particles) are skipped when
//   missing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class AudioSource;
class BS_CastleTower;
class BalloonsiegeTutorialView;
class BallSpawner;
class FingerManager;
class GameInGameBaseView;
class Material;
class ParticleSystem;
class Transform;

class BalloonsiegeView : public GameBaseView {
  TF_COMPONENT(BalloonsiegeView)

 public:
  static constexpr float kMaxBallReleaseForce = 7.5f;
  static constexpr float kWaveFrequancy = 30.0f;
  // How long after a wave its knock comes.
  static constexpr float kDamageCastleDelay = 0.1f;
  static constexpr const char* kResourceTypeName = "Resource";
  static constexpr const char* kSplashTag = "BS_ItemSplash";
  static constexpr const char* kIdleClip = "idle";
  static constexpr const char* kWaveClip = "wave";
  static constexpr const char* kJunkIntroClip = "intro";
  static constexpr const char* kJunkOutroClip = "outro";
  static inline const Color kAmbientColor{51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1};
  static inline const Color kIntroColor{172 / 255.0f, 129 / 255.0f, 82 / 255.0f, 1};
  static inline const Color kBlueColor{44 / 255.0f, 143 / 255.0f, 163 / 255.0f, 1};
  static inline const Color kRedColor{250 / 255.0f, 76 / 255.0f, 63 / 255.0f, 1};
  static inline const Color kButtonColor{166 / 255.0f, 107 / 255.0f, 70 / 255.0f, 1};
  static inline const Color kButtonIconColor{1, 1, 1, 1};

  BalloonsiegeView() : GameBaseView("Balloonsiege", "BS") {}

  // --- scene data
  Ref<GameObject> background;  // clip animation with "idle" and "wave" and a default clip
  Ref<BallSpawner> ballSpawner;
  Ref<FingerManager> fingerManager;
  Ref<AudioSource> backgroundSoundSource;
  Ref<AudioSource> waveSoundSource;
  std::vector<Ref<BS_CastleTower>> redTower;   // bottom castle, in castle order
  std::vector<Ref<BS_CastleTower>> blueTower;  // top castle, in castle order
  Ref<GameObject> castleRed;
  Ref<GameObject> castleBlue;
  Ref<GameObject> junkRoot;  // clip animation with "intro" and "outro"
  std::vector<Ref<Transform>> junkNodes;
  std::vector<Ref<GameObject>> junks;  // decoration templates
  std::vector<Ref<ParticleSystem>> waveParticles;
  std::shared_ptr<Material> endGameCupMaterial;
  Ref<GameInGameBaseView> gameInGameView;
  Ref<BalloonsiegeTutorialView> gameTutorialView;

  // --- play
  std::int32_t totalRedScore = 0;   // rounds won by the bottom (red) player
  std::int32_t totalBlueScore = 0;  // rounds won by the top (blue) player
  float timeToNextWave = 0;
  Ref<GameObject> spawnedJunk;
  // Decided on entering Winner: the top player won (the red castle fell), the bottom one won.
  bool topWinner = false;
  bool bottomWinner = false;

  float GetRedCastleHealth() const;
  float GetBlueCastleHealth() const;
  bool IsWaveEnabled() const;
  void OnWave();
  // The wave's knock, run on the controller (see the rules above).
  Task DamageCastle();
  void ResetCastles();
  // The grab pass of one frame; `quitFinger` is what ProcessAppQuitButton answered.
  void ProcessFingerTouch(int quitFinger);
  void UpdateSpawnerLogic();

  // The Balloonsiege view behind a controller (null when it has none).
  static BalloonsiegeView* Of(const MainController* controller);

  static void Fields(FieldTable<BalloonsiegeView>& t);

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
  void StopPlay(bool resetSpawnerTimers);
  void SetBackgroundVolume(float volume);
  void PlayBackground(const char* clip);
  // Knocks the highest standing tower of one castle.
  static void KnockHighest(std::vector<Ref<BS_CastleTower>>& castle);
};

}  // namespace tf

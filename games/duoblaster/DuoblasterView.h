// Duoblaster, the twin-ship shooter: two ships at the bottom of a portrait screen fire along +z
// at enemies flying in from the top along animated paths. Each half of the screen steers one
// ship (a finger on the left half pulls the bottom ship towards the top one, on the right half
// the top ship towards the bottom one); held together the ships merge, fire one double bullet
// and share each hit at a discount. A round runs from InGame (as soon as the transition is
// over) to EndGame, at the level's target score or when both ships are lost; the one-player end
// screen follows, and from it the five-track upgrade shop (Shop).
// Rules beyond the plain game:
// - One mine explosion damages a merged pair once: both hulls' triggers report it in the same
//   step, and the second report of an explosion already taken while merged is ignored. Apart,
//   each ship takes its own hit.
// - The five stored upgrade levels are clamped to 0..10 on load.
// - A purchase writes the bought level with the purse and flushes at once; the save on pause and
//   quit writes all five levels.
// - Reset also destroys the bullets and mine explosions still in flight, so nothing of the last
//   round hits the fresh ships; the pickups go at EndGame.
// - Live enemies are counted by their template's tag for the deployment draw, once a frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/duoblaster/DB_Rules.h"
#include "shell/views/GameBaseView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tf {

class AnimatorController;
class AudioSource;
class DB_BaseEnemy;
class DB_TwinSpaceship;
class Image;
class Light;
class ParticleSystem;
class Text;
class Texture;
class World;

struct DB_EnemySpawnInfo {
  std::string name;
  Ref<GameObject> templateObject;  // "template" in the scene
  float spawnBeginScore = 0;
  float spawnEndScore = -1;
  float spawnWeight = 1;
  static void Fields(FieldTable<DB_EnemySpawnInfo>& t);
};

struct DB_EnemyPath {
  std::string name;
  Ref<GameObject> pathTemplate;
  std::shared_ptr<AnimatorController> animatorTemplate;
  static void Fields(FieldTable<DB_EnemyPath>& t);
};

class DuoblasterView : public GameBaseView {
  TF_COMPONENT(DuoblasterView)

 public:
  static constexpr const char* kUpgradeKeys[DB_Rules::kUpgradeTracks] = {
      "DB_HealthUpgrade", "DB_RateOfFireUpgrade", "DB_BulletSpeedUpgrade", "DB_BulletDamageUpgrade",
      "DB_TwinBonusUpgrade"};
  static constexpr float kMusicFade = 8.0f;
  static constexpr float kFlyOffSpeed = 20.0f;

  DuoblasterView() : GameBaseView("Duoblaster", "DB") {}

  // The view of the world's controller (null when there is none or it is not built).
  static DuoblasterView* Find(World& world);

  // --- scene data: ships
  Ref<GameObject> twinSpaceshipTop;
  Ref<GameObject> twinSpaceshipBottom;
  Ref<GameObject> twinSpaceshipMergeFX;
  Ref<GameObject> basicBulletTemplate;
  Ref<GameObject> doubleBulletTemplate;
  Ref<GameObject> takeHealthFXTemplate;
  std::vector<Ref<AudioSource>> spaceshipShotAudioSource;
  std::vector<Ref<AudioSource>> twinShotAudioSource;
  Ref<AudioSource> spaceshipTurbineAudioSource;
  Ref<AudioSource> twinTurbineAudiosSource;
  Ref<AudioSource> spaceshipDestroyAudioSource;
  // --- scene data: enemies
  std::vector<DB_EnemySpawnInfo> enemySpawnInfo;
  std::vector<DB_EnemyPath> pathTemplate;
  Ref<GameObject> enemiesNode;
  std::string tutorialPathName = "Path7";
  // --- scene data: the view
  Ref<GameObject> mainLight;
  Ref<GameObject> guiRoot;
  Ref<GameObject> guiTutorial;
  std::vector<Ref<GameObject>> inGameGUI;
  Ref<GameObject> backgroundBackground;
  Ref<GameObject> backgroundLargeObjects;
  Ref<GameObject> backgroundPlanet;
  std::vector<std::shared_ptr<Texture>> backgroundTextures;
  Ref<AudioSource> backgroundAudioSource;
  // --- scene data: shop
  Ref<GameObject> guiShop;
  Ref<GameObject> guiShopSpaceship;
  Ref<ParticleSystem> guiShopUpgradeSpaceshipFX;
  Ref<Text> guiShopGoldOwnedLabel;
  std::array<std::vector<Ref<Image>>, DB_Rules::kUpgradeTracks> guiShopUpgrades;  // pips per track
  std::array<Ref<GameObject>, DB_Rules::kUpgradeTracks> guiShopButtons;
  std::array<Ref<Text>, DB_Rules::kUpgradeTracks> guiShopButtonLabels;
  Ref<AudioSource> purchaseSound;
  Ref<AudioSource> notEnoughCoinsSound;

  // --- play
  bool twinSpaceshipTopIsMoving = false;
  bool twinSpaceshipBottomIsMoving = false;
  int healthUpgrade = 0;
  int rateOfFireUpgrade = 0;
  int bulletSpeedUpgrade = 0;
  int bulletDamageUpgrade = 0;
  int twinBonusUpgrade = 0;
  float score = 0;
  std::vector<std::string> usedPaths;

  int& UpgradeLevel(int id);
  DB_TwinSpaceship* TopShip() const;
  DB_TwinSpaceship* BottomShip() const;
  bool TutorialShown() const;

  // --- ships
  float GetDistanceBetweenTwins() const;
  bool AreTwinsMerged() const { return GetDistanceBetweenTwins() <= DB_Rules::kMergedDistance; }
  void UpdateTwinSpaceship();
  void OnDamageTwinSpaceship(GameObject& ship, float damage);
  // A mine explosion reaching a ship: while merged, a second report of the same explosion is
  // ignored.
  void OnExplosionTwinSpaceship(GameObject& ship, GameObject& explosion, float damage);
  void GiveHealth(float fraction);

  // --- enemies
  void UpdateEnemySpawn();
  GameObject* GetEnemyToDeploy();
  // The row the draw picks for uniform value u and per-row live counts (row 6 when it falls back).
  std::size_t PickSpawnRow(float u, const std::unordered_map<std::string, int>& liveByTag) const;
  bool DeployEnemy(GameObject& enemyTemplate, const std::string* pathName);
  bool IsPathAvailable(const std::string& name) const;
  const DB_EnemyPath* GetEnemyPath(const std::string& name) const;
  void DestroyEnemy(DB_BaseEnemy& enemy);
  void DestroyEnemy(GameObject& pathInstance, const std::string& pathID);
  std::unordered_map<std::string, int> CountLiveByTag() const;

  // --- round
  void Reset();
  void RandomizeBackground();
  int GetSelectedBackgroundID() const { return DB_Rules::BackgroundIndex(level); }
  void GiveScore(float value) { score += value; }
  float GetRequiredLevelScore(int lvl) override { return DB_Rules::RequiredLevelScore(lvl); }

  // --- shop
  void OnShop_Buy(int id);
  void OnShop_Close();
  void UpdateShop();
  static int GetUpgradeCost(int lvl) { return DB_Rules::UpgradeCost(lvl); }
  int GetNumberOfNotifications() override;
  void LoadData() override;
  void SaveData() override;
  Color GoldLabelColor() const;

  static void Fields(FieldTable<DuoblasterView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  void EnterEndGame();
  void UpdateEndGame();
  void UpdateInGame();
  int Gold() const;
  std::vector<Ref<GameObject>> explosionsTakenMerged;
  int endLevelPlayed = 1;
  int endLevelNext = 1;
  float endCompletion = 0;
};

}  // namespace tf

// The mine: once its fly-in is over it counts down in place (the countdown sound starts once)
// and explodes when its animator reaches its destroy state (DB_EnemyMine_Destroy); shot dead
// earlier it explodes at once, the smaller the earlier. DB_EnemyMineExplosion (tag
// "Explosion") grows from startSize to endSize over its clip "Explosion" and hurts the ships
// and enemies it reaches: maxDamage - min(distance / endSize, 1).
#pragma once

#include "games/duoblaster/DB_BaseEnemy.h"

namespace tf {

class Animation;
class Renderer;

class DB_EnemyMine : public DB_BaseEnemy {
  TF_COMPONENT(DB_EnemyMine)

 public:
  Ref<GameObject> explosionTemplate;
  Ref<AudioSource> countdownAudioSource;
  bool countdownStarted = false;
  Ref<Renderer> pulseSphere;
  bool exploded = false;

  void OnDamage(const Vector3& position, float damage, bool emitEffects) override;
  // An explosion at the mine, its end size max(startSize, endSize x fraction); one per mine.
  class DB_EnemyMineExplosion* CreateExplosion(float fraction);

  static void Fields(FieldTable<DB_EnemyMine>& t);

 protected:
  void internalInit() override;
  void internalUpdate() override;
};

class DB_EnemyMineExplosion : public Component {
  TF_COMPONENT(DB_EnemyMineExplosion)

 public:
  Ref<GameObject> modelTemplate;
  float startSize = 0.5f;
  float endSize = 3.0f;
  float maxDamage = 40;

  Ref<GameObject> model;
  Ref<Transform> offsetNode;
  Ref<Transform> alphaNode;
  Ref<Renderer> sphere;

  void Awake() override;
  void Update() override;

  static void Fields(FieldTable<DB_EnemyMineExplosion>& t);

 private:
  Animation* Clip() const;
};

}  // namespace tf

// A destructible building of Paperraid's world (base of the cannon and the pyro buildings). Its
// model is attached when it is created and its "idle" clip posed at a random time in the first
// second, so neighbours do not move in step (a model whose default clip is "destroy" is stopped
// and switched off instead). A bomb or a rocket landing near it calls Destroy: once only (a
// destroyed flag guards it, so a late second blast pays and scores nothing), it plays "destroy",
// pays round(adjusted coins) into the purse with a coin drop where it stood and adds its score to
// the plane.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Animation;
class GameObject;
class MainController;

class PR_Building : public Component {
  TF_COMPONENT(PR_Building)

 public:
  // --- scene data
  Ref<GameObject> meshTemplate;
  Ref<GameObject> coinDropTemplate;
  int score = 30;
  int coins = 1;

  // --- run time
  Ref<GameObject> mesh;

  void Destroy();
  bool IsDestroyed() const { return isDestroyed_; }
  Animation* MeshAnimation() const;
  // The coins a destruction pays now: round(MainController::GetAdjustedCoins(coins)).
  int RewardNow() const;

  void Awake() override;
  static void Fields(FieldTable<PR_Building>& t);
  static MainController* Controller();

 protected:
  virtual void internalStart() {}
  virtual void internalDestroy() {}

 private:
  bool isDestroyed_ = false;
};

}  // namespace tf

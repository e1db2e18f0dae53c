/*
 * Gives a coin pickup its value and pays it out once. Awake attaches the model, draws the points
 * and writes them on the model's board. The trigger handler later adds those same points to the
 * car's coins, so the number shown is the number paid. It then plays the car's sound, spawns a
 * tinted burst and destroys the pickup.
 */
#include "games/carpetkart/CK_Pickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/carpetkart/CK_KartRules.h"
#include "games/carpetkart/CK_ToyCar.h"
#include "toolkit/SharedFunctions.h"

#include <array>

namespace tf {

void CK_Pickup::Awake() {
  Transform& self = transform();
  if (const GameObject* source = modelTemplate.Get()) model = SharedFunctions::AttachTemplate(self, *source);
  // The upper bound is excluded, so the draw is 1 to 9 and fits the single slot of the board. It
  // comes before the model check, so a pickup without a model still has a value.
  points = Random::Range(kart::kMinPoints, kart::kMaxPointsExclusive);
  GameObject* m = model.Get();
  if (!m) return;
  for (const char* hidden : {kDigit1, kDigit2})
    if (Transform* digit = m->transform().Find(hidden)) digit->gameObject().SetActive(false);
  if (Transform* single = m->transform().Find(kSingleDigit))
    if (Renderer* r = single->gameObject().GetComponent<Renderer>()) {
      const std::array<Renderer*, 1> board{r};
      SharedFunctions::SplitDigit(points, board, false, true);
    }
}

// The collider's parent must carry CK_ToyCar; otherwise the pickup stays and can still be taken.
// Once a car is found, taken is set before paying, which keeps a second contact from being paid.
void CK_Pickup::OnTriggerEnter(Collider& other) {
  if (taken || gameObject().isDestroyed() || !other.gameObject().CompareTag(CK_ToyCar::kCarTag)) return;
  Transform* parent = other.transform().parent();
  CK_ToyCar* car = parent ? parent->gameObject().GetComponent<CK_ToyCar>() : nullptr;
  if (!car) return;
  taken = true;
  // The plain sum is passed on, so 48 coins and 5 points arrive as 53; no cap is applied here.
  car->SetCoinCollected(car->coinCollected + points);
  if (AudioSource* star = car->pickupStarAudioSource.Get()) star->Play();
  World& world = gameObject().world();
  if (const GameObject* effect = takeEffectTemplate.Get()) {
    GameObject* burst = world.Instantiate(*effect, transform().position() + Vector3(0, 0.5f, 0), IdentityQuat());
    // The colour goes by the car object's name: any name other than kRedCarName gets the yellow
    // burst, so renaming the red car changes its effect.
    const Color& color = car->gameObject().name() == CK_ToyCar::kRedCarName ? takeEffectRedColor : takeEffectYellowColor;
    for (ParticleSystem* particles : burst->GetComponentsInChildren<ParticleSystem>(true)) particles->startColor = MinMaxColor(color);
    world.Destroy(burst, kEffectLifetime);
  }
  world.Destroy(&gameObject());
}

void CK_Pickup::Fields(FieldTable<CK_Pickup>& t) {
  t.Add("modelTemplate", &CK_Pickup::modelTemplate);
  t.Add("takeEffectTemplate", &CK_Pickup::takeEffectTemplate);
  t.Add("takeEffectRedColor", &CK_Pickup::takeEffectRedColor);
  t.Add("takeEffectYellowColor", &CK_Pickup::takeEffectYellowColor);
}

TF_REGISTER_COMPONENT(CK_Pickup);

}  // namespace tf

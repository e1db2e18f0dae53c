/*
 * Runs one pickup platform of the arena. Start gathers the robots; Update then measures how far
 * away each one is, asks GD_DuelRules whether to offer a pickup and who takes it, and keeps the
 * current offer in spawnedPickup. While that reference is set, no second pickup is made.
 */
#include "games/gearduel/GD_PickupPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/gearduel/GD_DuelRules.h"
#include "games/gearduel/GD_Player.h"

namespace tf {

void GD_PickupPlatform::Start() {
  players.clear();
  for (GD_Player* robot : gameObject().world().FindObjectsOfType<GD_Player>(true)) players.emplace_back(robot);
}

// Update does not call this when a robot takes a pickup; without a call the next one waits only
// for the robots to move clear.
void GD_PickupPlatform::OnPickupTaken() { timeTillNextPickup = GD_DuelRules::kPickupCooldown; }

void GD_PickupPlatform::Update() {
  timeTillNextPickup -= Time::deltaTime();
  const Vector3 here = transform().position();
  std::vector<float> distances;
  std::vector<GD_Player*> robots;
  // Both lists grow together and skip robots that are gone, so the index Taker returns fits robots
  // as well as distances.
  for (const Ref<GD_Player>& ref : players)
    if (GD_Player* robot = ref.Get()) {
      robots.push_back(robot);
      distances.push_back(Distance(robot->transform().position(), here));
    }

  if (GD_DuelRules::ShouldOffer(timeTillNextPickup, spawnedPickup.Get() != nullptr, distances) && !availablePickups.empty()) {
    const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(availablePickups.size())));
    if (GameObject* templ = availablePickups[pick].Get()) {
      GameObject* made = gameObject().world().Instantiate(*templ, Vector3(here.x, GD_DuelRules::kPickupHeight, here.z), IdentityQuat());
      if (made) {
        made->transform().SetParent(&transform(), true);
        made->SetActive(true);
        spawnedPickup = made;
      }
    }
  }

  if (GameObject* pickup = spawnedPickup.Get()) {
    const int taker = GD_DuelRules::Taker(distances);
    if (taker >= 0) {
      gameObject().world().Destroy(pickup);
      // Cleared at once, so the platform counts as empty whenever the destroy takes effect.
      spawnedPickup = nullptr;
      robots[static_cast<size_t>(taker)]->OnHealthPickup();
    }
  }
}

void GD_PickupPlatform::Fields(FieldTable<GD_PickupPlatform>& t) { t.Add("availablePickups", &GD_PickupPlatform::availablePickups); }

TF_REGISTER_COMPONENT(GD_PickupPlatform);

}  // namespace tf

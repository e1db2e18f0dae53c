/*
 * Carries the dropped pickups down the field and pays out when one is taken. Awake hangs the model
 * on the pickup, Update drifts it and removes it outside the field, and LateUpdate sets the
 * model's scale. Init must run after Awake, because it writes the digits into the model, and
 * before OnTake, because adjustedCoins is 0 until then. OnTake pays through DuoblasterView and
 * MainController but does not destroy the pickup itself.
 */
#include "games/duoblaster/DB_Pickups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/duoblaster/DB_Rules.h"
#include "games/duoblaster/DuoblasterView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <vector>

namespace tf {

TF_REGISTER_COMPONENT(DB_PickupBase);
TF_REGISTER_COMPONENT(DB_GoldPickup);
TF_REGISTER_COMPONENT(DB_HealthPickup);

void DB_PickupBase::Awake() {
  if (const GameObject* source = modelTemplate.Get()) {
    model = SharedFunctions::AttachTemplate(transform(), *source);
    if (GameObject* m = model.Get()) {
      m->SetActive(true);
      m->transform().SetLocalPosition(Vector3(0));
    }
  }
}

void DB_PickupBase::Update() {
  transform().Translate(Vector3(0, 0, -kDriftSpeed) * Time::deltaTime(), Space::World);
  const float z = transform().position().z;
  if (z <= -5.0f || z >= 15.0f) gameObject().world().Destroy(&gameObject());
}

void DB_PickupBase::LateUpdate() {
  const float s = ModelScale();
  // Set again in each frame after Update, so a scale written there does not last. A negative value
  // skips this.
  if (GameObject* m = model.Get(); m && s >= 0) m->transform().SetLocalScale(Vector3(s));
}

void DB_PickupBase::Fields(FieldTable<DB_PickupBase>& t) { t.Add("modelTemplate", &DB_PickupBase::modelTemplate); }

void DB_GoldPickup::Init(int coins) {
  // The reward factor is what MainController makes of 1 coin. With a factor of 1.5, 5 coins give
  // 7.5, which is rounded to 8.
  adjustedCoins = DB_Rules::AdjustedCoins(coins, MainController::GetAdjustedCoins(1.0f));
  GameObject* m = model.Get();
  if (!m) return;
  Transform* single = m->transform().Find(kSingleDigit);
  Transform* d1 = m->transform().Find(kDigit1);
  Transform* d2 = m->transform().Find(kDigit2);
  const int shown = DB_Rules::ShownCoins(adjustedCoins);
  // The layout follows the real amount, not the shown one, which is capped: 120 coins show as 99
  // but still pay 120.
  const bool oneDigit = adjustedCoins < 10;
  if (single) single->gameObject().SetActive(oneDigit);
  if (d1) d1->gameObject().SetActive(!oneDigit);
  if (d2) d2->gameObject().SetActive(!oneDigit);
  std::vector<Renderer*> board;
  if (oneDigit) {
    if (single) board.push_back(single->gameObject().GetComponent<Renderer>());
  } else {
    if (d1) board.push_back(d1->gameObject().GetComponent<Renderer>());
    if (d2) board.push_back(d2->gameObject().GetComponent<Renderer>());
  }
  SharedFunctions::SplitDigit(shown, board, true, true);
}

void DB_GoldPickup::OnTake() {
  World& world = gameObject().world();
  if (const GameObject* fx = takeFXTemplate.Get())
    if (GameObject* copy = world.Instantiate(*fx, transform().position(), transform().rotation())) {
      copy->SetActive(true);
      world.Destroy(copy, 3.5f);
    }
  DuoblasterView* view = DuoblasterView::Find(world);
  // 8 coins give 24 score. The purse is paid separately below, so a missing view costs the score
  // but not the coins.
  if (view) view->GiveScore(3.0f * static_cast<float>(adjustedCoins));
  if (GameObject* owner = world.FindWithTag("MainController"))
    if (MainController* c = owner->GetComponent<MainController>()) c->GiveCoins(adjustedCoins);
}

void DB_GoldPickup::Fields(FieldTable<DB_GoldPickup>& t) {
  t.Base<DB_PickupBase>();
  t.Add("takeFXTemplate", &DB_GoldPickup::takeFXTemplate);
}

void DB_HealthPickup::OnTake() {
  if (DuoblasterView* view = DuoblasterView::Find(gameObject().world())) {
    view->GiveScore(10);
    view->GiveHealth(healthBonusPercentage);
  }
}

void DB_HealthPickup::Fields(FieldTable<DB_HealthPickup>& t) {
  t.Base<DB_PickupBase>();
  t.Add("healthBonusPercentage", &DB_HealthPickup::healthBonusPercentage);
}

}  // namespace tf

/*
 * Gives a DC_AI agent the conduct of a creature that spoils the colony's ground. It heads for a
 * random tile, burrows in and raises that tile's rubble; when killed it leaves coins, more rubble
 * and, if coloured, a vial. internalAwake looks up the model's parts and hangs the bars, and
 * internalUpdate shows them according to the AI state. The same update drains its health on
 * finished floor while the colony has energy, and hands the flashed tile to the view for fading.
 */
#include "games/droidcolony/DC_Virus.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/droidcolony/DC_Tile.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(DC_Virus);

namespace {

GameObject* Part(GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void SetActive(GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

// Both bounds are inclusive: a share of 0.33 is still red, 0.5 is amber and 0.7 green.
Color HealthColor(float share) {
  if (share <= 0.33f) return Color32(255, 62, 42);
  if (share <= 0.66f) return Color32(255, 193, 14);
  return Color32(110, 174, 14);
}

}  // namespace

void DC_Virus::Fields(FieldTable<DC_Virus>& t) {
  t.Base<DC_AI>();
  t.Add("burrowInEffect", &DC_Virus::burrowInEffect);
  t.Add("burrowOutEffect", &DC_Virus::burrowOutEffect);
  t.Add("burrowInSoundSource", &DC_Virus::burrowInSoundSource);
  t.Add("burrowOutSoundSource", &DC_Virus::burrowOutSoundSource);
  t.Add("groundDamageAudioSource", &DC_Virus::groundDamageAudioSource);
  t.Add("progressBarTemplate", &DC_Virus::progressBarTemplate);
  t.Add("healthBarTemplate", &DC_Virus::healthBarTemplate);
}

void DC_Virus::internalAwake() {
  GameObject* m = model.Get();
  pulse = Part(m, kPulse);
  pulseOffset = Part(m, kPulseOffset);
  deathRayOffset = Part(m, kDeathRayOffset);
  if (GameObject* ray = Part(m, kDeathRay)) {
    deathRay = ray->GetComponent<Renderer>();
    ray->SetActive(false);
  }
  if (GameObject* h = Part(m, kHead)) head = h->GetComponent<Renderer>();
  SpawnEffect(burrowOutEffect);
  PlaySound(burrowOutSoundSource);
  if (GameObject* t = progressBarTemplate.Get()) {
    GameObject* bar = SharedFunctions::AttachTemplate(transform(), *t);
    progressBar = bar;
    // Without this child the progress bar stands alone and healthBarScaled stays empty, which
    // makes internalUpdate skip the share and its colour.
    if (GameObject* node = Part(bar, "HealhBarNode"); node && healthBarTemplate) {
      GameObject* h = SharedFunctions::AttachTemplate(node->transform(), *healthBarTemplate);
      healthBar = h;
      healthBarScaled = Part(h, "HealthBar");
    }
  }
}

// A copy of the effect template at the virus's foot, with the template's rotation, for 2 s.
void DC_Virus::SpawnEffect(const Ref<GameObject>& effect) {
  GameObject* t = effect.Get();
  if (!t) return;
  const Vector3 p = transform().position();
  GameObject* fx = gameObject().world().Instantiate(*t, Vector3(p.x, 0.1f, p.z), t->transform().rotation());
  fx->world().Destroy(fx, 2);
}

void DC_Virus::OnBurrowIn() {
  SpawnEffect(burrowInEffect);
  PlaySound(burrowInSoundSource);
  // On finished floor at -60 this asks for -59, which puts the tile back under construction.
  if (DC_Tile* ground = *groundTile) ground->SetRubble(ground->GetRubble() + 1, 1, false, true);
}

// Motherbase and finished floor can be picked too. An empty list is turned away first because
// Range(0, 0) has no valid index to give.
void DC_Virus::FindNewDigsite(bool /*force*/) {
  DroidcolonyView* v = View();
  if (!v || v->Tiles().empty()) return;
  const auto& tiles = v->Tiles();
  SetDigsiteLocation(tiles[static_cast<size_t>(Random::Range(0, static_cast<int>(tiles.size())))]);
}

// It burrows in as soon as it reaches its site; the burrow-in state raises the tile.
bool DC_Virus::IsFinishedDiging() {
  // GetWalkSpeed reads this same flag, so the virus counts as burrowing from here on.
  SetModelBool("BurrowIn", true);
  return true;
}

bool DC_Virus::IsFriendlyAI(const std::string& type, int skinID) {
  return DC_AgentRules::VirusIsFriendlyTo(IsColoured(), type, skinID);
}

float DC_Virus::GetWalkSpeed() {
  DC_Tile* ground = *groundTile;
  const bool burrowing = GetModelBool("BurrowIn") || InModelState("BurrowOut");
  return DC_AgentRules::VirusWalkSpeed(burrowing, IsColoured(), ground != nullptr, ground && ground->IsCentral(),
                                       ground ? ground->GetRubble() : 0);
}

// The tile is looked up from the position at death. On finished floor at -60 a plain virus asks
// for -50 and a coloured one for -30.
void DC_Virus::OnKilled() {
  DroidcolonyView* v = View();
  const Vector3 p = transform().position();
  DC_Tile* t = v ? v->GetChipAt(p.x, p.z) : nullptr;
  if (!t) return;
  t->SetCoins(t->GetCoins() + 20);  // as is: the reward factor does not apply
  t->SetRubble(t->GetRubble() + (IsColoured() ? 30.0f : 10.0f), 1, false, true);
  if (IsColoured()) t->SetColorPickupID(aiColor1ID);
}

void DC_Virus::UpdateSkin() {
  color1 = PaletteColor(aiColor1ID);
  GameObject* m = model.Get();
  if (!m) return;
  for (Renderer* r : m->GetComponentsInChildren<Renderer>(true)) {
    const auto& shared = r->sharedMaterials;
    for (size_t k = 0; k < shared.size(); ++k)
      if (shared[k] && (shared[k]->name == "VirusColor" || shared[k]->name == "VirusColor (Instance)")) {
        // The name is checked on the shared material but the colour goes to the renderer's own
        // copy, so other viruses with that shared material keep theirs.
        auto own = r->materials();
        if (k < own.size() && own[k]) own[k]->SetColor(color1);
      }
  }
}

void DC_Virus::internalUpdate(bool isFastForward, float h, float time, bool visible) {
  if (isFastForward) return;
  DroidcolonyView* v = View();
  if (visible) {
    const bool dig = InAIState("Dig");
    const bool attack = InAIState("Attack");
    SetActive(pulse.Get(), dig);
    if (Renderer* ray = deathRay.Get()) SetActive(&ray->gameObject(), attack);
    if (GameObject* p = pulse.Get(); p && dig && pulseOffset)
      if (Renderer* r = p->GetComponent<Renderer>())
        if (auto m = r->material()) m->SetMainTextureOffset(Vector2(-pulseOffset->transform().localPosition().x, 1));
    if (Renderer* ray = deathRay.Get(); ray && attack && deathRayOffset)
      if (auto m = ray->material()) m->SetMainTextureOffset(Vector2(-deathRayOffset->transform().localPosition().x, 1));
  }
  // Ground damage on finished floor and the motherbase while the colony has energy.
  DC_Tile* ground = *groundTile;
  AudioSource* hurt = groundDamageAudioSource.Get();
  // OnDamageVirus stands last because it flashes the tile as well as answering: with no energy
  // left it must not run.
  if (ground && v && v->availableEnergy > 0 && ground->OnDamageVirus()) {
    if (hurt && !hurt->isPlaying() && hurt->isActiveAndEnabled()) hurt->Play();
    // Over 0.5 units of time a plain virus loses 16 health and a coloured one 8.
    SetHealth(health - time * (IsColoured() ? 16.0f : 32.0f));
    v->AddTileToUpdate(ground);
  } else if (hurt && hurt->isPlaying()) {
    hurt->Stop();
  }
  // The bars.
  GameObject* bar = progressBar.Get();
  SetActive(bar, h > 0);
  if (bar && bar->activeSelf() && visible) {
    // The virus's own turn is taken back: at a heading of 30 degrees the bar is turned by -30 and
    // keeps facing the same way.
    bar->transform().SetLocalEulerAngles(Vector3(-90, -transform().localEulerAngles().y, 0));
    if (GameObject* scaled = healthBarScaled.Get()) {
      // h is the value passed in, so ground damage dealt above is not in it yet. 50 of 100 gives
      // half the width and amber.
      const float share = h / GetMaxHealth();
      scaled->transform().SetLocalScale(Vector3(share, 1, 1));
      const Color c = HealthColor(share);
      for (Renderer* r : scaled->GetComponentsInChildren<Renderer>(true))
        if (auto m = r->material()) m->SetColor(c);
    }
  }
}

}  // namespace tf

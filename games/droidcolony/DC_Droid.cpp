/*
 * Runs one droid on top of DC_AI. Creation attaches the bars and looks up model parts by path,
 * UpdateSkin dresses the model, and the frame update then drives bars, smoke, effects and healing
 * from what those two stored. A path that finds nothing leaves its Ref empty, so each use tests
 * the Ref first and a model lacking a part just loses that feature. Digging runs through
 * digsiteLocation: FindNewDigsite sets it, Dig lowers that tile's rubble and earns experience, and
 * IsFinishedDiging reads the same tile to end the job.
 */
#include "games/droidcolony/DC_Droid.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "games/droidcolony/DC_Tile.h"
#include "games/droidcolony/DC_TileQueries.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(DC_Droid);

namespace {

// Accepts a null root, so lookups can be chained on a model or bar that may not exist.
GameObject* Part(GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

Renderer* RendererAt(GameObject* root, std::string_view path) {
  GameObject* g = Part(root, path);
  return g ? g->GetComponent<Renderer>() : nullptr;
}

// Acts only on a change of state, which lets the frame update call it again and again at little
// cost.
void SetActive(GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

void Scroll(Renderer* r, const Vector2& by) {
  if (r)
    if (auto m = r->material()) m->SetMainTextureOffset(m->mainTextureOffset() + by);
}

// Both spellings count, so a material is still recognised by a later repaint once its name carries
// the suffix.
bool NamedLike(const std::shared_ptr<Material>& m, std::string_view name) {
  if (!m) return false;
  return m->name == name || m->name == std::string(name) + " (Instance)";
}

// Health bar colours: red, amber, green.
Color HealthColor(float share) {
  // The upper bounds are inclusive and tested from the lowest up: 0.33 is still red, 0.5 and 0.66
  // are amber, 0.67 is green.
  if (share <= 0.33f) return Color32(255, 62, 42);
  if (share <= 0.66f) return Color32(255, 193, 14);
  return Color32(110, 174, 14);
}

}  // namespace

// Lists only the members that scene data fills. The parts found or made at run time stay out,
// since internalAwake, UpdateSkin and OnLevelUp set them.
void DC_Droid::Fields(FieldTable<DC_Droid>& t) {
  t.Base<DC_AI>();
  t.Add("overcharge", &DC_Droid::overcharge);
  t.Add("constructionCompleteAudioSource", &DC_Droid::constructionCompleteAudioSource);
  t.Add("healAudioSource", &DC_Droid::healAudioSource);
  t.Add("levelUpAudioSource", &DC_Droid::levelUpAudioSource);
  t.Add("progressBarTemplate", &DC_Droid::progressBarTemplate);
  t.Add("healthBarTemplate", &DC_Droid::healthBarTemplate);
  t.Add("shootFXTemplate", &DC_Droid::shootFXTemplate);
  t.Add("experienceSkinBulbFXTemplate", &DC_Droid::experienceSkinBulbFXTemplate);
  t.Add("speedSkinTurbineFXTemplate", &DC_Droid::speedSkinTurbineFXTemplate);
  t.Add("doctorSkinHealFXTemplate", &DC_Droid::doctorSkinHealFXTemplate);
  t.Add("levelUpFXTemplate", &DC_Droid::levelUpFXTemplate);
}

// ------------------------------------------------------------------------------ creation

void DC_Droid::internalAwake() {
  GameObject* m = model.Get();
  // A renderer assigned in the scene wins; the model path is only the fallback.
  if (!overcharge) overcharge = RendererAt(m, kOvercharge);
  if (Renderer* o = overcharge.Get()) o->gameObject().SetActive(false);
  if (GameObject* t = progressBarTemplate.Get()) {
    // The bar has to exist before the lookups below, because the health bar hangs on one of its
    // nodes and the level digit and experience bar are parts of it. Without this template the
    // droid has none of them, and ShowLevel and UpdateBars skip the empty Refs.
    GameObject* bar = SharedFunctions::AttachTemplate(transform(), *t);
    progressBar = bar;
    if (GameObject* node = Part(bar, kHealthBarNode); node && healthBarTemplate) {
      GameObject* health = SharedFunctions::AttachTemplate(node->transform(), *healthBarTemplate);
      healthBar = health;
      healthBarScaled = Part(health, kHealthBar);
    }
    levelDigits = RendererAt(bar, kLevelDigit);
    experienceBar = RendererAt(bar, kLevelBar);
  }
  selectionOutline = {Part(m, kSelectionBody), Part(m, kSelectionHead)};
  for (const Ref<GameObject>& o : selectionOutline) SetActive(o.Get(), false);
  if (GameObject* node = Part(m, kWeaponFXNode); node && shootFXTemplate) {
    GameObject* fx = SharedFunctions::AttachTemplate(node->transform(), *shootFXTemplate);
    shootFx = fx->GetComponentInChildren<ParticleSystem>(true);
  }
}

// ------------------------------------------------------------------------------ skins

void DC_Droid::ShowSkin(GameObject& m, int skin, const Color& color1, const Color& color2, const Color& color3) {
  // Bodies count from 1 but heads from 0, so skin 0 shows HeadSkin0 and no BodySkin part; the cube
  // serves as its body.
  for (int j = 1; j <= 10; ++j) SetActive(Part(&m, BodySkinPath(j)), skin == j);
  for (int i = 0; i <= 10; ++i) SetActive(Part(&m, HeadSkinPath(i)), skin == i);
  // Skin 10 is the one skin that swaps the cube for the pulse.
  SetActive(Part(&m, kCube), skin != 10);
  SetActive(Part(&m, kSkin10Pulse), skin == 10);
  for (Renderer* r : m.GetComponentsInChildren<Renderer>(true)) {
    const auto& shared = r->sharedMaterials;
    for (size_t k = 0; k < shared.size(); ++k) {
      // The name is looked up in the shared list, but the colour goes to the same index of
      // materials(), so both lists must keep the same order. The size test below covers a shorter
      // second list.
      const Color* c = NamedLike(shared[k], "Color1")   ? &color1
                       : NamedLike(shared[k], "Color2") ? &color2
                       : NamedLike(shared[k], "Color3") ? &color3
                                                        : nullptr;
      if (!c) continue;
      auto own = r->materials();
      if (k < own.size() && own[k]) own[k]->SetColor(*c);
    }
  }
}

void DC_Droid::UpdateSkin() {
  GameObject* m = model.Get();
  if (!m) return;
  ShowSkin(*m, aiSkinID, PaletteColor(aiColor1ID), PaletteColor(aiColor2ID), PaletteColor(aiColor3ID));
  // Skin effects, each attached once.
  if (aiSkinID == 3 && !experienceSkinBulbFX && experienceSkinBulbFXTemplate)
    if (GameObject* node = Part(m, kBulbNode))
      experienceSkinBulbFX = SharedFunctions::AttachTemplate(node->transform(), *experienceSkinBulbFXTemplate)
                                 ->GetComponentInChildren<ParticleSystem>(true);
  // Each of the four slots is tested by itself, so a later call fills only those still empty.
  if (aiSkinID == 5 && speedSkinTurbineFXTemplate)
    for (size_t i = 0; i < kTurbineNodes.size(); ++i)
      if (!speedSkinTurbineFX[i])
        if (GameObject* node = Part(m, kTurbineNodes[i]))
          speedSkinTurbineFX[i] = SharedFunctions::AttachTemplate(node->transform(), *speedSkinTurbineFXTemplate)
                                      ->GetComponentInChildren<ParticleSystem>(true);
  // The flashlight and the pulse are parts of the model and are only looked up, while the other
  // skin effects are attached from templates.
  if (aiSkinID == 7 && !digSpeedSkinFlashlightFX) digSpeedSkinFlashlightFX = RendererAt(m, kFlashlight);
  if (aiSkinID == 10 && !levitateSkinPulseFX) levitateSkinPulseFX = RendererAt(m, kSkin10Pulse);
  if (aiSkinID == 9 && !doctorSkinHealFX && doctorSkinHealFXTemplate)
    doctorSkinHealFX = SharedFunctions::AttachTemplate(transform(), *doctorSkinHealFXTemplate)
                           ->GetComponentInChildren<ParticleSystem>(true);
  ShowLevel();
}

void DC_Droid::ShowLevel() {
  if (Renderer* digit = levelDigits.Get()) SharedFunctions::SplitDigit(aiLevel, std::array<Renderer*, 1>{digit}, true, true);
}

// ------------------------------------------------------------------------------ work

bool DC_Droid::IsSelected() const {
  DroidcolonyView* v = View();
  return v && v->GetSelectedDroid() == this;
}

// Claims a tile in order of preference: flagged tile, construction tile, corrupted chip nearby,
// random tile. The old claim is dropped first, or the droid's own former site would count as taken
// in the scan of all droids. Without a view or tiles the site stays null, and Dig then does
// nothing.
void DC_Droid::FindNewDigsite(bool /*force*/) {
  *digsiteLocation = nullptr;
  DroidcolonyView* v = View();
  if (!v) return;
  // A tile is taken when some droid's digsite is this very tile; the test compares addresses, and
  // entries whose object is gone are skipped.
  auto unclaimed = [v](const DC_Tile& t) {
    for (const Ref<GameObject>& d : v->Droids())
      if (GameObject* g = d.Get())
        if (DC_AI* ai = g->GetComponent<DC_AI>(); ai && ai->GetDigsiteLocation() == &t) return false;
    return true;
  };
  const Vector3 p = transform().position();
  // Skin 7 passes over the flag and the construction tiles and starts with the corrupted chips
  // around it.
  if (aiSkinID != 7) {
    // The flagged tile first, then the nearest construction tile nobody works on.
    DC_Tile* flag = v->GetActionFlagTile();
    if (flag && !flag->IsCentral() && flag->GetRubble() > DC_ColonyRules::kMinRubble && unclaimed(*flag)) {
      SetDigsiteLocation(flag);
      return;
    }
    std::vector<DC_Tile*> work = v->GetConstructionTiles();
    if (DC_Tile* t = DC_TileQueries::FirstInDistanceOrder(work, p.x, p.z, unclaimed)) {
      SetDigsiteLocation(t);
      return;
    }
  }
  int x = 0, z = 0;
  // If either coordinate cannot be mapped, the chip search is skipped and the random choice below
  // applies.
  if (DC_ColonyRules::MapCoordinate(p.x, &x) && DC_ColonyRules::MapCoordinate(p.z, &z))
    for (DC_Tile* t : v->GetAdjacentCorruptedChips(x, z, 1))
      if (unclaimed(*t)) {
        SetDigsiteLocation(t);
        return;
      }
  const auto& tiles = v->Tiles();
  // The last resort does not ask whether the tile is unclaimed, so two droids can end up on the
  // same one.
  if (!tiles.empty()) SetDigsiteLocation(tiles[static_cast<size_t>(Random::Range(0, static_cast<int>(tiles.size())))]);
}

void DC_Droid::Dig(float time) {
  DC_Tile* site = *digsiteLocation;
  if (!site) return;
  // Picks the speed for this call: central tiles and tiles at or below the construction threshold
  // are built, others are dug.
  const bool building = site->IsCentral() || site->GetRubble() <= DC_ColonyRules::kConstructionStart;
  const float s = building ? GetConstructionSpeed() : GetDigSpeed();
  site->SetRubble(site->GetRubble() - s * time, DC_AgentRules::DigCoinsMultiplier(aiSkinID, building), false, true);
  // Experience equals the work done: a speed of 4 over 0.5 s takes 2 off the rubble and adds 2
  // here. It is added directly, so the doubling that GiveExperience grants skin 3 does not apply.
  aiExperience += s * time;
}

bool DC_Droid::IsFinishedDiging() {
  DC_Tile* site = *digsiteLocation;
  // A central tile counts as finished whatever its rubble, so work on it ends at the first check.
  // Without a site the answer is false.
  if (site && (site->IsCentral() || site->GetRubble() <= DC_ColonyRules::kMinRubble)) {
    PlaySound(constructionCompleteAudioSource);
    return true;
  }
  return false;
}

// The 5% margin keeps a scratch from counting as damage: with a maximum of 100, 95 is damaged and
// 96 is not.
bool DC_Droid::IsDamaged(float h) { return h <= 0.95f * GetMaxHealth(); }

void DC_Droid::TravelToHeal() {
  if (NavMeshAgent* nav = navAgent.Get()) nav->SetDestination(Vector3(kHomeX, 0, kHomeZ));
  // Replaces the distance left over from the previous trip, and does so even when there is no nav
  // agent.
  SetAIFloat("DistanceToDestination", 100);
}

bool DC_Droid::IsFriendlyChip(DC_Tile* /*tile*/) { return true; }

bool DC_Droid::IsFriendlyAI(const std::string& type, int /*skinID*/) { return type != "Virus"; }

// Energy belongs to the view, so droids sharing it run out together. With no view the droid counts
// as active.
bool DC_Droid::IsInactive() {
  DroidcolonyView* v = View();
  return v && v->availableEnergy <= 0;
}

float DC_Droid::GetWalkSpeed() {
  DC_Tile* ground = *groundTile;
  // The first argument tells a missing tile from a tile with rubble 0, since both pass 0 as the
  // rubble.
  const float g = DC_AgentRules::DroidGroundFactor(ground != nullptr,
                                                   ground && (ground->IsCentral() || ground->GetRubble() <= DC_ColonyRules::kMinRubble),
                                                   ground ? ground->GetRubble() : 0, IsDamaged(health), aiSkinID);
  return DC_AgentRules::DroidWalkSpeed(g, aiLevel, aiSkinID);
}

void DC_Droid::OnKilled() {
  // The wreck adds 10 rubble to the tile at the droid's position; where there is no tile, nothing
  // is added.
  const Vector3 p = transform().position();
  if (DroidcolonyView* v = View())
    if (DC_Tile* t = v->GetChipAt(p.x, p.z)) t->SetRubble(t->GetRubble() + 10, 1, false, true);
}

void DC_Droid::OnLevelUp() {
  DC_AI::OnLevelUp();
  ShowLevel();
  PlaySound(levelUpAudioSource);
  // One effect at a time: a level gained while the last effect still plays only updates the digit
  // and sounds. UpdateLevelUpFX clears the Ref at the end, which allows the next one.
  if (!levelUpFX && levelUpFXTemplate) {
    GameObject* fx = SharedFunctions::AttachTemplate(transform(), *levelUpFXTemplate);
    levelUpFX = fx;
    levelUpFXRenderer = RendererAt(fx, "LevelUpFX");
    levelUpFXOpacityNode = Part(fx, "OpacityNode");
  }
}

void DC_Droid::LaunchShootFX() {
  if (ParticleSystem* fx = shootFx.Get()) fx->Play();
  PlaySound(attackSound);
}

void DC_Droid::PlayHealOthersFX() {
  // Calls made while the effect plays are ignored, so repeated healing does not restart it.
  if (ParticleSystem* fx = doctorSkinHealFX.Get(); fx && !fx->isPlaying()) fx->Play();
}

void DC_Droid::OnDigState() {
  Animator* a = animationAnimator.Get();
  AudioSource* s = digSound.Get();
  if (!a || !s || !s->isActiveAndEnabled()) return;
  const std::int64_t delay = DC_AgentRules::DigSoundDelaySamples(a->GetFloat("DigSpeed"));
  // A negative delay is the signal for no sound.
  if (delay >= 0) s->PlayScheduledSamples(delay);
}

// ------------------------------------------------------------------------------ each frame

void DC_Droid::internalUpdate(bool isFastForward, float h, float time, bool visible) {
  // Fast-forwarded steps skip everything below, so boost and healing on the floor stand still too,
  // not just the visuals.
  if (isFastForward) return;
  DroidcolonyView* v = View();
  const float maxH = GetMaxHealth();
  const bool alive = h > 0;
  const bool active = !IsInactive();
  // 2: boost exactly while selected.
  boost = IsSelected() ? DC_AgentRules::kBoostSeconds : 0;
  UpdateBars(h, maxH, visible);
  UpdateLevelUpFX(visible, time);
  // 6: smoke darkens as health drops.
  if (ParticleSystem* smoke = smokingEffect.Get()) {
    // Tested from the worst state up. With a maximum of 200, health 40 gives black smoke, 90 dark
    // grey and 150 light grey; above 150 no branch runs and the last settings stay.
    if (h < 0.25f * maxH) {
      smoke->startLifetime = MinMaxFloat(2);
      smoke->startColor = MinMaxColor(Color(0, 0, 0, 1));
    } else if (h < 0.5f * maxH) {
      smoke->startLifetime = MinMaxFloat(1.5f);
      smoke->startColor = MinMaxColor(Color32(75, 75, 75));
    } else if (h <= 0.75f * maxH) {
      smoke->startLifetime = MinMaxFloat(1);
      smoke->startColor = MinMaxColor(Color32(156, 156, 156));
    }
  }
  UpdateSkinEffects(active, alive, visible, time);
  // 8: healing on finished floor and the motherbase, which flash.
  DC_Tile* ground = *groundTile;
  AudioSource* heal = healAudioSource.Get();
  // OnHealDroid comes last in the chain, so the tile is asked only for an active droid that is
  // short of full health.
  if (ground && health < maxH && active && ground->OnHealDroid()) {
    if (heal && !heal->isPlaying() && heal->isActiveAndEnabled()) heal->Play();
    // Restores half the maximum per second: with a maximum of 120, a step of 0.1 s adds 6.
    SetHealth(health + time * maxH * 0.5f);
    if (v) v->AddTileToUpdate(ground);
  } else if (heal && heal->isPlaying()) {
    heal->Stop();
  }
  // Reads the member health again after the healing step, not the h passed in.
  if (ground && health >= maxH && active && ground->OnWalkDroid())
    if (v) v->AddTileToUpdate(ground);
  // 9: the selection outline.
  if (visible)
    for (const Ref<GameObject>& o : selectionOutline) SetActive(o.Get(), IsSelected() && alive);
}

void DC_Droid::UpdateBars(float h, float maxH, bool visible) {
  GameObject* bar = progressBar.Get();
  if (visible) {
    // The texture slides by up to half its height: 30 of 60 experience points give an offset of
    // -0.25.
    if (Renderer* xp = experienceBar.Get())
      if (auto m = xp->material())
        m->SetMainTextureOffset(Vector2(0, -0.5f * aiExperience / GetLevelExperience(aiLevel + 1)));
    SetActive(bar, h > 0);
  }
  if (bar && bar->activeSelf() && visible) {
    // Cancels the droid's own turn, so the bar keeps its direction while the droid rotates beneath
    // it.
    bar->transform().SetLocalEulerAngles(Vector3(-90, -transform().localEulerAngles().y, 0));
    if (GameObject* scaled = healthBarScaled.Get()) {
      const float share = h / maxH;
      scaled->transform().SetLocalScale(Vector3(share, 1, 1));
      const Color c = HealthColor(share);
      for (Renderer* r : scaled->GetComponentsInChildren<Renderer>(true))
        if (auto m = r->material()) m->SetColor(c);
    }
  }
}

void DC_Droid::UpdateLevelUpFX(bool visible, float time) {
  GameObject* fx = levelUpFX.Get();
  if (!fx) return;
  if (visible) {
    if (Renderer* r = levelUpFXRenderer.Get()) {
      // The clip animates the node's local x as negative opacity, so -0.4 means alpha 0.4. Without
      // the node the effect is opaque.
      const float alpha = levelUpFXOpacityNode ? -levelUpFXOpacityNode->transform().localPosition().x : 1;
      SharedFunctions::SetAlpha(*r, alpha);
      Scroll(r, Vector2(time, 0));
    }
  }
  Animation* clip = fx->GetComponent<Animation>();
  AnimationState* idle = clip ? clip->GetState("Idle") : nullptr;
  // Checked off screen too, so the effect is removed even when nobody sees it. A missing clip or
  // "Idle" state counts as finished.
  if (!idle || idle->normalizedTime() >= 1 || !idle->enabled) {
    fx->world().Destroy(fx);
    levelUpFX = nullptr;
  }
}

void DC_Droid::UpdateSkinEffects(bool active, bool alive, bool visible, float time) {
  const bool on = active && alive;
  if (ParticleSystem* bulb = experienceSkinBulbFX.Get()) {
    if (!on && bulb->isPlaying()) bulb->Stop();
    else if (on && !bulb->isPlaying()) bulb->Play();
  }
  // The first turbine speaks for all four: its playing state decides whether they switch, and if
  // its slot is empty none of them is driven.
  if (ParticleSystem* first = speedSkinTurbineFX[0].Get()) {
    const bool walking = on && InModelState("Walk");
    if (walking != first->isPlaying())
      for (const Ref<ParticleSystem>& t : speedSkinTurbineFX)
        if (ParticleSystem* p = t.Get()) walking ? p->Play() : p->Stop();
  }
  // The flashlight and pulse keep their last state while the droid is out of view.
  if (!visible) return;
  if (Renderer* light = digSpeedSkinFlashlightFX.Get()) {
    SetActive(&light->gameObject(), on);
    Scroll(light, Vector2(time, 0));
  }
  if (Renderer* pulse = levitateSkinPulseFX.Get()) {
    SetActive(&pulse->gameObject(), on);
    Scroll(pulse, Vector2(2 * time, 0));
  }
}

// Counters the droid's turn as UpdateBars does for the bar, but whether or not the droid is
// visible: a yaw of 30 gives the effect a local yaw of -30.
void DC_Droid::LateUpdate() {
  if (GameObject* fx = levelUpFX.Get())
    fx->transform().SetLocalEulerAngles(Vector3(-90, -transform().localEulerAngles().y, 0));
}

}  // namespace tf

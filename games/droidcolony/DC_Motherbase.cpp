/*
 * Shows events on the motherbase as colour flashes. An event paints its renderers at full strength
 * at once, and Update pulls them back towards their rest colours each frame, so no timer or flash
 * state is kept. Start has to find the renderers first; until then, or without a template, the
 * empty Refs make each paint and fade do nothing.
 */
#include "games/droidcolony/DC_Motherbase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(DC_Motherbase);

namespace {

// White at alpha 0, so a resting glow is invisible.
constexpr Color kGlowRest{1, 1, 1, 0};

Renderer* Find(GameObject& model, const char* path) {
  Transform* t = model.transform().Find(path);
  return t ? t->gameObject().GetComponent<Renderer>() : nullptr;
}

void Paint(const Ref<Renderer>& r, const Color& c) {
  if (Renderer* x = r.Get())
    if (auto m = x->material()) m->SetColor(c);
}

// Moves the current colour a share of the way to the target, so a flash drops fast and then eases
// out.
void FadeTo(const Ref<Renderer>& r, const Color& target, float t) {
  if (Renderer* x = r.Get())
    if (auto m = x->material()) m->SetColor(LerpColor(m->color(), target, t));
}

void Scroll(const Ref<Renderer>& r, float dx) {
  if (Renderer* x = r.Get())
    if (auto m = x->material()) m->SetMainTextureOffset(m->mainTextureOffset() + Vector2(dx, 0));
}

}  // namespace

void DC_Motherbase::Fields(FieldTable<DC_Motherbase>& t) {
  t.Add("modelTemplate", &DC_Motherbase::modelTemplate);
  t.Add("buildDroidColor", &DC_Motherbase::buildDroidColor);
  t.Add("healDroidColor", &DC_Motherbase::healDroidColor);
  t.Add("damageVirusColor", &DC_Motherbase::damageVirusColor);
  t.Add("walkDroidColor", &DC_Motherbase::walkDroidColor);
}

void DC_Motherbase::Start() {
  GameObject* t = modelTemplate.Get();
  if (!t) return;
  GameObject* m = SharedFunctions::AttachTemplate(transform(), *t);
  model = m;
  centerRenderer = Find(*m, kCenter);
  centerGlowRenderer = Find(*m, kCenterGlow);
  tileRenderer = Find(*m, kTile);
  tileGlowRenderer = Find(*m, kTileGlow);
  // Begins in the rest state, so the base does not open with a fade from the template's colours.
  Paint(centerRenderer, Colors::white);
  Paint(tileRenderer, Colors::white);
  Paint(centerGlowRenderer, kGlowRest);
  Paint(tileGlowRenderer, kGlowRest);
}

void DC_Motherbase::Update() {
  const float dt = Time::deltaTime();
  // At 0.05 s a frame the share is 0.1, so a tenth of the remaining difference goes each frame.
  FadeTo(centerRenderer, Colors::white, 2 * dt);
  FadeTo(tileRenderer, Colors::white, 2 * dt);
  FadeTo(centerGlowRenderer, kGlowRest, 2 * dt);
  FadeTo(tileGlowRenderer, kGlowRest, 2 * dt);
  Scroll(centerGlowRenderer, dt);
  Scroll(tileGlowRenderer, dt);
}

// Building flashes the centre, while the other three events flash the tile, so both can show at
// once.
void DC_Motherbase::OnBuildDroid() {
  Paint(centerRenderer, buildDroidColor);
  Paint(centerGlowRenderer, buildDroidColor);
}

void DC_Motherbase::OnHealDroid() { FlashTile(healDroidColor); }
void DC_Motherbase::OnDamageVirus() { FlashTile(damageVirusColor); }
void DC_Motherbase::OnWalkDroid() { FlashTile(walkDroidColor); }

// A new flash overwrites one still fading, so the latest event decides the colour.
void DC_Motherbase::FlashTile(const Color& c) {
  Paint(tileRenderer, c);
  Paint(tileGlowRenderer, c);
}

}  // namespace tf

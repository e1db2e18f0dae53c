/*
 * Sets up a tile's model for the selected environment when the tile is created, then moves its
 * animation from the roll-in to idle. The two derived tiles run the base step first in both
 * baseAwake and Update, then look after one extra renderer: the goal plate or the hint screen. The
 * environment and the runner come from TilehopView, which is looked up through the controller, so
 * a tile without a view falls back to environment 0 and the extra renderers stay as they are or
 * treat the runner as absent.
 */
#include "games/tilehop/TH_Tile.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tilehop/TH_DestinationTile.h"
#include "games/tilehop/TH_Player.h"
#include "games/tilehop/TH_RunRules.h"
#include "games/tilehop/TH_TutorialTile.h"
#include "games/tilehop/TilehopView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <string>

namespace tf {

TF_REGISTER_COMPONENT(TH_Tile);
TF_REGISTER_COMPONENT(TH_DestinationTile);
TF_REGISTER_COMPONENT(TH_TutorialTile);

namespace {

// Gives null when the model, the path or the renderer is missing, so callers need only one check.
Renderer* ModelRenderer(const Ref<GameObject>& model, const char* path) {
  GameObject* m = model.Get();
  Transform* t = m ? m->transform().Find(path) : nullptr;
  return t ? t->gameObject().GetComponent<Renderer>() : nullptr;
}

}  // namespace

// --- TH_Tile

void TH_Tile::Fields(FieldTable<TH_Tile>& t) {
  t.Base<InstantiateModel>();
  t.Add("tileColor", &TH_Tile::tileColor);
  t.Add("groundMaterial", &TH_Tile::groundMaterial);
}

TilehopView* TH_Tile::View() const {
  GameObject* c = GameObject::FindWithTag("MainController");
  MainController* controller = c ? c->GetComponent<MainController>() : nullptr;
  return controller ? dynamic_cast<TilehopView*>(controller->GetGameView(MainController::State::Tilehop)) : nullptr;
}

int TH_Tile::SelectedEnvironment() const {
  const TilehopView* v = View();
  return v ? v->selectedEnvironmentID : 0;
}

// An Animation on the model's root wins over one on a child.
Animation* TH_Tile::ModelAnimation() const {
  GameObject* m = model.Get();
  if (!m) return nullptr;
  if (Animation* a = m->GetComponent<Animation>()) return a;
  return m->GetComponentInChildren<Animation>(true);
}

void TH_Tile::baseAwake() {
  // The scene keeps model templates switched off so they never draw by themselves.
  model->SetActive(true);
  Transform* tile = model->transform().Find("Tile");
  if (!tile) return;
  const size_t env = static_cast<size_t>(SelectedEnvironment());
  // An environment without an entry in the list keeps the look the model came with.
  if (Renderer* r = tile->gameObject().GetComponent<Renderer>(); r && env < tileColor.size() && tileColor[env])
    r->material()->SetMainTexture(tileColor[env]);
  if (Transform* ground = tile->Find("Ground")) {
    ground->gameObject().SetActive(env != 2);
    if (Renderer* r = ground->gameObject().GetComponent<Renderer>(); r && env < groundMaterial.size() && groundMaterial[env])
      r->SetSharedMaterial(groundMaterial[env]);
  }
}

// The zero vector doubles as "no such node", which TilehopView::UpdateTiles tests for before it
// places a tile. The x is dropped so the track stays on one line even when a node sits to the
// side.
Vector3 TH_Tile::GetNextTileNodePosition(int k) const {
  GameObject* m = model.Get();
  Transform* node = m ? m->transform().Find("NextTiles/NextTile" + std::to_string(k)) : nullptr;
  if (!node) return Vector3(0);
  Vector3 p = node->position();
  p.x = 0;
  return p;
}

void TH_Tile::WarmUp() {
  if (Animation* a = ModelAnimation(); a && a->GetState("Idle")) a->Play("Idle");
}

void TH_Tile::Update() {
  Animation* a = ModelAnimation();
  if (!a || !a->IsPlaying("Rollin")) return;
  // A model without an "Idle" state is left in its roll-in clip.
  if (AnimationState* s = a->GetState("Rollin"); s && s->normalizedTime() >= 1.0f && a->GetState("Idle")) a->Play("Idle");
}

// --- TH_DestinationTile

void TH_DestinationTile::Fields(FieldTable<TH_DestinationTile>& t) { t.Base<TH_Tile>(); }

// The base call comes first because it switches the model on and sets its look before the plate is
// searched for.
void TH_DestinationTile::baseAwake() {
  TH_Tile::baseAwake();
  destination = ModelRenderer(model, "DestinationTile/Destination");
  if (!destination) LogError("TH_DestinationTile: the model has no DestinationTile/Destination");
}

void TH_DestinationTile::Update() {
  TH_Tile::Update();
  Renderer* r = destination.Get();
  TilehopView* v = View();
  if (!r || !v) return;
  auto m = r->material();
  Vector2 offset = m->mainTextureOffset();
  // Adds scaled frame time, so the texture moves one full width per second of game time.
  offset.x += Time::deltaTime();
  m->SetMainTextureOffset(offset);
  // Both positions are local z values, so the distance is right only while the tile's parent and
  // the runner's parent share the same z origin and scale.
  const float runnerZ = v->player ? v->player->transform().localPosition().z : 0.0f;
  Color c = v->PetalColor();
  c.a = TH_RunRules::DestinationAlpha(transform().localPosition().z - runnerZ);
  m->SetColor(c);
}

// --- TH_TutorialTile

void TH_TutorialTile::Fields(FieldTable<TH_TutorialTile>& t) { t.Base<TH_Tile>(); }

void TH_TutorialTile::baseAwake() {
  TH_Tile::baseAwake();
  tutorialScreen = ModelRenderer(model, "NextTiles/Tutorial");
  if (TilehopView* v = View()) player = v->player;
  alpha = 0;
  if (Renderer* r = tutorialScreen.Get()) {
    // Decided once, at creation: Update returns early for a switched-off screen, so a flag that
    // changes during the run has no effect on this tile.
    const bool shown = GameBaseView::IsTutorialEnabled("Tilehop");
    r->gameObject().SetActive(shown);
    // Starts fully transparent, matching alpha, so the hint does not flash before its fade.
    SharedFunctions::SetAlpha(*r, 0);
  }
}

void TH_TutorialTile::Update() {
  TH_Tile::Update();
  Renderer* r = tutorialScreen.Get();
  if (!r || !r->gameObject().activeSelf()) return;
  const TH_Player* p = player.Get();
  // The InGame test keeps the hint hidden during the intro, when the runner already stands at z 0.
  const bool near = p && p->GetState() == TH_Player::State::InGame && p->transform().localPosition().z < kHintReach;
  // Covers a share of the remaining gap each frame, 20 % at 0.02 seconds, so it is quick at first
  // and then eases out.
  alpha = Lerp(alpha, near ? 1.0f : 0.0f, Time::deltaTime() * 10.0f);
  SharedFunctions::SetAlpha(*r, alpha);
}

}  // namespace tf

// Sections: registration and helpers; life of the view; per frame; states; the grid; touches;
// scene data.
#include "games/gemfall/GemfallView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "games/gemfall/GF_Jewel.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameInGameBaseView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace tf {

// ---------------------------------------------------------------- registration and helpers

TF_REGISTER_COMPONENT(GemfallView);

namespace {

// The constant exists for its initialiser, which runs at program start and registers
// ShowPlayerJewels under a text name, with the owner passed as an integer argument.
[[maybe_unused]] const bool kMethodsRegistered = [] {
  UiMethods::Register<GemfallView>("GemfallView", "ShowPlayerJewels",
                                   [](GemfallView& v, const UiArg& a) { v.ShowPlayerJewels(a.AsInt()); });
  return true;
}();

// The engine's global random source, as the grid's rules draw from it.
class EngineRandom final : public GF_Random {
 public:
  float Value() override { return Random::Value(); }
  int Range(int low, int high) override { return Random::Range(low, high); }
};

// Null without a controller or without the overlays; callers test this and then the single screen
// they want, so a missing overlay skips that screen and the state change still goes through.
SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

// A missing object and an object without an Animator both give null, which lets internalInit
// report either case with one test.
Animator* AnimatorOf(const Ref<GameObject>& o) { return o ? o->GetComponent<Animator>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- life of the view

void GemfallView::internalInit() {
  GameBaseView::internalInit();
  // Every missing field is gathered before the throw, so one error names them all instead of the
  // first one found.
  std::string missing;
  auto need = [&missing](bool present, const std::string& field) {
    if (!present) missing += (missing.empty() ? "" : ", ") + field;
  };
  need(mainCamera.Get() != nullptr, "mainCamera");
  need(root.Get() != nullptr, "root");
  need(AnimatorOf(playfield) != nullptr, "playfield");
  need(AnimatorOf(inGameGUI) != nullptr, "inGameGUI");
  need(backgroundFX.Get() != nullptr, "backgroundFX");
  need(directionalLight.Get() != nullptr, "directionalLight");
  need(backgroundSoundSource.Get() != nullptr, "backgroundSoundSource");
  need(redProgressBar.Get() != nullptr, "redProgressBar");
  need(yellowProgressBar.Get() != nullptr, "yellowProgressBar");
  need(player1IntroItemRoot.Get() != nullptr, "player1IntroItemRoot");
  need(player2IntroItemRoot.Get() != nullptr, "player2IntroItemRoot");
  need(gameInGameView.Get() != nullptr, "gameInGameView");
  const GF_Jewel* jewel = jewelTemplate ? jewelTemplate->GetComponent<GF_Jewel>() : nullptr;
  need(jewel != nullptr, "jewelTemplate");
  if (jewel) {
    for (const auto& [textures, name] : {std::pair{&jewel->player1Textures, "player1Textures"},
                                         std::pair{&jewel->player2Textures, "player2Textures"}}) {
      // The grid draws types from 0 up to kMaxType - 1 and TextureFor uses the type as an index,
      // so each list needs exactly that many textures, none of them null.
      bool all = static_cast<int>(textures->size()) == GF_JewelGrid::kMaxType;
      for (const std::shared_ptr<Texture>& t : *textures) all = all && t != nullptr;
      need(all, std::string("jewelTemplate (") + name + ")");
    }
  }
  // Two models at least, so the players' jewels never look alike.
  bool models = jewelModelTemplate.size() >= 2;
  for (const Ref<GameObject>& m : jewelModelTemplate) models = models && m.Get() != nullptr;
  need(models, "jewelModelTemplate");
  // Models and icons share one index: ShowIcons looks up the sprite by the number of the model
  // drawn in EnterIntro, so the two lists must have equal length.
  need(jewelModelIcons.size() == jewelModelTemplate.size(), "jewelModelIcons");
  // InitGrid keeps the piece's renderer, not its object, and UpdateTouch tests touches against
  // that renderer's bounds; a template without one would leave cells that can't be touched.
  need(backgroundModelTemplate && backgroundModelTemplate->GetComponentInChildren<Renderer>(true) != nullptr,
       "backgroundModelTemplate");
  need(takeSingleJewelFXTemplate.Get() != nullptr, "takeSingleJewelFXTemplate");
  need(takeManyJewelFXTemplate.Get() != nullptr, "takeManyJewelFXTemplate");
  need(pickupSingleAudioSource.Get() != nullptr, "pickupSingleAudioSource");
  need(player1PickupAudioSource.Get() != nullptr, "player1PickupAudioSource");
  need(player2PickupAudioSource.Get() != nullptr, "player2PickupAudioSource");
  if (!missing.empty()) throw std::runtime_error("missing scene data: " + missing);

  // Reached only when all checks passed, so the reference is known to be set here.
  gameInGameView->Init(this);
}

void GemfallView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = Color(0.6f, 0.6f, 0.6f, 1);
  settings.ambientIntensity = 1.1f;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);

  // The two scores belong to a round and EnterInGame zeroes them again; the two totals count won
  // rounds and are zeroed only here, so they carry over when a further round is played in the same
  // showing.
  redScore = 0;
  yellowScore = 0;
  totalRedScore = 0;
  totalYellowScore = 0;
  SetOn(inGameGUI, true);
  SetOn(playfield, true);
  if (ParticleSystem* fx = backgroundFX.Get()) fx->gameObject().SetActive(true);
  if (Light* light = directionalLight.Get()) light->gameObject().SetActive(true);
  // Silence comes before Play so the music doesn't start with a burst; internalUpdateState raises
  // the volume once the state is InGame.
  SetMusicVolume(0);
  if (AudioSource* music = backgroundSoundSource.Get()) music->Play();
  // None is the waiting state: internalUpdate leaves it for Intro when the controller's transition
  // is over.
  EnterStateWithoutCounter(State::None);
}

void GemfallView::internalHideView() {
  GameBaseView::internalHideView();
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->HideView();
  if (AudioSource* music = backgroundSoundSource.Get()) music->Stop();
  // The view can be hidden while the intro is still up, before EnterInGame has removed these
  // models.
  DestroyIntroItems();
  SetOn(inGameGUI, false);
  SetOn(playfield, false);
  if (ParticleSystem* fx = backgroundFX.Get()) fx->gameObject().SetActive(false);
  if (Light* light = directionalLight.Get()) light->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- per frame

void GemfallView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state's update
  // Without a controller the view stays in None, since there is no transition to wait for the end
  // of.
  if (state == State::None && controller() && !controller()->IsInTransition()) EnterStateWithoutCounter(State::Intro);
}

void GemfallView::internalUpdateState() {
  const float dt = Time::deltaTime();
  // The frame time itself is the lerp fraction, so the volume closes about 63% of its gap in a
  // second: upwards during InGame, downwards in the other states.
  if (AudioSource* music = backgroundSoundSource.Get())
    music->SetVolume(Lerp(music->volume(), state == State::InGame ? 1.0f : 0.0f, dt));

  if (state == State::EndGame) {
    SetBars(0);
    // The lerp only approaches 0, so the music is stopped at a small threshold. From full volume
    // it takes about three seconds to get there, counted from the moment InGame ends.
    if (AudioSource* music = backgroundSoundSource.Get(); music && music->volume() <= 0.05f) music->Stop();
  }
  if (state != State::InGame) return;

  // Touches come first, so points won in this frame already count for the bars and for the end of
  // the round below.
  HandleTouches();
  // The target width is the score's share of kMaxScore applied to the full width: half the score
  // aims at half the width. StepBars then glides towards it.
  StepBars(static_cast<float>(redScore) * kBarWidthAtMaxScore / kMaxScore,
           static_cast<float>(yellowScore) * kBarWidthAtMaxScore / kMaxScore);
  UpdateBackgroundGrid();
  // Checked after all touches of the frame, so both players can reach kMaxScore together;
  // EnterWinner then counts the round for both.
  if ((redScore >= kMaxScore || yellowScore >= kMaxScore) && state != State::Winner)
    EnterStateWithoutCounter(State::Winner);
}

void GemfallView::HandleTouches() {
  const Camera* camera = mainCamera.Get();
  if (!camera) return;
  const std::vector<Touch> touches = Input::touches();
  // Only the start of a touch takes jewels. A finger that rests or slides takes nothing more, and
  // several fingers landing in one frame are handled one after another.
  for (const Touch& touch : touches)
    if (touch.phase == TouchPhase::Began) UpdateTouch(camera->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0)));
  // The left button's press is a touch of its own while the mouse makes touches; with that
  // switched off (and no touch screen) the press stands in.
  if (touches.empty() && Input::GetMouseButtonDown(0)) UpdateTouch(camera->ScreenPointToRay(Input::mousePosition()));
}

void GemfallView::StepBars(float redWidth, float yellowWidth) {
  // Each bar covers this fraction of its remaining distance per frame, so it moves fast after a
  // big group and slows as it nears the target.
  const float step = kBarRate * Time::deltaTime();
  for (auto [bar, width] : {std::pair{redProgressBar.Get(), redWidth}, std::pair{yellowProgressBar.Get(), yellowWidth}})
    if (bar) bar->sizeDelta = Vector2(Lerp(bar->sizeDelta.x, width, step), kBarHeight);
}

// Sets both widths at once, without the glide of StepBars.
void GemfallView::SetBars(float width) {
  for (RectTransform* bar : {redProgressBar.Get(), yellowProgressBar.Get()})
    if (bar) bar->sizeDelta = Vector2(width, kBarHeight);
}

void GemfallView::SetMusicVolume(float volume) {
  if (AudioSource* music = backgroundSoundSource.Get()) music->SetVolume(volume);
}

// ---------------------------------------------------------------- states

void GemfallView::internalEnterState(State newState) {
  switch (newState) {
    case State::Intro: EnterIntro(); break;
    case State::InGame: EnterInGame(); break;
    case State::Winner: EnterWinner(); break;
    case State::EndGame:
      if (SharedGUI* overlays = Overlays(controller()); overlays && overlays->twoPlayerEndGame) {
        // Both players get the same cup material. It is null when Goalbrawl's view or its field
        // can't be found.
        const std::shared_ptr<Material> cup = EndGameCupMaterial();
        overlays->twoPlayerEndGame->ShowView(*this, std::nullopt, cup, cup, redScore >= kMaxScore,
                                             yellowScore >= kMaxScore, kSideColor, kSideColor, totalYellowScore,
                                             totalRedScore, kButtonColor, kButtonIconColor);
      }
      break;
    default: break;
  }
}

void GemfallView::EnterIntro() {
  // EndGame fades the music out and stops it, so a replay has to start it again, silent until
  // InGame raises the volume.
  SetMusicVolume(0);
  if (AudioSource* music = backgroundSoundSource.Get()) music->Play();

  // Player 2 draws among the other models only, so the two never share one.
  const int models = static_cast<int>(jewelModelTemplate.size());
  selectedJewelModelPlayer1 = models > 0 ? Random::Range(0, models) : 0;
  const int other = models > 1 ? Random::Range(0, models - 1) : 0;
  // Player 2's draw skips player 1's number. With 5 models and player 1 on 2, the draw is 0 to 3:
  // 0 and 1 stay, 2 becomes 3 and 3 becomes 4, so each of the other models is equally likely.
  selectedJewelModelPlayer2 = models > 1 && other >= selectedJewelModelPlayer1 ? other + 1 : other;

  if (Animator* animator = AnimatorOf(playfield)) animator->Play(kIntroState);
  // Models left from an earlier intro go first; MakeIntroItems appends to its list and would
  // otherwise add a second set on the same nodes.
  DestroyIntroItems();
  MakeIntroItems(player1IntroItemRoot, selectedJewelModelPlayer1, 1, player1IntroItem);
  MakeIntroItems(player2IntroItemRoot, selectedJewelModelPlayer2, 2, player2IntroItem);
  if (SharedGUI* overlays = Overlays(controller()); overlays && overlays->twoPlayerIntro)
    overlays->twoPlayerIntro->ShowView(*this, kIntroColor);
}

// Puts one copy of the player's model on each child of nodes and collects the copies in made, from
// which DestroyIntroItems later removes them. The child's position in the list is the jewel type
// it shows: child 0 wears the texture of type 0, and so on.
void GemfallView::MakeIntroItems(const Ref<Transform>& nodes, int model, int owner, std::vector<Ref<GameObject>>& made) {
  Transform* parent = nodes.Get();
  const GameObject* source =
      model >= 0 && model < static_cast<int>(jewelModelTemplate.size()) ? jewelModelTemplate[static_cast<size_t>(model)].Get()
                                                                         : nullptr;
  const GF_Jewel* jewel = jewelTemplate ? jewelTemplate->GetComponent<GF_Jewel>() : nullptr;
  if (!parent || !source) return;
  const std::vector<Transform*> children = parent->children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* copy = SharedFunctions::AttachTemplate(*children[i], *source);
    if (!copy) continue;
    copy->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    // A child beyond the last type gets a null texture and its copy keeps the model's own
    // materials.
    if (std::shared_ptr<Texture> texture = jewel ? jewel->TextureFor(owner, static_cast<int>(i)) : nullptr)
      for (Renderer* r : copy->GetComponentsInChildren<Renderer>(true))
        r->SetSharedMaterial(WornMaterial(r->sharedMaterial(), texture));
    made.emplace_back(copy);
  }
}

void GemfallView::DestroyIntroItems() {
  for (std::vector<Ref<GameObject>>* items : {&player1IntroItem, &player2IntroItem}) {
    // An item may already be gone with its parent, so each reference is resolved before the object
    // is destroyed. Clearing the lists afterwards makes a second call harmless, which matters
    // because several states and the hiding all call this.
    for (const Ref<GameObject>& item : *items)
      if (GameObject* o = item.Get()) o->world().Destroy(o);
    items->clear();
  }
}

void GemfallView::EnterInGame() {
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->ShowView();
  DisableTutorial(GameName);
  redScore = 0;
  yellowScore = 0;
  // The icons show the models drawn in EnterIntro, so they have to be set after that draw and
  // again for each round.
  ShowIcons(redProgressBarIcon, selectedJewelModelPlayer1);
  ShowIcons(yellowProgressBarIcon, selectedJewelModelPlayer2);
  DestroyIntroItems();
  if (ParticleSystem* fx = backgroundFX.Get()) fx->Play();
  // The background pieces must exist before play, since UpdateTouch needs their bounds. The refill
  // after it fills the holes: on an empty board it makes all 48 jewels, which slide in from beyond
  // the outer edges.
  InitGrid();
  UpdateTargetPositions();
  if (Animator* animator = AnimatorOf(inGameGUI)) animator->SetTrigger(kIntroState);
  StepBars(0, 0);
}

void GemfallView::ShowIcons(const std::vector<Ref<Image>>& icons, int model) {
  // A model number without an icon leaves the icons as they were.
  if (model < 0 || model >= static_cast<int>(jewelModelIcons.size())) return;
  for (const Ref<Image>& icon : icons)
    if (Image* image = icon.Get()) image->sprite = jewelModelIcons[static_cast<size_t>(model)];
}

void GemfallView::EnterWinner() {
  // The winners are read from the scores, which stay untouched until the next round starts, so the
  // end screen can work them out again from the same values. Both flags may be true.
  const bool topWon = yellowScore >= kMaxScore;
  const bool bottomWon = redScore >= kMaxScore;
  if (SharedGUI* overlays = Overlays(controller()); overlays && overlays->twoPlayerWinner)
    overlays->twoPlayerWinner->ShowView(*this, topWon, bottomWon, kSideColor, kSideColor);
  // Clearing empties the board as well as the objects, so the next EnterInGame refills from
  // nothing, with jewels wearing the newly drawn models.
  ClearGrid();
  if (topWon) ++totalYellowScore;
  if (bottomWon) ++totalRedScore;
  if (ParticleSystem* fx = backgroundFX.Get()) fx->Stop();
  if (Animator* animator = AnimatorOf(inGameGUI)) animator->SetTrigger(kOutroState);
  if (Animator* animator = AnimatorOf(playfield)) animator->Play(kOutroState);
}

// ---------------------------------------------------------------- the grid

void GemfallView::InitGrid() {
  Transform* parent = root.Get();
  const GameObject* piece = backgroundModelTemplate.Get();
  for (int x = 0; x < kGridSizeX; ++x) {
    for (int y = 0; y < kGridSizeY; ++y) {
      Ref<Renderer>& cell = backgroundGrid[x][y];
      // Pieces are made once and kept: a later round finds its cell filled and only resets the
      // colour below.
      if (!cell && parent && piece) {
        if (GameObject* copy = SharedFunctions::AttachTemplate(*parent, *piece)) {
          copy->transform().SetLocalPosition(CellPosition(x, y));
          cell = copy->GetComponentInChildren<Renderer>(true);
        }
      }
      // Alpha 0 marks a piece as unlit. UpdateBackgroundGrid at the end then switches such pieces
      // off, so no separate step is needed here.
      if (Renderer* r = cell.Get())
        if (std::shared_ptr<Material> m = r->material()) m->SetColor(Color(0, 0, 0, 0));
    }
  }
  UpdateBackgroundGrid();
}

// Lets the board work out the refill, then replays its two lists on the jewel objects, so
// jewelGrid and board name the same cells afterwards. Jewels aren't placed in their new cells;
// they get a new target and glide there in their own Update.
void GemfallView::UpdateTargetPositions() {
  EngineRandom random;
  const GF_JewelGrid::Refill refill = board.UpdateTargetPositions(random);
  // The moves have to be replayed in the listed order. With row 3 empty and rows 2 to 0 full, the
  // list is 2 to 3, 1 to 2, 0 to 1; reversed, 0 to 1 would overwrite a jewel that hasn't moved
  // yet.
  for (const GF_JewelGrid::Move& move : refill.moves) {
    Ref<GF_Jewel>& from = jewelGrid[move.from.x][move.from.y];
    Ref<GF_Jewel>& to = jewelGrid[move.to.x][move.to.y];
    to = from;
    from = Ref<GF_Jewel>();
    if (GF_Jewel* j = to.Get()) j->targetPosition = CellPosition(move.to.x, move.to.y);
  }
  // Spawns follow the moves because a new jewel may belong in a cell that a move has just emptied,
  // such as row 0 after 0 to 1. Written earlier, it would be carried off by that move.
  for (const GF_JewelGrid::Spawn& spawn : refill.spawns)
    jewelGrid[spawn.to.x][spawn.to.y] =
        SpawnJewel(CellPosition(spawn.to.x, spawn.spawnRow), CellPosition(spawn.to.x, spawn.to.y), spawn.jewel);
}

// Same group and order as the board's, turned into objects; a cell whose object is missing is left
// out.
std::vector<GF_Jewel*> GemfallView::GetLinkedJewels(int x, int y) const {
  std::vector<GF_Jewel*> group;
  for (const GF_JewelGrid::Cell& c : board.GetLinkedJewels(x, y))
    if (GF_Jewel* j = jewelGrid[c.x][c.y].Get()) group.push_back(j);
  return group;
}

// The same rule as GF_JewelGrid::DoesJewelMatch, applied to the objects; the two must agree or
// board and scene would form different groups.
bool GemfallView::DoesJewelMatch(const GF_Jewel& a, const GF_Jewel& b) { return a.type == b.type && a.player == b.player; }

GF_Jewel* GemfallView::SpawnJewel(const Vector3& spawnPosition, const Vector3& targetPosition,
                                  const GF_JewelGrid::Jewel& jewel) {
  Transform* parent = root.Get();
  const GameObject* source = jewelTemplate.Get();
  if (!parent || !source) return nullptr;
  GameObject* copy = SharedFunctions::AttachTemplate(*parent, *source);
  GF_Jewel* j = copy ? copy->GetComponent<GF_Jewel>() : nullptr;
  if (!j) return nullptr;
  // Owner and type are set before the model is dressed, because GetModelTexture below reads both.
  j->player = jewel.player;
  j->type = jewel.type;
  // The object starts at the spawn row outside the grid and its target is the cell, so the jewel's
  // Update slides it in.
  copy->transform().SetLocalPosition(spawnPosition);
  j->targetPosition = targetPosition;
  const int model = jewel.player == 2 ? selectedJewelModelPlayer2 : selectedJewelModelPlayer1;
  const GameObject* modelSource =
      model >= 0 && model < static_cast<int>(jewelModelTemplate.size()) ? jewelModelTemplate[static_cast<size_t>(model)].Get()
                                                                         : nullptr;
  // Without a model the jewel still exists and can be taken; it just has nothing to wear.
  if (modelSource) {
    GameObject* worn = SharedFunctions::AttachTemplate(copy->transform(), *modelSource);
    j->model = worn;
    if (std::shared_ptr<Texture> texture = j->GetModelTexture(); worn && texture)
      for (Renderer* r : worn->GetComponentsInChildren<Renderer>(true))
        r->SetSharedMaterial(WornMaterial(r->sharedMaterial(), texture));
  }
  return j;
}

// Gives the copy of base that carries texture, made on first use and then shared by all renderers
// asking for the same pair. The key is the base material's identity, so pass the material that
// came with the model: passing a worn one would make a copy of a copy under a new key.
std::shared_ptr<Material> GemfallView::WornMaterial(const std::shared_ptr<Material>& base,
                                                    const std::shared_ptr<Texture>& texture) {
  // A renderer without a material stays without one.
  if (!base) return base;
  for (const Worn& w : wornMaterials)
    if (w.base == base.get() && w.texture == texture.get()) return w.material;
  auto material = std::make_shared<Material>(*base);
  material->name = base->name + " (" + (texture ? texture->name : std::string("none")) + ")";
  material->SetMainTexture(texture);
  // Kept for later rounds too, so the list grows with the number of distinct pairs used and not
  // with the number of jewels spawned.
  wornMaterials.push_back({base.get(), texture.get(), material});
  return material;
}

void GemfallView::DestroyJewel(GF_Jewel& jewel) {
  // The cell comes from the target and not from the object's position, because a jewel can be
  // taken while still gliding. A target x of -0.11 gives (-0.11 + 0.57) / 0.23 = 2; rounding
  // absorbs the small float error.
  const int x = GF_JewelGrid::ColumnAt(jewel.targetPosition.x);
  const int y = GF_JewelGrid::RowAt(jewel.targetPosition.z);
  // The cell is emptied only if it still holds this very jewel, so a jewel that has already taken
  // its place is not removed from the two grids.
  if (GF_JewelGrid::IsInside(x, y) && jewelGrid[x][y].Get() == &jewel) {
    jewelGrid[x][y] = Ref<GF_Jewel>();
    board.Remove(x, y);
  }
  jewel.gameObject().world().Destroy(&jewel.gameObject());
}

// Fades lit cells towards transparent and keeps the pieces' active flags in step with their alpha.
// LightCell changes the material only; it is this method that makes the piece visible.
void GemfallView::UpdateBackgroundGrid() {
  const float step = kBackgroundFadeRate * Time::deltaTime();
  for (auto& column : backgroundGrid) {
    for (const Ref<Renderer>& cell : column) {
      Renderer* piece = cell.Get();
      std::shared_ptr<Material> m = piece ? piece->material() : nullptr;
      if (!m) continue;
      const Color c = m->color();
      GameObject& o = piece->gameObject();
      // The fade is a lerp and never quite reaches 0, so at kHiddenAlpha or below the piece counts
      // as dark and is switched off.
      if (c.a <= kHiddenAlpha) {
        if (o.activeSelf()) o.SetActive(false);
        continue;
      }
      // A piece that was switched off comes back here once LightCell has raised its alpha.
      o.SetActive(true);
      m->SetColor(LerpColor(c, Color(c.r, c.g, c.b, 0), step));
    }
  }
}

void GemfallView::LightCell(int x, int y, const std::shared_ptr<Texture>& texture) {
  // Cells outside the grid are ignored, as the array has no place for them.
  if (!GF_JewelGrid::IsInside(x, y)) return;
  Renderer* piece = backgroundGrid[x][y].Get();
  std::shared_ptr<Material> m = piece ? piece->material() : nullptr;
  if (!m) return;
  m->SetMainTexture(texture);
  // Full alpha restarts the fade, even for a piece still fading from an earlier light.
  m->SetColor(Color(1, 1, 1, 1));
}

void GemfallView::ShowPlayerJewels(int owner) {
  for (int x = 0; x < kGridSizeX; ++x)
    for (int y = 0; y < kGridSizeY; ++y)
      if (const GF_Jewel* j = jewelGrid[x][y].Get(); j && j->player == owner) LightCell(x, y, j->GetModelTexture());
  // Run at once so the cells just lit are switched on in this frame. It also takes one extra fade
  // step on every cell that is lit.
  UpdateBackgroundGrid();
}

// Empties the background, the jewel objects and the board together. Leaving one of them filled
// would break the match between board and jewelGrid that TakeGroup and the refill rely on.
void GemfallView::ClearGrid() {
  for (int x = 0; x < kGridSizeX; ++x) {
    for (int y = 0; y < kGridSizeY; ++y) {
      if (Renderer* piece = backgroundGrid[x][y].Get()) {
        if (std::shared_ptr<Material> m = piece->material()) m->SetColor(Color(0, 0, 0, 0));
        piece->gameObject().SetActive(false);
      }
      // Destroyed directly and not through DestroyJewel, since the whole board is cleared at the
      // end anyway.
      if (GF_Jewel* j = jewelGrid[x][y].Get()) j->gameObject().world().Destroy(&j->gameObject());
      jewelGrid[x][y] = Ref<GF_Jewel>();
    }
  }
  board.Clear();
}

// ---------------------------------------------------------------- touches

void GemfallView::UpdateTouch(const Ray& ray) {
  // Column by column, row by row; the scan goes on after a group is taken.
  for (int x = 0; x < kGridSizeX; ++x) {
    for (int y = 0; y < kGridSizeY; ++y) {
      // The background piece is tested, not the jewel: it stays fixed in its cell, so a touch
      // finds the jewel that belongs there even while that jewel is still sliding in.
      const Renderer* piece = backgroundGrid[x][y].Get();
      if (!jewelGrid[x][y] || !piece || !piece->bounds().IntersectRay(ray)) continue;
      TakeGroup(x, y);
    }
  }
}

// Takes the touched jewel with its group: score, coins and sound first, then light, effect and
// removal cell by cell, and one refill at the end. The owner of the jewel gets the points, whoever
// touched it.
void GemfallView::TakeGroup(int x, int y) {
  GF_Jewel* touched = jewelGrid[x][y].Get();
  if (!touched) return;
  std::vector<GF_JewelGrid::Cell> cells = board.GetLinkedJewels(x, y);
  // The board's group leaves out its start, so the touched cell is added here; n is therefore at
  // least 1.
  cells.push_back({x, y});
  const int n = static_cast<int>(cells.size());
  const int owner = touched->player;
  (owner == 2 ? yellowScore : redScore) += JewelsToScore(n);
  // A group of 5 passes 4 coins to the adjustment, a single jewel 0; rounding comes last, after
  // the adjustment.
  if (MainController* c = controller())
    c->GiveCoins(RoundToInt(MainController::GetAdjustedCoins(static_cast<float>(GF_JewelGrid::CoinReward(n)))));
  // Single jewels share one source for both players; larger groups sound from their owner's
  // source.
  if (n == 1)
    PlaySound(pickupSingleAudioSource, pickupSingleAudioClips);
  else if (owner == 2)
    PlaySound(player2PickupAudioSource, player2PickupAudioClips);
  else
    PlaySound(player1PickupAudioSource, player1PickupAudioClips);

  // Fetched before the loop, which destroys the touched jewel too. One texture serves all cells,
  // as a group shares type and owner.
  const std::shared_ptr<Texture> texture = touched->GetModelTexture();
  World& world = gameObject().world();
  const GameObject* effect = n > 1 ? takeManyJewelFXTemplate.Get() : takeSingleJewelFXTemplate.Get();
  for (const GF_JewelGrid::Cell& cell : cells) {
    GF_Jewel* jewel = jewelGrid[cell.x][cell.y].Get();
    if (!jewel) continue;
    // A single jewel leaves no light behind, only its effect.
    if (n > 1) LightCell(cell.x, cell.y, texture);
    // The effect appears where the jewel is seen now, possibly mid-glide, and is set to be
    // destroyed after kEffectSeconds. It must be made before DestroyJewel, while the position can
    // still be read.
    if (effect) world.Destroy(world.Instantiate(*effect, jewel->transform().position(), Quaternion(1, 0, 0, 0)), kEffectSeconds);
    DestroyJewel(*jewel);
  }
  // One refill after all removals: refilling inside the loop would move other jewels into cells
  // that the loop has yet to take.
  UpdateTargetPositions();
}

void GemfallView::PlaySound(const Ref<AudioSource>& source, const std::vector<std::string>& clips) {
  AudioSource* s = source.Get();
  // internalInit doesn't demand clips, so an empty list means no sound. The check also keeps the
  // random draw below from getting an empty range.
  if (!s || clips.empty()) return;
  const std::string& name = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  SharedFunctions::PlayOneShot(*s, AudioSystem::Of(gameObject().world()).Clip(name), 1);
}

// Reads the cup material out of Goalbrawl's view by field name through the component registry, so
// this code needs no knowledge of that view's class. Each step that finds nothing ends in null.
std::shared_ptr<Material> GemfallView::EndGameCupMaterial() const {
  const MainController* c = controller();
  GameBaseView* goalbrawl = c ? c->GetGameView(MainController::State::Goalbrawl) : nullptr;
  const ComponentTypeInfo* info = goalbrawl ? ComponentRegistry::FindFor(*goalbrawl) : nullptr;
  const FieldInfo* field = info && info->fields ? info->fields().FindField("endGameCupMaterial") : nullptr;
  // The field must be a plain stored asset with a getter, because its address is read directly
  // below; a property has no such storage to point at.
  if (!field || field->isProperty() || !field->type || field->type->kind != FieldKind::Asset || !field->type->getAsset ||
      !info->toObject)
    return nullptr;
  // toObject turns the component pointer into the one the field's offset is based on. An asset
  // that isn't a Material comes out of the cast as null.
  return std::dynamic_pointer_cast<Material>(field->type->getAsset(field->address(info->toObject(goalbrawl))));
}

// ---------------------------------------------------------------- scene data

void GemfallView::Fields(FieldTable<GemfallView>& t) {
  // The base view's fields come first. The quoted names below are keys for lookups by name, like
  // the one in EndGameCupMaterial, and internalInit reports missing data under the same names, so
  // rename both together. Scores, grids and drawn models are play state and stay out of the table.
  t.Base<GameBaseView>();
  t.Add("root", &GemfallView::root);
  t.Add("playfield", &GemfallView::playfield);
  t.Add("inGameGUI", &GemfallView::inGameGUI);
  t.Add("backgroundFX", &GemfallView::backgroundFX);
  t.Add("directionalLight", &GemfallView::directionalLight);
  t.Add("backgroundSoundSource", &GemfallView::backgroundSoundSource);
  t.Add("redProgressBar", &GemfallView::redProgressBar);
  t.Add("yellowProgressBar", &GemfallView::yellowProgressBar);
  // The icon lists aren't checked by internalInit; an empty one simply shows no icon.
  t.Add("redProgressBarIcon", &GemfallView::redProgressBarIcon);
  t.Add("yellowProgressBarIcon", &GemfallView::yellowProgressBarIcon);
  t.Add("jewelModelIcons", &GemfallView::jewelModelIcons);
  t.Add("player1IntroItemRoot", &GemfallView::player1IntroItemRoot);
  t.Add("player2IntroItemRoot", &GemfallView::player2IntroItemRoot);
  t.Add("gameInGameView", &GemfallView::gameInGameView);
  t.Add("jewelTemplate", &GemfallView::jewelTemplate);
  t.Add("jewelModelTemplate", &GemfallView::jewelModelTemplate);
  t.Add("backgroundModelTemplate", &GemfallView::backgroundModelTemplate);
  t.Add("takeSingleJewelFXTemplate", &GemfallView::takeSingleJewelFXTemplate);
  t.Add("takeManyJewelFXTemplate", &GemfallView::takeManyJewelFXTemplate);
  t.Add("pickupSingleAudioSource", &GemfallView::pickupSingleAudioSource);
  // This clip list and the two below hold names, which PlaySound resolves through the AudioSystem
  // at the moment of playing.
  t.Add("pickupSingleAudioClips", &GemfallView::pickupSingleAudioClips);
  t.Add("player1PickupAudioSource", &GemfallView::player1PickupAudioSource);
  t.Add("player1PickupAudioClips", &GemfallView::player1PickupAudioClips);
  t.Add("player2PickupAudioSource", &GemfallView::player2PickupAudioSource);
  t.Add("player2PickupAudioClips", &GemfallView::player2PickupAudioClips);
}

}  // namespace tf

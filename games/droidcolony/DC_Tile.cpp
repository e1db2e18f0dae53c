/*
 * Keeps one map square's level, coins and vial as plain values and makes its models follow them.
 * The constructor reads the stored values; until Init the setters change only the state, and
 * afterwards they update the models under the marker node too. A new level goes through
 * ApplyRubbleModels, which adds or removes floor and pile and then refreshes the coins. A flash
 * colours the finished floor's pad, and Update fades it step by step until it returns false.
 */
#include "games/droidcolony/DC_Tile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "games/droidcolony/DC_Motherbase.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cmath>
#include <limits>

namespace tf {

namespace {

// prefix + x + "_" + z, the integers in plain decimals, built in place: the colony reads and
// writes three keys per tile, 120,000 on the full map, and allocates none of them.
class PositionKey {
 public:
  // The longest prefix has 25 characters and an int takes at most 11, so a key needs at most 25 +
  // 11 + 1 + 11 = 48 of the 64 bytes.
  PositionKey(std::string_view prefix, int x, int z) {
    char* p = std::copy(prefix.begin(), prefix.end(), buf_);
    p = std::to_chars(p, buf_ + sizeof buf_, x).ptr;
    *p++ = '_';
    p = std::to_chars(p, buf_ + sizeof buf_, z).ptr;
    size_ = static_cast<size_t>(p - buf_);
  }
  std::string_view view() const { return {buf_, size_}; }

 private:
  char buf_[64];
  size_t size_ = 0;
};

// NaN equals nothing, itself included, so a remembered value that is still NaN makes SaveData
// write the key.
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
constexpr int kUnknownVial = std::numeric_limits<int>::min();
constexpr std::string_view kRubblePrefix = "DC_WorldTile_Rubble_";
constexpr std::string_view kCoinsPrefix = "DC_WorldTile_Coins_";
constexpr std::string_view kColorPickupPrefix = "DC_WorldTile_ColorPickup_";

Renderer* RendererAt(GameObject& model, const char* path) {
  Transform* t = model.transform().Find(path);
  return t ? t->gameObject().GetComponent<Renderer>() : nullptr;
}

void SetActive(Renderer* r, bool on) {
  if (r) r->gameObject().SetActive(on);
}

void SetColor(Renderer* r, const Color& c) {
  if (!r) return;
  if (auto m = r->material()) m->SetColor(c);
}

Color ColorOf(Renderer* r) {
  if (!r) return Colors::white;
  auto m = r->material();
  return m ? m->color() : Colors::white;
}

// The second draw is made only in the remaining quarter of cases. Zero can come from either draw:
// 0.75 + 0.25 x 0.1 = 0.775 in all.
float DrawRubble() { return Random::Value() < 0.75f ? 0.0f : static_cast<float>(Random::Range(0, 10)); }

}  // namespace

std::string DC_Tile::RubbleKey(int x, int z) { return std::string(PositionKey(kRubblePrefix, x, z).view()); }
std::string DC_Tile::CoinsKey(int x, int z) { return std::string(PositionKey(kCoinsPrefix, x, z).view()); }
std::string DC_Tile::ColorPickupKey(int x, int z) {
  return std::string(PositionKey(kColorPickupPrefix, x, z).view());
}

DC_Tile::DC_Tile(MainController* controller, Transform& marker, bool isCentral, std::shared_ptr<const DC_TileLook> tileLook)
    : mainController(controller), look(std::move(tileLook)), rootNode(&marker) {
  const Vector3 p = marker.position();
  int x = 0, z = 0;
  DC_ColonyRules::MapCoordinate(p.x, &x);
  DC_ColonyRules::MapCoordinate(p.z, &z);
  state.positionX = x;
  state.positionZ = z;
  state.isCentral = isCentral;
  if (!isCentral) {
    // Absent or not a number: the first rubble is drawn anew at this launch, when the colony
    // first needs it (DrawFirstRubble).
    const float stored = PlayerPrefs::GetFloat(PositionKey(kRubblePrefix, x, z).view(), kUnknown);
    if (std::isfinite(stored)) {
      SetRubble(stored, 1, true, true);
      // The raw stored number is remembered, not the level SetRubble made of it, so a level
      // corrected on reading is written back at the next save.
      storedRubble = stored;
    } else {
      firstRubblePending = true;
    }
  }
  const float coins = PlayerPrefs::GetFloat(PositionKey(kCoinsPrefix, x, z).view(), kUnknown);
  state.coins = DC_ColonyRules::CheckedCoins(coins);
  if (std::isfinite(coins)) storedCoins = coins;
  const int palette = look ? static_cast<int>(look->colorVariations.size()) : 0;
  const int vial = PlayerPrefs::GetInt(PositionKey(kColorPickupPrefix, x, z).view(), kUnknownVial);
  state.colorPickupID = vial == kUnknownVial ? 0 : DC_ColonyRules::CheckedColorPickup(vial, palette);
  storedVial = vial;
}

DC_Tile::~DC_Tile() = default;

void DC_Tile::DrawFirstRubble() {
  if (firstRubblePending) SetRubble(DrawRubble(), 1, true, true);
}

void DC_Tile::Init() {
  DrawFirstRubble();
  // Set before SetRubble, which otherwise stops short of the models. UpdateCoin is still called
  // below because SetRubble returns at once on a motherbase tile.
  isInited = true;
  SetRubble(state.rubble, 1, false, true);  // the level does not drop: nothing is paid
  UpdateCoin();
  UpdateColorPickup();
}

// The new level is clamped before it is compared, so work beyond the end pays nothing: at -60 a
// call with -61 is compared as -60, which is no drop, and the factor stays 0. The comparison has
// to come before the state takes the new level.
void DC_Tile::SetRubble(float value, float coinsMultiplier, bool isInitialSet, bool applyDamping) {
  if (state.isCentral) return;
  if (isInitialSet) firstRubblePending = false;
  // The reward factor is read only when the drop pays.
  const bool pays = !isInitialSet && std::clamp(value, DC_ColonyRules::kMinRubble, DC_ColonyRules::kMaxRubble) < state.rubble;
  const float factor = pays ? MainController::GetAdjustedCoins(1.0f) : 0.0f;
  state.SetRubble(value, coinsMultiplier, isInitialSet, applyDamping, factor);
  if (!isInited) return;
  ApplyRubbleModels();
}

void DC_Tile::RefreshModels() {
  if (!isInited) return;
  if (!state.isCentral) ApplyRubbleModels();
  else UpdateCoin();
  UpdateColorPickup();
}

// Sorts the level into bands: above 0 a pile, from 0 to just above -10 bare ground, from -10 to
// just above -60 a floor under construction, and at -60 a finished floor. At -30, for example, the
// pile is gone, the progress bar is on and the pad has the construction colour.
void DC_Tile::ApplyRubbleModels() {
  const float r = state.rubble;
  if (r > DC_ColonyRules::kConstructionStart && tileModel) DestroyFloor();
  if (r <= 0 && rubbleModel) {
    Destroy(rubbleModel);
    initedRubbleModelTier = -1;
  }
  if (r <= DC_ColonyRules::kConstructionStart) {
    if (!tileModel) BuildFloor();
    const bool building = r > DC_ColonyRules::kMinRubble;
    if (GameObject* c = tileModelConstruction.Get()) c->SetActive(building);
    SetActive(tileModelProgress.Get(), building);
    SetActive(tileModelColorGlow.Get(), false);
    if (building) {
      if (Renderer* bar = tileModelProgress.Get())
        if (auto m = bar->material()) m->SetMainTextureOffset(Vector2(0, DC_ColonyRules::ProgressOffsetY(r)));
      SetColor(tileModelColor.Get(), look->constructionColor);
    } else {
      SetColor(tileModelColor.Get(), Colors::white);
    }
  }
  if (r > 0) {
    const int tier = DC_ColonyRules::PileTier(r);
    // A pile is kept while its tier stays the same, so its randomly picked template and turn do
    // not jump with each small change.
    if (rubbleModel && initedRubbleModelTier != tier) Destroy(rubbleModel);
    if (!rubbleModel) BuildPile(tier);
    initedRubbleModelTier = tier;
  }
  UpdateCoin();
}

void DC_Tile::BuildPile(int tier) {
  const int list = DC_ColonyRules::PileList(tier);
  const auto& templates = list == 0   ? look->rubbleModelSmallTemplate
                          : list == 1 ? look->rubbleModelMediumTemplate
                                      : look->rubbleModelLargeTemplate;
  if (templates.empty()) return;
  GameObject* chosen = templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))].Get();
  if (!chosen) return;
  GameObject* pile = SharedFunctions::AttachTemplate(*rootNode, *chosen);
  // Range leaves out its upper bound, so this is 1 to 9 quarter turns. They come down to four
  // directions, 90 degrees being the likeliest because 1, 5 and 9 turns all end there.
  pile->transform().SetLocalEulerAngles(Vector3(0, 0, static_cast<float>(Random::Range(1, 10)) * 90.0f));
  rubbleModel = pile;
}

void DC_Tile::BuildFloor() {
  GameObject* floor = look->tileModelTemplate.Get();
  if (!floor) return;
  GameObject* model = SharedFunctions::AttachTemplate(*rootNode, *floor);
  model->transform().SetLocalRotation(IdentityQuat());
  tileModel = model;
  tileModelColor = RendererAt(*model, kColorPad);
  tileModelColorGlow = RendererAt(*model, kColorPadGlow);
  tileModelProgress = RendererAt(*model, kProgressBar);
  Transform* construction = model->transform().Find(kConstruction);
  tileModelConstruction = construction ? &construction->gameObject() : nullptr;
}

// The part references go with the model: FlashPad and Update take an empty tileModelColor to mean
// there is no floor to colour.
void DC_Tile::DestroyFloor() {
  Destroy(tileModel);
  tileModelColor = nullptr;
  tileModelColorGlow = nullptr;
  tileModelProgress = nullptr;
  tileModelConstruction = nullptr;
}

void DC_Tile::Destroy(Ref<GameObject>& model) {
  if (GameObject* m = model.Get()) m->world().Destroy(m);
  model = nullptr;
}

void DC_Tile::SetCoins(float value) {
  state.coins = value;
  if (isInited) UpdateCoin();
}

// lastCoinValue is the count on the board, so digits are set only when it changes. Shown counts
// are above 0, so -1 matches none and forces the digits onto a new model.
void DC_Tile::UpdateCoin() {
  const int n = DC_ColonyRules::CoinCount(state.coins);
  if (n <= 0) {
    Destroy(coinModel);
    lastCoinValue = -1;
    return;
  }
  if (!coinModel) {
    GameObject* t = look->coinModelTemplate.Get();
    if (!t) return;
    GameObject* model = SharedFunctions::AttachTemplate(*rootNode, *t);
    model->transform().SetLocalEulerAngles(Vector3(90, 0, 0));
    coinModel = model;
    coinModelTwoDigits = {RendererAt(*model, kCoinDigit1), RendererAt(*model, kCoinDigit2)};
    coinModelOneDigit = RendererAt(*model, kCoinSingleDigit);
    lastCoinValue = -1;
  }
  if (n == lastCoinValue) return;
  const DC_ColonyRules::CoinBoard board = DC_ColonyRules::CoinBoardOf(n);
  for (const Ref<Renderer>& r : coinModelTwoDigits) SetActive(r.Get(), board.twoDigits);
  SetActive(coinModelOneDigit.Get(), !board.twoDigits);
  if (board.twoDigits) SharedFunctions::SplitDigit(board.shown, coinModelTwoDigits, true, true);
  else SharedFunctions::SplitDigit(board.shown, std::array<Ref<Renderer>, 1>{coinModelOneDigit}, true, true);
  lastCoinValue = n;
}

void DC_Tile::SetColorPickupID(int id) {
  state.colorPickupID = id;
  if (isInited) UpdateColorPickup();
}

void DC_Tile::UpdateColorPickup() {
  // Id 0 means no vial, so the palette's first colour is not used for one. A pending colour is
  // dropped too, or OnShown could give it to the next vial.
  if (state.colorPickupID <= 0) {
    Destroy(colorPickupModel);
    vialColorToApply.reset();
    return;
  }
  if (colorPickupModel) return;  // its colour is set only when it is built
  GameObject* t = look->colorPickupTemplate.Get();
  if (!t) return;
  GameObject* vial = SharedFunctions::AttachTemplate(*rootNode, *t);
  vial->transform().SetLocalEulerAngles(Vector3(90, 0, 0));
  vial->transform().SetLocalPosition(Vec3::zero);
  colorPickupModel = vial;
  const auto& palette = look->colorVariations;
  if (state.colorPickupID < static_cast<int>(palette.size())) {
    const Color c = palette[static_cast<size_t>(state.colorPickupID)];
    if (Renderer* r = RendererAt(*vial, kVialColor)) SetColor(r, c);
    else vialColorToApply = c;  // made when the tile shows
  }
}

void DC_Tile::OnShown() {
  GameObject* vial = colorPickupModel.Get();
  if (!vialColorToApply || !vial) return;
  if (Renderer* r = RendererAt(*vial, kVialColor)) {
    SetColor(r, *vialColorToApply);
    vialColorToApply.reset();
  }
}

Vector3 DC_Tile::GetPosition() const { return rootNode->position(); }

bool DC_Tile::OnHealDroid() { return FlashPad(Flash::Heal); }
bool DC_Tile::OnWalkDroid() { return FlashPad(Flash::Walk); }
bool DC_Tile::OnDamageVirus() { return FlashPad(Flash::Damage); }

// The result tells whether this ground takes flashes, not whether something lit up. DC_Virus is
// hurt by the ground on true, so a missing pad must not turn it into false.
bool DC_Tile::FlashPad(Flash kind) {
  if (!state.IsFinishedOrCentral()) return false;
  if (state.isCentral) {
    if (DC_Motherbase* base = look->motherbase.Get()) {
      if (kind == Flash::Heal) base->OnHealDroid();
      else if (kind == Flash::Walk) base->OnWalkDroid();
      else base->OnDamageVirus();
    }
    // A motherbase tile builds no floor of its own, so its first Update finds no pad and returns
    // false.
    return true;
  }
  Renderer* pad = tileModelColor.Get();
  if (!pad) return true;  // finished floor not shown yet: nothing to flash
  const Color c = kind == Flash::Heal ? look->healDroidColor : kind == Flash::Walk ? look->walkDroidColor : look->damageVirusColor;
  SetColor(pad, c);
  if (Renderer* glow = tileModelColorGlow.Get()) {
    SetColor(glow, c);
    glow->gameObject().SetActive(true);
    SharedFunctions::SetAlpha(*glow, 1);
  }
  return true;
}

bool DC_Tile::Update() {
  Renderer* pad = tileModelColor.Get();
  if (!pad || !state.IsFinishedOrCentral()) return false;
  const float dt = Time::deltaTime();
  // Each step covers the share 2 * dt of what is left: with dt 0.02 a channel at 0.5 moves to
  // 0.52. The approach keeps slowing down, hence the threshold below.
  const Color c = LerpColor(ColorOf(pad), Colors::white, 2 * dt);
  SetColor(pad, c);
  Renderer* glow = tileModelColorGlow.Get();
  if (glow) {
    if (auto m = glow->material()) m->SetMainTextureOffset(m->mainTextureOffset() + Vector2(dt, 0));
    SharedFunctions::SetAlpha(*glow, Lerp(ColorOf(glow).a, 0.0f, 2 * dt));
  }
  // The product weighs all three channels: at 0.98 each it is 0.941 and the fade goes on, at 0.99
  // each it is 0.970 and the pad snaps to white.
  if (c.r * c.g * c.b >= 0.95f) {
    SetColor(pad, Colors::white);
    if (glow) {
      SetColor(glow, Colors::white);
      glow->gameObject().SetActive(false);
    }
    return false;
  }
  return true;
}

// Only the values that differ from what the store holds are written: a save of the full map
// then costs a few hundred writes instead of 120,000 lookups in the store.
void DC_Tile::SaveData() {
  // The pending level is drawn before the comparison, so the stored number is the one in play and
  // later launches read it.
  DrawFirstRubble();
  if (!(state.rubble == storedRubble)) {
    PlayerPrefs::SetFloat(PositionKey(kRubblePrefix, state.positionX, state.positionZ).view(), state.rubble);
    storedRubble = state.rubble;
  }
  if (!(state.coins == storedCoins)) {
    PlayerPrefs::SetFloat(PositionKey(kCoinsPrefix, state.positionX, state.positionZ).view(), state.coins);
    storedCoins = state.coins;
  }
  // An absent key left INT_MIN here, which differs from id 0, so the first save writes the 0 too.
  if (state.colorPickupID != storedVial) {
    PlayerPrefs::SetInt(PositionKey(kColorPickupPrefix, state.positionX, state.positionZ).view(), state.colorPickupID);
    storedVial = state.colorPickupID;
  }
}

GameObject* DC_Tile::RubbleModel() const { return rubbleModel.Get(); }
GameObject* DC_Tile::CoinModel() const { return coinModel.Get(); }
GameObject* DC_Tile::ColorPickupModel() const { return colorPickupModel.Get(); }
GameObject* DC_Tile::TileModel() const { return tileModel.Get(); }
Renderer* DC_Tile::ColorPadRenderer() const { return tileModelColor.Get(); }

}  // namespace tf

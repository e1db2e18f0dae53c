/*
 * Keeps the final scores and winner flags of a duel and works out from them, update by update,
 * which digits the two score boards show. ShowView stores the scores, flags and colours and places
 * both sides' children; Update then asks the Shown functions, which consult the animator through
 * IsScoreHeldBack, so no event has to announce the winning point. OnIntroComplete uses the same
 * stored flags for the trophy particles. ShowView must therefore come before the first meaningful
 * Update, and a return from the shop reuses what the earlier call stored.
 */
#include "shell/views/TwoPlayerEndGameGUI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/views/OverlayParts.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

namespace {

// Local placement of a side's children: x in portrait and in landscape, then y and z.
struct ChildPlacement {
  const char* name;
  float portraitX;
  float landscapeX;
  float y;
  float z;
  bool isCup;
};

// Landscape x values are a quarter of the portrait ones because the parent is then stretched four
// times in x: -0.1285107 * 4 gives the portrait -0.5140429 again.
constexpr ChildPlacement kTopChildren[] = {
    {"TopDigit1", -0.5140429f, -0.1285107f, 1.324798f, 0.08607224f, false},
    {"TopDigit2", -1.76092f, -0.44023f, 1.324798f, 0.08607224f, false},
    {"WhiteCupYellow", 1.0f, 0.25f, 1.324798f, 0.1f, true},
};
constexpr ChildPlacement kBottomChildren[] = {
    {"BottomDigit1", -0.4841101f, -0.1210275f, 1.318242f, 0.07670124f, false},
    {"BottomDigit2", -1.730987f, -0.4327467f, 1.318242f, 0.07670124f, false},
    {"WhiteCupRed", 1.0f, 0.25f, 1.324798f, 0.1f, true},
};

constexpr float kDigitScale = 3.673177f;
// A quarter of kDigitScale, which cancels the parent's landscape stretch: 0.9182943 * 4 =
// 3.673177. Change the two together or the digits look squashed.
constexpr float kDigitScaleLandscapeX = 0.9182943f;

template <size_t N>
void PlaceChildren(Renderer* background, const ChildPlacement (&children)[N], bool landscape) {
  // A missing background skips the whole side, since the children are looked up below it; a
  // missing child skips just that child.
  if (!background) return;
  Transform& side = background->gameObject().transform();
  side.SetLocalScale(landscape ? Vector3(4, 1, 1) : Vector3(1, 1, 1));
  for (const ChildPlacement& c : children) {
    Transform* child = side.Find(c.name);
    if (!child) continue;
    child->SetLocalPosition(Vector3(landscape ? c.landscapeX : c.portraitX, c.y, c.z));
    if (c.isCup) child->SetLocalScale(landscape ? Vector3(0.25f, 1, 1) : Vector3(1, 1, 1));
    else child->SetLocalScale(landscape ? Vector3(kDigitScaleLandscapeX, kDigitScale, kDigitScale)
                                        : Vector3(kDigitScale, kDigitScale, kDigitScale));
  }
}

// Takes one point off a winner while the score is held: 3 shows as 2, and 0 stays 0. A loser's
// score passes through unchanged.
int HeldBack(int score, bool winner, bool held) { return winner && held ? std::max(0, score - 1) : score; }

}  // namespace

void TwoPlayerEndGameGUI::EndGame::Fields(FieldTable<EndGame>& t) {
  t.Add("digits", &EndGame::digits);
  t.Add("trophyParticles", &EndGame::trophyParticles);
  t.Add("background", &EndGame::background);
  t.Add("cup", &EndGame::cup);
}

void TwoPlayerEndGameGUI::Fields(FieldTable<TwoPlayerEndGameGUI>& t) {
  t.Base<EndGameGUI>();
  t.Add("top", &TwoPlayerEndGameGUI::top);
  t.Add("bottom", &TwoPlayerEndGameGUI::bottom);
  t.Add("button", &TwoPlayerEndGameGUI::button);
  t.Add("buttonIcon", &TwoPlayerEndGameGUI::buttonIcon);
  t.Add("introSound", &TwoPlayerEndGameGUI::introSound);
}

TF_REGISTER_COMPONENT(TwoPlayerEndGameGUI);

void TwoPlayerEndGameGUI::ShowView(GameBaseView& game, std::optional<int> shopItems,
                                   std::shared_ptr<Material> topCupMaterial,
                                   std::shared_ptr<Material> bottomCupMaterial, bool bottomSideWon, bool topSideWon,
                                   const Color& topBackgroundColor, const Color& bottomBackgroundColor,
                                   int topScoreValue, int bottomScoreValue, const Color& buttonColor,
                                   const Color& buttonIconColor) {
  ShowCommon(game, shopItems, nullptr);
  // On a return from the shop the members, colours and placement of the earlier call stay, and the
  // intro sound is not repeated.
  if (!comingBackFromShop) {
    overlay::PlayIfPresent(introSound.Get());
    topWinner = topSideWon;
    bottomWinner = bottomSideWon;
    topScore = topScoreValue;
    bottomScore = bottomScoreValue;
    overlay::SetMaterialColor(top.background.Get(), topBackgroundColor);
    overlay::SetMaterialColor(bottom.background.Get(), bottomBackgroundColor);
    for (const Ref<Renderer>& r : button) overlay::SetMaterialColor(r.Get(), buttonColor);
    for (const Ref<Renderer>& r : buttonIcon) overlay::SetMaterialColor(r.Get(), buttonIconColor);
    // A null material leaves the cup with the one it already has.
    if (Renderer* cup = top.cup.Get(); cup && topCupMaterial) cup->SetSharedMaterial(topCupMaterial);
    if (Renderer* cup = bottom.cup.Get(); cup && bottomCupMaterial) cup->SetSharedMaterial(bottomCupMaterial);
    // The orientation is read here, at the fresh show, and decides the placement of both sides.
    ApplyLayout(overlay::IsLandscape());
  }
  // Runs on both paths, for a fresh show and for a return from the shop.
  SavePurse();
}

void TwoPlayerEndGameGUI::ApplyLayout(bool landscape) {
  PlaceChildren(top.background.Get(), kTopChildren, landscape);
  PlaceChildren(bottom.background.Get(), kBottomChildren, landscape);
}

bool TwoPlayerEndGameGUI::IsScoreHeldBack() const {
  if (comingBackFromShop) return false;
  const Animator* animator = endGameAnimator.Get();
  // Without an animator there is no moment for the point to land, so the final scores show at
  // once.
  if (!animator) return false;
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  // The state names differ only in case between "Intro" and "intro", so both must be tested. In
  // idle, a normalized time of 0.10 still holds the point back, while 0.17 releases it.
  return info.IsName(kIntroOpenState) || info.IsName(kIntroState) || info.IsName(kIntroCompleteState) ||
         (info.IsName(kIdleState) && info.normalizedTime < kScoreLandsAt);
}

int TwoPlayerEndGameGUI::ShownTopScore() const { return HeldBack(topScore, topWinner, IsScoreHeldBack()); }

int TwoPlayerEndGameGUI::ShownBottomScore() const {
  return HeldBack(bottomScore, bottomWinner, IsScoreHeldBack());
}

void TwoPlayerEndGameGUI::Update() {
  SharedFunctions::SplitDigit(ShownTopScore(), top.digits, false, true);
  SharedFunctions::SplitDigit(ShownBottomScore(), bottom.digits, false, true);
  EndGameGUI::Update();
}

void TwoPlayerEndGameGUI::OnIntroComplete() {
  if (comingBackFromShop) return;
  // The sides are tested apart, so a round with both flags set plays both sets of particles.
  if (bottomWinner) overlay::PlayAll(bottom.trophyParticles);
  if (topWinner) overlay::PlayAll(top.trophyParticles);
}

}  // namespace tf

/*
 * Answers the siege's questions from the numbers passed in and keeps no state between calls. Empty
 * castles and lists give 0 or -1 instead of failing, so callers must test an index before using
 * it. DecideGrabs plays a frame's grabs through on its own copy of the slots and returns actions
 * that have to be carried out in order.
 */
#include "games/balloonsiege/BS_SiegeRules.h"

#include "engine/core/Math.h"

#include <algorithm>

namespace tf::siege {

float CastleHealth(int standing, int towers) {
  return towers > 0 ? static_cast<float>(standing) / static_cast<float>(towers) : 0.0f;
}

int HighestStanding(const std::vector<bool>& standing) {
  // Searching from the back makes the last standing entry win: standing, standing, fallen gives
  // index 1.
  for (int i = static_cast<int>(standing.size()) - 1; i >= 0; --i)
    if (standing[static_cast<size_t>(i)]) return i;
  return -1;
}

// At 2 against 1 a wave still comes; at 1 against 1 it does not.
bool IsWaveEnabled(int redStanding, int blueStanding) { return redStanding > 1 || blueStanding > 1; }

// The exact comparison holds because a whole castle is n / n, which is exactly 1; one fallen tower
// of five already gives 1.8.
float ResourceLocalChance(float redHealth, float blueHealth) { return redHealth + blueHealth == 2.0f ? 0.0f : 1.0f; }

int BalloonColorIndex(float u, int count) {
  if (count <= 0) return -1;
  // Rounding gives the end colours half a share: with 3 colours, u up to 0.25 gives 0, from 0.75
  // gives 2, and the middle gets the rest.
  return std::clamp(RoundToInt(u * static_cast<float>(count - 1)), 0, count - 1);
}

int PickIndex(float u, int length) {
  if (length <= 0) return -1;
  // The clamp is for u = 1: with 3 entries it would give index 3, which becomes 2.
  return std::clamp(static_cast<int>(u * static_cast<float>(length)), 0, length - 1);
}

TutorialPiece TutorialPieceToCreate(float frame) {
  if (frame >= 145 && frame < 155) return TutorialPiece::Balloon;
  if (frame >= 270 && frame < 280) return TutorialPiece::Shovel;
  if (frame >= 382 && frame < 392) return TutorialPiece::BigBalloon;
  return TutorialPiece::None;
}

TutorialPiece TutorialDummyAt(float frame) {
  if (frame < 270) return TutorialPiece::Balloon;
  if (frame > 270 && frame < 380) return TutorialPiece::Shovel;
  if (frame > 382) return TutorialPiece::BigBalloon;
  return TutorialPiece::None;
}

std::optional<int> TutorialHoldState(float frame) {
  // No value means leave the balloon's hold state as it is, which differs from forcing speed 0.
  if (frame < 412) return std::nullopt;
  if (frame < 460) return 0;
  if (frame < 500) return 1;
  if (frame < 525) return 0;
  return 1;
}

float FuseSpeed(bool heldByFinger, int tutorialHoldState) {
  float speed = heldByFinger ? 0.0f : 1.0f;
  if (tutorialHoldState != -1) speed = static_cast<float>(tutorialHoldState);
  return speed;
}

float FuseGlow(float glow, float speed, float deltaTime) { return Lerp(glow, 1 - speed, deltaTime * 5); }

std::vector<GrabAction> DecideGrabs(std::array<GrabSlot, kFingerSlots> slots, int quitFinger) {
  std::vector<GrabAction> out;
  for (int f = 0; f < kFingerSlots; ++f) {
    GrabSlot& finger = slots[static_cast<size_t>(f)];
    if (finger.hitPiece < 0 || finger.heldPiece >= 0 || finger.fingerID == quitFinger) continue;
    const int piece = finger.hitPiece;
    if (finger.hitKind == PieceKind::LargeBalloon || finger.hitKind == PieceKind::Resource) {
      bool held = false;
      for (int s = 0; s < kFingerSlots; ++s) {
        GrabSlot& holder = slots[static_cast<size_t>(s)];
        if (holder.heldPiece != piece) continue;
        out.push_back({GrabAction::Kind::DropDead, s, piece});
        // A released slot is free: no piece, no finger, no hit until its finger's next ray.
        holder = GrabSlot{};
        held = true;
      }
      if (held) continue;
      out.push_back({GrabAction::Kind::Take, f, piece});
      // Noted in the local copy so that later slots see it. If slots 0 and 1 both hit big balloon
      // 2, slot 0 takes it and then drops it dead when slot 1 is handled.
      finger.heldPiece = piece;
    } else if (finger.hitKind == PieceKind::Balloon) {
      for (int s = 0; s < kFingerSlots; ++s) {
        if (slots[static_cast<size_t>(s)].heldPiece != piece) continue;
        out.push_back({GrabAction::Kind::DropAndDestroy, s, piece});
        return out;
      }
      out.push_back({GrabAction::Kind::Take, f, piece});
      finger.heldPiece = piece;
    }
  }
  return out;
}

}  // namespace tf::siege

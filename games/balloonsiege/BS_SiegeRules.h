// The balloon siege's rules that need no scene: castle health, which tower a wave takes, when
// waves and shovels may come, the balloon's colour draw, the scripted tutorial's frame windows,
// the big balloon's fuse speed and glow, and what the players' free fingers take this frame.
// BalloonsiegeView, BalloonsiegeTutorialView and the pieces call these with what they read from
// the scene; tests and benchmarks call them alone. No engine calls beyond plain math.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace tf::siege {

// --- castles

// Standing towers / towers (0 for a castle without towers).
float CastleHealth(int standing, int towers);
// The standing tower with the highest index, -1 when none stands: the one a wave knocks down.
int HighestStanding(const std::vector<bool>& standing);
// Waves come while either castle has more than one standing tower.
bool IsWaveEnabled(int redStanding, int blueStanding);
// The spawner's local chance of shovels: none while both castles are whole, else 1.
float ResourceLocalChance(float redHealth, float blueHealth);

// --- draws

// The balloon colour for a uniform draw u in [0, 1]: round(u x (count - 1)), halves to even;
// -1 for an empty table.
int BalloonColorIndex(float u, int count);
// A uniform pick of one of `length` entries: u x length taken towards zero, kept below the
// length; -1 for an empty list.
int PickIndex(float u, int length);

// --- the scripted tutorial (frames: the tutorial clip's time x 30)

enum class TutorialPiece { None, Balloon, Shovel, BigBalloon };
// Which piece the tutorial makes at this frame when it has none: a balloon in [145, 155), a
// shovel in [270, 280), a big balloon in [382, 392).
TutorialPiece TutorialPieceToCreate(float frame);
// The dummy node the tutorial's piece rides on: the balloon's before 270, the shovel's in
// (270, 380), the big balloon's after 382; none in the frames between.
TutorialPiece TutorialDummyAt(float frame);
// The clip speed the tutorial forces on its big balloon: 0 (held) in [412, 460) and
// [500, 525), 1 (running) in [460, 500) and from 525 on; nothing before 412.
std::optional<int> TutorialHoldState(float frame);

// --- the big balloon

// The fuse clip's speed: 1, 0 while a finger holds the balloon, and the tutorial's hold state
// over both when it is not -1.
float FuseSpeed(bool heldByFinger, int tutorialHoldState);
// The glow a moves towards 1 - speed by lerp with deltaTime x 5.
float FuseGlow(float glow, float speed, float deltaTime);

// --- grabs

enum class PieceKind { None, Balloon, LargeBalloon, Resource };

// One finger slot as the grab rules see it. Pieces are any ids >= 0, the same id for the same
// piece across slots; -1 is none.
struct GrabSlot {
  PieceKind hitKind = PieceKind::None;  // kind of the piece whose collider the ray hit
  int hitPiece = -1;
  int heldPiece = -1;
  int fingerID = -1;
};

struct GrabAction {
  enum class Kind {
    Take,            // `slot` starts carrying `piece`
    DropDead,        // `slot` lets go with a cap of 0
    DropAndDestroy,  // `slot` lets go uncapped and `piece` is destroyed without its effect
  };
  Kind kind = Kind::Take;
  int slot = -1;
  int piece = -1;
  bool operator==(const GrabAction&) const = default;
};

inline constexpr int kFingerSlots = 5;

// One frame's grab pass over the slots in order; `quitFinger` is what the hold-to-quit button
// answered (a slot whose finger id equals it takes nothing). A big balloon or shovel that
// another slot holds is dropped dead by every holder and not taken this frame; a balloon that
// another slot holds is dropped uncapped by its first holder and destroyed, which ends the pass.
std::vector<GrabAction> DecideGrabs(std::array<GrabSlot, kFingerSlots> slots, int quitFinger);

}  // namespace tf::siege

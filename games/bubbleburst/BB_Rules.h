// The arithmetic of Bubbleburst, free of scene objects so that the view, the pieces, the tests
// and the benchmark share one copy: the level target, the bomb cap and push, the blobs' push
// choice and flee direction, the colour lists of the shop, its badge and what a shop tap does.
// BubbleburstView, BB_Blob and BB_Bomb call these; nothing here touches the store or the scene.
// Rules beyond the plain game:
// - Rounding is to the nearest integer with halves to the even neighbour.
// - The badge is never below 0: a purse below one gold coin (it is not clamped) shows no badge.
// - A flee push from a finger exactly on the blob has no push away from it: only the pull
//   towards the field's far point is left (a zero vector is never normalised into NaN).
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace tf::BB_Rules {

// Where every fleeing blob is pulled a little: the middle of the field.
inline constexpr Vector3 kFleePoint{400, 0.14f, 0};
// A finger nearer than this makes a blob flee.
inline constexpr float kFleeDistance = 1;
// The blob cap of a level; the bomb cap grows with the time in play up to kMaxBombs.
inline constexpr int kMaxBlobs = 6;
inline constexpr int kMaxBombs = 3;
// A colour costs one gold coin.
inline constexpr int kColorPriceCoins = 100;
inline constexpr int kMaxBadge = 9;

// Pops needed in a level: round((level - 1) x 4.8 + 25).
float RequiredLevelScore(int level);
// 0 while the tutorial runs, else max(1, min(3, floor(time / 10))).
int BombCap(float time, bool tutorialEnabled);
// A bomb's push strength after `time` seconds of play: initial until 60 s, rising linearly to
// final at 180 s, then final.
float BombPush(float time, float initialForce, float finalForce);
// The share of the level done, for the end screen: popped / required, at most 1.
float Completion(int popped, float required);

enum class Push { None, Wander, Flee };
// Which push a blob makes this frame: none until its timer runs out, then a flee push while the
// nearest known finger is nearer than kFleeDistance, else a wander push.
Push BlobPush(float nextImpulseTime, float closestFingerDistance);
// normalize(normalize(blob - finger) + normalize(kFleePoint - blob) / 2).
Vector3 FleeDirection(const Vector3& blob, const Vector3& finger);

// Colour ids of a table of `tableLength` colours: 0 (always there), then every unlocked id
// from 1 up; and every locked id from 1 up.
std::vector<int> AvailableColors(int tableLength, const std::function<bool(int)>& isUnlocked);
std::vector<int> NotAvailableColors(int tableLength, const std::function<bool(int)>& isUnlocked);

// The shop badge: min(9, locked colours, gold coins owned), never below 0.
int NumberOfNotifications(int lockedColors, int goldOwned);

// What a tap on a colour's shop button does.
enum class ShopTap {
  Nothing,  // the colour is already the player's
  ShowTag,  // first tap on a locked colour: its price tag shows
  Refuse,   // second tap without a gold coin
  Buy,      // second tap with at least one gold coin
};
ShopTap DecideShopTap(bool unlocked, bool tagShown, int goldOwned);

}  // namespace tf::BB_Rules

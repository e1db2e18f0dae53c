// The numbers of a Sumduel round as plain functions: the round clock and its overtime, the
// difficulty steps, which answer board is right for which player, the tug line's target, the
// clock hand and the flash and colour fades. SumduelView calls them every frame; they take
// everything as arguments (no engine state) so the rules are tested alone.
#pragma once

#include "engine/core/Math.h"

namespace tf::SD_DuelRules {

// Round clock: 15 s plus one second per round already won by either player, capped at 30.
inline constexpr float kBasePlayTime = 15.0f;
inline constexpr float kMaxPlayTime = 30.0f;
// While the scores are level the clock never shows less than this (overtime).
inline constexpr float kOvertimeFloor = 1.0f;
// The last-seconds sound plays once the time left is at most this.
inline constexpr float kEndCountdownSeconds = 3.0f;

inline constexpr float kRightAnswerDifficultyStep = 0.02f;
inline constexpr float kWrongAnswerDifficultyStep = 0.04f;

// Tug line: half the table's length in world units along z, and how fast it follows (per s).
inline constexpr float kTugHalfWidth = 4.8f;
inline constexpr float kTugLeadFactor = 0.75f;
inline constexpr float kTugSpeed = 4.0f;

// Flashes: the right-answer sweep runs its texture towards u = -2, the wrong-answer effect
// towards -1; both follow at 4 per second and end once past 90 % of the way.
inline constexpr float kScreenFlashTarget = -2.0f;
inline constexpr float kWrongAnswerTarget = -1.0f;
inline constexpr float kFlashSpeed = 4.0f;
inline constexpr float kFlashEndFraction = 0.9f;

inline constexpr float kButtonFadeSpeed = 3.0f;
inline constexpr float kOrnamentScrollSpeed = 0.2f;

// The number of background colours on the colour strip.
inline constexpr int kBackgroundColorCount = 10;

// The round's phase as the presentation sees it.
enum class Phase { Intro, InGame, Winner, Other };

float GetMaxPlayTime(int topVictories, int bottomVictories);
// maxPlayTime - time, but at least kOvertimeFloor while the scores are level.
float GetTimeLeft(float maxPlayTime, float time, bool scoresLevel);

float DifficultyAfterRightAnswer(float difficulty);
float DifficultyAfterWrongAnswer(float difficulty);

// Whether a hit on a player's left or right collider (screen sides) is the right answer. The
// top player faces the other way, so their screen-left board is their right-hand board.
bool IsRightAnswer(bool isTopPlayer, bool hitLeftCollider, bool leftIsCorrect);

// Where the tug line heads: 0 in the intro; towards the leader in play, L * sign(t - b) *
// (1 - 0.75^|t - b|); to the winner's edge (or the middle when level) in any other phase.
float TugTarget(Phase phase, int topScore, int bottomScore);
// One frame of the tug line following its target.
float TugStep(float z, float target, float deltaTime);

// Local z of the clock hand: 0 at the start of play running to -1 when the clock is out (held
// at -1 in overtime), -1 in Winner, 0 otherwise.
float ClockHandZ(Phase phase, float maxPlayTime, float time);

// One frame of a running flash: the texture's u offset moves towards `target`; returns the new
// offset, and clears `running` (with the offset back at 0) once it is past 90 % of the way.
float FlashStep(float u, float target, float deltaTime, bool& running);

// One frame of a button surface fading back to white.
Color ButtonFadeStep(const Color& color, float deltaTime);

// The texture offset that shows background colour k of the strip.
Vector2 BackgroundColorOffset(int k);

}  // namespace tf::SD_DuelRules

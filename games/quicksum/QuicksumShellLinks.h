// Quicksum's calls into the shared overlays (score bar, one-player end screen) and its in-game
// coin sub-view, kept in one place so the race code reads the same whichever of those shell
// parts a build carries. QuicksumView is the only caller. A missing overlay is skipped.
#pragma once

#include "engine/scene/FieldTable.h"

namespace tf {

class QuicksumView;

namespace QuicksumShellLinks {

void AddInGameField(FieldTable<QuicksumView>& t);
void InitInGame(QuicksumView& view);
void ShowInGame(QuicksumView& view);
void UpdateInGame(QuicksumView& view);
void HideInGame(QuicksumView& view);
// The in-game sub-view's running coin count, or -1 without one.
int InGameCoins(QuicksumView& view);

void ShowScoreBar(QuicksumView& view, float target);
void UpdateScoreBar(QuicksumView& view, float score);
void HideScoreBar(QuicksumView& view);

void ShowEndScreen(QuicksumView& view, int shopBadge, int levelBefore, int levelAfter, float completion, int goldBonus);
void HideEndScreen(QuicksumView& view);
// Whether the one-player end screen is part of this build (tests skip what needs it).
bool HasEndScreen();

}  // namespace QuicksumShellLinks
}  // namespace tf

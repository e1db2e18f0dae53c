// Quicksum's calls into the shared overlays (score bar, one-player end screen) and its in-game
// coin sub-view, kept apart from the race code. QuicksumView is the only caller. An overlay or
// sub-view the scene leaves out is skipped.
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

}  // namespace QuicksumShellLinks
}  // namespace tf

// What the main menu reads from a few games beyond GameBaseView's level and badge count. A
// game whose view has something to show on the menu implements the interface here beside
// GameBaseView (class HatchlingView : public GameBaseView, public EggMenuReads); the menu
// finds it with dynamic_cast on that game's view, so the game plugs its reads in from its own
// folder and no list in the shell changes. Until a game is built its view (PendingGameView)
// implements none, and the menu keeps that display hidden.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace tf {

class AudioSource;

// The egg (Hatchling): its warm age, its warmth left, the day of age and how far into it, and
// the dragon's gold pile.
class EggMenuReads {
 public:
  virtual ~EggMenuReads() = default;
  virtual float GetAge() = 0;
  virtual float GetHeatDuration() = 0;
  virtual int GetCurrentDay() = 0;
  virtual float GetDayProgress() = 0;
  virtual bool IsHatched() = 0;
  virtual int GetCoinsAccumulated() = 0;
};

// The droid colony (Droidcolony): the coins its droids collected and the energy left.
class ColonyMenuReads {
 public:
  virtual ~ColonyMenuReads() = default;
  virtual int GetCollectibleCoins() = 0;
  virtual float GetAvailableEnergy() = 0;  // its field availableEnergy
};

// Cauldronpair: its best stars, and the sound a daily tile makes when it reveals a game.
class CauldronpairMenuReads {
 public:
  virtual ~CauldronpairMenuReads() = default;
  virtual int GetMaxStarsEarned() = 0;
  virtual AudioSource* GetLevelCompleteSoundSource() = 0;  // its field levelCompleteSoundSource
};

// Bubbleburst: its blob colours, and which of them the player has unlocked.
class BlobColorMenuReads {
 public:
  virtual ~BlobColorMenuReads() = default;
  virtual std::vector<Color> GetAvailableColors() = 0;
  virtual bool IsColorUnlocked(int index) = 0;
};

// Paperraid: the toy shop's badge count.
class ToyShopMenuReads {
 public:
  virtual ~ToyShopMenuReads() = default;
  virtual int GetToyShopNotifications() = 0;  // PaperraidToyShopView::GetNumberOfNotifications
};

}  // namespace tf

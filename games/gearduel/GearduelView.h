// Gearduel, the two-player robot duel: each player drives a robot in their half of the split
// portrait screen with an on-screen joystick and fires rockets with a fire button; a round ends
// when a robot's health reaches 0. Unlike the other views it lives in the duel's own scene
// "Gearduel", which MainController loads when the duel is entered and unloads when it is left;
// the scene's driver (GD_Controller) initialises, shows and updates it.
// The bottom player is red, the top player (who sits opposite and sees the arena turned round)
// blue.
// Rules beyond the plain game:
// - Round wins count from 0 each time the view is shown; a replay keeps them. Robots falling in
//   one frame give both players a round.
// - The winners are decided once, on entering Winner; the cups and the end screen both show
//   them. A rocket still in flight may hit a robot after that (a stopped robot still takes
//   hits), but it changes neither the round's winners nor the round wins.
// - The robots stand still (their components off) from the showing until InGame's entry, so a
//   fire key pressed during the transition fires nothing.
// - Intro (the end screen's replay) moves on to InGame in the next state pass; InGame's entry
//   resets the round (robots back at their starts, full health, four rockets).
// - EndGame switches every object under the arena on again: knocked-out crates come back.
// - Init throws, naming the fields, when scene data the duel needs is missing; the driver then
//   marks the view failed and hands the players back to the menu.
// - Stored: only the framework's level and win streak, saved when the scene goes away.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/gearduel/GD_DuelRules.h"
#include "shell/views/GameBaseView.h"

#include <cstdint>
#include <memory>

namespace tf {

class AudioSource;
class GD_Player;
class Material;

class GearduelView : public GameBaseView {
  TF_COMPONENT(GearduelView)

 public:
  static inline const Color kTopPlayerColor{77 / 255.0f, 117 / 255.0f, 173 / 255.0f, 1};
  static inline const Color kBottomPlayerColor{247 / 255.0f, 72 / 255.0f, 52 / 255.0f, 1};
  static inline const Color kButtonColor{52 / 255.0f, 71 / 255.0f, 18 / 255.0f, 1};
  static inline const Color kButtonIconColor{1, 1, 1, 1};
  static constexpr float kMusicFade = 4.0f;  // the music's volume lerp per second

  GearduelView() : GameBaseView("Gearduel", "GD") {}

  // --- scene data
  Ref<GameObject> gui;  // both players' joysticks, fire buttons and displays
  Ref<GameObject> topPlayer;
  Ref<GameObject> bottomPlayer;
  Ref<GameObject> map;            // the arena
  Ref<GameObject> audioListener;  // the listener and the looping music
  Ref<GameObject> idleCamera;

  // --- play
  std::int32_t topPlayerScore = 0;
  std::int32_t bottomPlayerScore = 0;
  // The round's end as decided on entering Winner.
  GD_DuelRules::RoundEnd roundEnd{};

  GD_Player* TopRobot() const;
  GD_Player* BottomRobot() const;
  AudioSource* Music() const;

  static void Fields(FieldTable<GearduelView>& t);

 protected:
  void internalInit() override;
  void internalShowView() override;
  void internalHideView() override;
  void internalUpdate() override;
  void internalEnterState(State newState) override;
  void internalUpdateState() override;

 private:
  std::shared_ptr<Material> EndGameCupMaterial() const;
  void EnableRobots(bool on);
};

}  // namespace tf

// One 30-unit tile of the Quicksum track: its equation on two digit boards with the operator
// sign, its state colour, the start countdown, the right/wrong marks and the coins it paid.
// QuicksumView streams copies of the tile template and sets their type as the runner passes.
// Rules beyond the plain tile:
// - Missing model nodes are logged once at creation and skipped afterwards (the tile still
//   streams and takes its types).
// - SetCoinNumber shows at most 99 (QS_RaceRules::CoinBoardValue), never the last two digits
//   of a larger payment.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "games/shared/SD_MathLogic.h"
#include "toolkit/InstantiateModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class Animation;
class MainController;
class Renderer;

class QS_TrackTile : public InstantiateModel {
  TF_COMPONENT(QS_TrackTile)

 public:
  enum class Type : std::int32_t { Empty = 0, Start = 1, InActive = 2, Active = 3, Correct = 4, Incorrect = 5, Missed = 6 };

  // --- scene data
  Color inActiveColor{0.32f, 0.36f, 0.42f, 1};
  Color activeColor{0.25f, 0.55f, 0.95f, 1};
  Color correctColor{0.3f, 0.8f, 0.35f, 1};
  Color incorrectColor{0.9f, 0.25f, 0.25f, 1};

  // --- found at creation
  Ref<MainController> mainController;
  std::vector<Ref<Renderer>> firstNumberDigits, secondNumberDigits, coinSingleDigit, coinDoubleDigit;
  Ref<GameObject> plusSign, minusSign, divisionSign, multiplicationSign;
  Ref<GameObject> correctSign, incorrectSign, correctSignMask;
  Ref<GameObject> trackColor, start, countdown;

  int firstNumber = 0, secondNumber = 0, result = 0;
  SD_MathLogic::MathAction mathAction = SD_MathLogic::MathAction::Addition;
  Type type = Type::Empty;

  void UpdateEquation(float difficulty);
  void SetTileType(Type newType);
  void SetCoinNumber(int coins);
  std::string GetTutorialString() const;

  static void Fields(FieldTable<QS_TrackTile>& t);

 protected:
  void baseAwake() override;

 private:
  void ShowEquation();
  void PlayModelClip(const char* name);
  Animation* ModelAnimation() const;
};

// The row of distance markers: each shows round(local z / 4), the score reached at its place.
class QS_DistanceMarker : public Component {
  TF_COMPONENT(QS_DistanceMarker)

 public:
  std::vector<Ref<Renderer>> leftDigits, righDigits;

  void Awake() override;
  void Refresh();

  static void Fields(FieldTable<QS_DistanceMarker>& t);
};

// The goal flag; its particles play when the target is reached.
class QS_Flag : public Component {
  TF_COMPONENT(QS_Flag)

 public:
  void ShowParticles();

  static void Fields(FieldTable<QS_Flag>& t);
};

}  // namespace tf

/*
 * Shows the state of one piece of track by switching parts of its model on and off. The nodes are
 * looked up once by path at creation, and every later change goes through SetTileType, which hides
 * everything and then shows what the new type needs, so a type never depends on the one before.
 * UpdateEquation only stores numbers and must run before a type that displays them. SetCoinNumber
 * must run after the change to Correct, because a type change hides the coin boards. The distance
 * markers and the flag are separate components that the view places and triggers.
 */
#include "games/quicksum/QS_TrackTile.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/quicksum/QS_RaceRules.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(QS_TrackTile);
TF_REGISTER_COMPONENT(QS_DistanceMarker);
TF_REGISTER_COMPONENT(QS_Flag);

namespace {

// Collects each path that is not found in one comma-separated string, for example "Plus,
// Countdown", so the caller can log all the gaps of a model in a single line.
GameObject* FindNode(Transform& root, std::string_view path, std::string& missing) {
  Transform* t = root.Find(path);
  if (!t) {
    missing += missing.empty() ? "" : ", ";
    missing += path;
    return nullptr;
  }
  return &t->gameObject();
}

// A node that exists but carries no Renderer gives an empty Ref without being added to the missing
// list.
Ref<Renderer> FindRenderer(Transform& root, std::string_view path, std::string& missing) {
  GameObject* o = FindNode(root, path, missing);
  return o ? Ref<Renderer>(o->GetComponent<Renderer>()) : Ref<Renderer>();
}

void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}

// Switches the whole object of each digit, not just its Renderer, and passes over empty slots.
void ShowBoard(const std::vector<Ref<Renderer>>& board, bool on) {
  for (const auto& r : board)
    if (Renderer* rr = r.Get()) rr->gameObject().SetActive(on);
}

void Tint(const Ref<GameObject>& o, const Color& c) {
  GameObject* g = o.Get();
  if (!g) return;
  if (Renderer* r = g->GetComponent<Renderer>())
    if (auto m = r->material()) m->SetColor(c);
}

}  // namespace

void QS_TrackTile::Fields(FieldTable<QS_TrackTile>& t) {
  t.Base<InstantiateModel>();
  t.Add("inActiveColor", &QS_TrackTile::inActiveColor);
  t.Add("activeColor", &QS_TrackTile::activeColor);
  t.Add("correctColor", &QS_TrackTile::correctColor);
  t.Add("incorrectColor", &QS_TrackTile::incorrectColor);
}

void QS_TrackTile::baseAwake() {
  if (GameObject* c = GameObject::FindWithTag("MainController")) mainController = c->GetComponent<MainController>();
  // The scene keeps the model template switched off so it never draws by itself.
  model->SetActive(true);
  Transform& root = model->transform();
  std::string missing;
  // A digit that is not found still takes its slot as an empty Ref, so the boards keep their
  // length and the other digits keep their positions.
  firstNumberDigits = {FindRenderer(root, "Digit1", missing), FindRenderer(root, "Digit2", missing)};
  secondNumberDigits = {FindRenderer(root, "Digit3", missing), FindRenderer(root, "Digit4", missing)};
  coinSingleDigit = {FindRenderer(root, "CorrectNode/CoinIconSilver/SingleDigit", missing)};
  coinDoubleDigit = {FindRenderer(root, "CorrectNode/CoinIconSilver/DoubleDigit1", missing),
                     FindRenderer(root, "CorrectNode/CoinIconSilver/DoubleDigit2", missing)};
  plusSign = FindNode(root, "Plus", missing);
  minusSign = FindNode(root, "Minus", missing);
  divisionSign = FindNode(root, "Division", missing);
  multiplicationSign = FindNode(root, "Multiplication", missing);
  correctSign = FindNode(root, "CorrectNode", missing);
  incorrectSign = FindNode(root, "IncorrectNode", missing);
  correctSignMask = FindNode(root, "CorrectNode/CorrectMask", missing);
  trackColor = FindNode(root, "TrackTile/TrackColor", missing);
  start = FindNode(root, "TrackTile/StartTile", missing);
  countdown = FindNode(root, "Countdown", missing);
  if (!missing.empty()) LogError("QS_TrackTile: model lacks " + missing);
  // Stops whatever clip the model may have begun by itself. From here on clips are started by
  // SetTileType.
  if (Animation* a = ModelAnimation()) a->Stop();
  SetTileType(Type::Empty);
}

// Looks on the model's root first and then among its children, and gives null while there is no
// model.
Animation* QS_TrackTile::ModelAnimation() const {
  GameObject* m = model.Get();
  if (!m) return nullptr;
  if (Animation* a = m->GetComponent<Animation>()) return a;
  return m->GetComponentInChildren<Animation>(true);
}

// A clip the model lacks is skipped, so the type change that asked for it still goes through.
void QS_TrackTile::PlayModelClip(const char* name) {
  if (Animation* a = ModelAnimation()) {
    if (a->GetState(name)) a->Play(name);
  }
}

// Replaces the sign, both operands and the result together, but leaves the boards as they are. The
// new equation appears with the next change to InActive or Active.
void QS_TrackTile::UpdateEquation(float difficulty) {
  SD_MathLogic::GetRandomEquation(difficulty, 4, 100, mathAction, firstNumber, secondNumber, result);
}

void QS_TrackTile::SetTileType(Type newType) {
  type = newType;
  // correctSignMask is not in this list because it sits below CorrectNode and disappears with it.
  for (const auto* o : {&plusSign, &minusSign, &divisionSign, &multiplicationSign, &correctSign, &incorrectSign, &start,
                        &trackColor, &countdown})
    Show(*o, false);
  // After this only ShowEquation and SetCoinNumber bring digits back, which is why a coin count
  // set before a type change would be lost.
  for (const auto* b : {&firstNumberDigits, &secondNumberDigits, &coinSingleDigit, &coinDoubleDigit}) ShowBoard(*b, false);

  switch (newType) {
    case Type::Empty:
      Show(trackColor, true);
      Tint(trackColor, inActiveColor);
      break;
    case Type::Start:
      Show(start, true);
      Show(countdown, true);
      PlayModelClip("countdown");
      break;
    case Type::InActive:
    // A waiting tile and the one being asked differ only in colour. The equation is drawn again
    // from the stored numbers, so it stays the same when the tile becomes Active.
    case Type::Active:
      Show(trackColor, true);
      Tint(trackColor, newType == Type::Active ? activeColor : inActiveColor);
      ShowEquation();
      break;
    case Type::Correct:
      Show(trackColor, true);
      Tint(trackColor, correctColor);
      Tint(correctSignMask, correctColor);
      Show(correctSign, true);
      PlayModelClip("correct");
      break;
    case Type::Incorrect:
    // A missed tile gets the same mark and clip as a wrong answer but keeps the inactive colour,
    // which tells the two apart.
    case Type::Missed:
      Show(trackColor, true);
      Tint(trackColor, newType == Type::Incorrect ? incorrectColor : inActiveColor);
      Show(incorrectSign, true);
      PlayModelClip("incorrect");
      break;
  }
}

void QS_TrackTile::ShowEquation() {
  // mathAction holds a single value, so at most one of the four signs is switched on.
  Show(plusSign, mathAction == SD_MathLogic::MathAction::Addition);
  Show(minusSign, mathAction == SD_MathLogic::MathAction::Substraction);
  Show(multiplicationSign, mathAction == SD_MathLogic::MathAction::Multiplication);
  Show(divisionSign, mathAction == SD_MathLogic::MathAction::Division);
  ShowBoard(firstNumberDigits, true);
  ShowBoard(secondNumberDigits, true);
  SharedFunctions::SplitDigit(firstNumber, firstNumberDigits, true, true);
  SharedFunctions::SplitDigit(secondNumber, secondNumberDigits, false, true);
}

void QS_TrackTile::SetCoinNumber(int coins) {
  const int shown = QS_RaceRules::CoinBoardValue(coins);
  // The board is chosen by the number of digits: 7 goes to the single one, 42 to the double one,
  // and 250 is first cut to 99. The other board is hidden so that two counts never overlap.
  if (shown < 10) {
    ShowBoard(coinDoubleDigit, false);
    ShowBoard(coinSingleDigit, true);
    SharedFunctions::SplitDigit(shown, coinSingleDigit, true, true);
  } else {
    ShowBoard(coinSingleDigit, false);
    ShowBoard(coinDoubleDigit, true);
    SharedFunctions::SplitDigit(shown, coinDoubleDigit, true, true);
  }
}

std::string QS_TrackTile::GetTutorialString() const {
  return QS_RaceRules::TutorialString(mathAction, firstNumber, secondNumber);
}

// --- distance markers

void QS_DistanceMarker::Fields(FieldTable<QS_DistanceMarker>&) {}

void QS_DistanceMarker::Awake() {
  std::string missing;
  // Clearing first keeps three slots on each side even if the lists were already filled.
  leftDigits.clear();
  righDigits.clear();
  for (const char* i : {"1", "2", "3"}) {
    leftDigits.push_back(FindRenderer(transform(), std::string("DistanceMarker/DistanceMarkerLeftDigit") + i, missing));
    righDigits.push_back(FindRenderer(transform(), std::string("DistanceMarker/DistanceMarkerRightDigit") + i, missing));
  }
  if (!missing.empty()) LogError("QS_DistanceMarker: lacks " + missing);
  Refresh();
}

void QS_DistanceMarker::Refresh() {
  // A marker at local z 120 reads 30, by the same quarter with which the view turns distance into
  // score. Local z counts from the parent, so moving the parent to a new start leaves the number
  // unchanged.
  const int value = RoundToInt(transform().localPosition().z * 0.25f);
  SharedFunctions::SplitDigit(value, leftDigits, true, true);
  SharedFunctions::SplitDigit(value, righDigits, true, true);
}

// --- flag

void QS_Flag::Fields(FieldTable<QS_Flag>&) {}

void QS_Flag::ShowParticles() {
  // Only particles on the flag and its active descendants.
  std::vector<GameObject*> stack{&gameObject()};
  // Walks down with its own stack. A child that is switched off is not pushed, so nothing below it
  // plays either, even if those objects are switched on themselves.
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (ParticleSystem* p : g->GetComponents<ParticleSystem>()) p->Play();
    for (Transform* c : g->transform().children())
      if (c->gameObject().activeSelf()) stack.push_back(&c->gameObject());
  }
}

}  // namespace tf

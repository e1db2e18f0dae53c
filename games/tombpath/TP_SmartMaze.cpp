/*
 * Validates a request, runs the inherited generator and turns its list of pieces into scene
 * objects grouped by fragment. The generator leaves its results in inherited fields, which
 * BuildScene then reads, so the two must run in that order. The position of an object in
 * fragmentsGO is its fragment id, and SetFragmentEnabled depends on that when it switches
 * fragments on and off. Every fragment starts hidden, so a finished maze stays out of sight until
 * ShowMaze is called.
 */
#include "games/tombpath/TP_SmartMaze.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/tombpath/TP_AnubisStatue.h"
#include "games/tombpath/TP_BaseTraps.h"
#include "games/tombpath/TP_Elevator.h"
#include "games/tombpath/TP_EngineMazeRandom.h"
#include "toolkit/SharedFunctions.h"

#include <chrono>

namespace tf {

void TP_SmartMaze::GenerateMaze(int iDepth, int iMaxNumberOfFloors, bool iAnubisEnabled, bool iEntranceWithElevator,
                                bool iTrapsDisablerEnabled, bool iMusicChestEnabled, bool iTrapsEnabled,
                                bool iHasExit) {
  const auto start = std::chrono::steady_clock::now();
  std::string refusal = CheckArguments(iDepth, iMaxNumberOfFloors);
  // Templates are checked only once the arguments pass, so the log reports one kind of problem at
  // a time.
  if (refusal.empty()) refusal = CheckTemplates();
  if (!refusal.empty()) {
    LogError("TP_SmartMaze::GenerateMaze: " + refusal + "; no maze built");
    return;
  }
  // Reached only after both checks, so a refused request leaves an earlier maze standing.
  // References whose object is already gone are passed over.
  for (const Ref<GameObject>& fragment : fragmentsGO)
    if (GameObject* go = fragment.Get()) gameObject().world().Destroy(go);
  fragmentsGO.clear();

  TP_EngineMazeRandom engineRandom;
  RunMaze(iDepth, iMaxNumberOfFloors, iAnubisEnabled, iEntranceWithElevator, iTrapsDisablerEnabled, iMusicChestEnabled,
          iTrapsEnabled, iHasExit, engineRandom);
  // The generator collects its messages as text, and they are written to the log here.
  for (const std::string& line : logLines) LogInfo(line);
  BuildScene();
  const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - start;
  LogInfoF("Maze Generation Complete in: {}", elapsed.count());
}

// Gathers all the problems instead of stopping at the first, so one log line can list every field
// to repair.
std::string TP_SmartMaze::CheckTemplates() const {
  struct Needed {
    const char* field;
    const Ref<GameObject>* ref;
    const char* component;  // the component the maze sets on copies, or null
    // Null when the template only has to exist; otherwise it tests for the component named beside
    // it.
    bool (*has)(const GameObject&);
  };
  const Needed needed[] = {
      {"wallTemplate", &wallTemplate, nullptr, nullptr},
      {"blankWallTemplate", &blankWallTemplate, nullptr, nullptr},
      {"floorTemplate", &floorTemplate, nullptr, nullptr},
      {"triggeredTrapsTemplate", &triggeredTrapsTemplate, "TP_AreaTraps",
       [](const GameObject& g) { return g.GetComponent<TP_AreaTraps>() != nullptr; }},
      {"periodicTrapsTemplate", &periodicTrapsTemplate, "TP_PeriodicTrap",
       [](const GameObject& g) { return g.GetComponent<TP_PeriodicTrap>() != nullptr; }},
      {"amberTemplate", &amberTemplate, nullptr, nullptr},
      {"goldTemplate", &goldTemplate, nullptr, nullptr},
      {"elevatorTemplate", &elevatorTemplate, "TP_Elevator",
       [](const GameObject& g) { return g.GetComponent<TP_Elevator>() != nullptr; }},
      {"itemPedestalTemplate", &itemPedestalTemplate, nullptr, nullptr},
      {"trapsDisablerTemplate", &trapsDisablerTemplate, nullptr, nullptr},
      {"musicChestTemplate", &musicChestTemplate, nullptr, nullptr},
      {"anubisStatueTemplate", &anubisStatueTemplate, "TP_AnubisStatue",
       [](const GameObject& g) { return g.GetComponent<TP_AnubisStatue>() != nullptr; }},
      {"anubisStaffTemplate", &anubisStaffTemplate, nullptr, nullptr},
      {"finalExitTemplate", &finalExitTemplate, nullptr, nullptr},
  };
  std::string missing;
  auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
  for (const Needed& n : needed) {
    // An empty reference is reported before its components are looked at. Two faults read like
    // "missing template wallTemplate, elevatorTemplate has no TP_Elevator".
    const GameObject* go = n.ref->Get();
    if (!go)
      add("missing template " + std::string(n.field));
    else if (n.has && !n.has(*go))
      add(std::string(n.field) + " has no " + n.component);
  }
  return missing;
}

// BuildScene dereferences these results without a test, so a new kind needs a case here and an
// entry in CheckTemplates as well.
const GameObject* TP_SmartMaze::TemplateFor(TP_MazePiece::Kind kind) const {
  using K = TP_MazePiece::Kind;
  switch (kind) {
    case K::Wall:
      return wallTemplate.Get();
    case K::BlankWall:
      return blankWallTemplate.Get();
    case K::Floor:
      return floorTemplate.Get();
    case K::TriggeredTraps:
      return triggeredTrapsTemplate.Get();
    case K::PeriodicTraps:
      return periodicTrapsTemplate.Get();
    case K::Amber:
      return amberTemplate.Get();
    case K::Gold:
      return goldTemplate.Get();
    case K::Elevator:
      return elevatorTemplate.Get();
    case K::ItemPedestal:
      return itemPedestalTemplate.Get();
    case K::TrapsDisabler:
      return trapsDisablerTemplate.Get();
    case K::MusicChest:
      return musicChestTemplate.Get();
    case K::AnubisStatue:
      return anubisStatueTemplate.Get();
    case K::AnubisStaff:
      return anubisStaffTemplate.Get();
    case K::FinalExit:
      return finalExitTemplate.Get();
  }
  // Reached for a value that matches none of the cases.
  return nullptr;
}

void TP_SmartMaze::BuildScene() {
  Transform& root = transform();
  World& world = gameObject().world();
  std::vector<GameObject*> fragmentObjects;
  // The last id is included: a lastFragmentID of 2 makes three objects, Fragment0 to Fragment2.
  for (int id = 0; id <= lastFragmentID; ++id) {
    GameObject* go = world.CreateObject("Fragment" + std::to_string(id), &root);
    go->SetLayer(gameObject().layer());
    go->transform().SetLocalPosition(Vec3::zero);
    // Must precede the copying below, so that the pieces' components do not start before their
    // fields are filled in.
    go->SetActive(false);
    fragmentsGO.emplace_back(go);
    fragmentObjects.push_back(go);
  }

  const GameObject* templates[TP_MazePiece::kKindCount];
  // Looks up each kind once, so the loop over pieces only indexes an array.
  for (int k = 0; k < TP_MazePiece::kKindCount; ++k) templates[k] = TemplateFor(static_cast<TP_MazePiece::Kind>(k));
  const GameObject& floorCopy = *floorTemplate;
  // The statue faces the maze centre in world cells.
  const int mazeX = RoundToInt(root.position().x);
  // Rounded to whole cells, because the statue's target is given in integer world cells.
  const int mazeZ = RoundToInt(root.position().z);

  for (const TP_MazePiece& p : pieces) {
    // The index is not checked here: a piece's fragment must lie between 0 and lastFragmentID.
    Transform& parent = fragmentObjects[p.fragment]->transform();
    GameObject* copy = SharedFunctions::AttachTemplate(parent, *templates[static_cast<int>(p.kind)]);
    if (!copy) continue;
    Transform& t = copy->transform();
    t.SetLocalPosition(Vector3(static_cast<float>(p.x), 0, static_cast<float>(p.z)));
    // Sets the world rotation, unlike the local position above, so the yaw is not added to a turn
    // of the maze itself. Pieces without the flag keep the rotation they were copied with.
    if (p.setsYaw) t.SetRotation(Euler(0, p.yaw, 0));
    switch (p.kind) {
      case TP_MazePiece::Kind::Elevator:
        if (auto* elevator = copy->GetComponent<TP_Elevator>()) {
          elevator->destinationFragment = p.destinationFragment;
          elevator->directionUp = p.directionUp;
          elevator->isEntry = p.isEntry;
        }
        break;
      case TP_MazePiece::Kind::TriggeredTraps:
      case TP_MazePiece::Kind::PeriodicTraps:
        // One lookup through the shared base type serves both kinds of trap.
        if (auto* trap = copy->GetComponent<TP_BaseTraps>()) trap->destinationFragment = p.destinationFragment;
        break;
      case TP_MazePiece::Kind::AnubisStatue:
        // The look-at cell is relative to the maze: with the maze at x 100, a lookAtX of 3 becomes
        // 103.
        if (auto* statue = copy->GetComponent<TP_AnubisStatue>()) statue->Init(mazeX + p.lookAtX, mazeZ + p.lookAtZ);
        break;
      default:
        break;
    }
    // The floor hangs under the piece, not the fragment, so it goes wherever the piece goes and is
    // removed with it.
    if (p.floorBeneath) SharedFunctions::AttachTemplate(t, floorCopy);
  }
}

// Other fragments stay inactive until SetFragmentEnabled is called for them.
void TP_SmartMaze::ShowMaze() { SetFragmentEnabled(entranceFragmentID, true); }

void TP_SmartMaze::SetFragmentEnabled(int iFragmentID, bool iValue) {
  // The list's size is tested as well as the last id, since the list can be shorter, for instance
  // before anything is built.
  if (iFragmentID < 0 || iFragmentID > lastFragmentID || iFragmentID >= static_cast<int>(fragmentsGO.size())) return;
  if (GameObject* go = fragmentsGO[iFragmentID].Get()) go->SetActive(iValue);
}

// CheckTemplates repeats these names in its messages, so a renamed field has to change in both
// places.
void TP_SmartMaze::Fields(FieldTable<TP_SmartMaze>& t) {
  t.Add("wallTemplate", &TP_SmartMaze::wallTemplate);
  t.Add("blankWallTemplate", &TP_SmartMaze::blankWallTemplate);
  t.Add("floorTemplate", &TP_SmartMaze::floorTemplate);
  t.Add("triggeredTrapsTemplate", &TP_SmartMaze::triggeredTrapsTemplate);
  t.Add("periodicTrapsTemplate", &TP_SmartMaze::periodicTrapsTemplate);
  t.Add("amberTemplate", &TP_SmartMaze::amberTemplate);
  t.Add("goldTemplate", &TP_SmartMaze::goldTemplate);
  t.Add("elevatorTemplate", &TP_SmartMaze::elevatorTemplate);
  t.Add("itemPedestalTemplate", &TP_SmartMaze::itemPedestalTemplate);
  t.Add("trapsDisablerTemplate", &TP_SmartMaze::trapsDisablerTemplate);
  t.Add("musicChestTemplate", &TP_SmartMaze::musicChestTemplate);
  t.Add("anubisStatueTemplate", &TP_SmartMaze::anubisStatueTemplate);
  t.Add("anubisStaffTemplate", &TP_SmartMaze::anubisStaffTemplate);
  t.Add("finalExitTemplate", &TP_SmartMaze::finalExitTemplate);
}

TF_REGISTER_COMPONENT(TP_SmartMaze);

}  // namespace tf

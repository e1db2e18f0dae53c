// Whole-project scene validation, run by `twentyfold --check-scenes` and by tests: loads every
// top-level scene file (assets/scenes/*.json; files in subfolders are checked through the
// scenes that include them), without running any game code, and checks the lookups games
// list in assets/checks/*.json. A checks file holds one entry or a list of entries:
//   {"scene": "Main", "paths": ["Goalbrawl/Stadium/Lamps"], "tags": ["MainController"],
//    "assets": {"Material": ["Cup"]}, "states": {"Goalbrawl/Cups:Animator": ["intro"]}}
// Paths may name template objects; tags match any object of the scene, inactive ones too.
// States are answered by a query the module owning the component type registers (the
// animation module registers "Animator"); a type without a query is reported. Fields left
// empty because their asset does not load (BrokenAsset) are reported, and so is what the
// registered asset file checks find (a mesh file shadowed by a primitive of its name).
// animation module registers "Animator"); a type without a query is reported.
// Record checks: a module registers a check for one record type (the UI module checks every
// UiCall: a registered component and method, a target that carries the component); every
// value of that type in every built scene is checked, inside lists and records too, and a
// fault is reported with the given id at the file and line of the record's JSON object (found
// by its text fields), the holding object's path and the field path ("Button.onClick.calls[0]").
// Scene issues name files relative to assets/scenes, checks issues relative to assets/.
//
// The checks test existence only, and stay so. A precondition on a game's scene data beyond
// existence (a count, a relation between objects, slots each held once, no cycle) is a C++ test
// in tests/games/<game>/ over the loaded "Main" (test::GameSceneWorld, tests/support/
// MainSceneWorld.h) or the loaded duel scene, written as a table where cases repeat, each
// failure naming the object path that breaks it.
#pragma once

#include "engine/scene/SceneError.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class Component;
class FieldTableBase;

// True when the component has a state of that name.
using StateQuery = std::function<bool(const Component& component, std::string_view state)>;

// Keyed by the registered component type name; returns true so it can run in a static
// initializer: static const bool registered = RegisterStateQuery("Animator", ...);
bool RegisterStateQuery(const std::string& componentType, StateQuery query);
const StateQuery* FindStateQuery(std::string_view componentType);

// A check of asset files that no scene names (a module registers it, as with state queries):
// given the asset root, what it finds wrong, files named relative to that root.
using AssetFileCheck = std::function<std::vector<SceneIssue>(const std::string& assetRoot)>;
bool RegisterAssetFileCheck(AssetFileCheck check);
// Returns a message for a fault of the record at `record` (a pointer to the record type), or
// an empty text when it is fine. Registered in a static initializer, like state queries.
using RecordCheck = std::function<std::string(const void* record)>;
bool RegisterRecordCheck(const FieldTableBase& recordTable, SceneError id, RecordCheck check);

std::vector<SceneIssue> CheckAllScenes(const std::string& assetRoot);

}  // namespace tf

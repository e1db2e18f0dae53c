/*
 * Loads each scene into a world of its own, then holds the built scenes against what modules have
 * registered and what the checks files list. Three function-local registries take the state
 * queries, asset file checks and record checks, and must be filled before CheckAllScenes runs.
 * Checker then works in a fixed order: scenes and their records, checks files, asset file checks.
 * The built scenes stay in a shared map meanwhile, because a checks entry finds its scene there by
 * name. A fault becomes an issue in one list and the run goes on, so a single call reports as much
 * as it can.
 */
#include "engine/scene/SceneChecks.h"

#include "engine/core/ReadFile.h"
#include "engine/core/World.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ComponentPath.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace tf {
namespace {

// The map is built on first call, so static initializers in other files can register in any order.
// std::less<> lets FindStateQuery search with a string_view without building a string.
std::map<std::string, StateQuery, std::less<>>& StateQueries() {
  static std::map<std::string, StateQuery, std::less<>> queries;
  return queries;
}

std::vector<AssetFileCheck>& AssetFileChecks() {
  static std::vector<AssetFileCheck> checks;
  return checks;
}

struct RegisteredRecordCheck {
  SceneError id;
  RecordCheck check;
};

// Keyed by the table's address: a check is found only when a field's type hands out the very table
// object that was registered.
std::map<const FieldTableBase*, RegisteredRecordCheck>& RecordChecks() {
  static std::map<const FieldTableBase*, RegisteredRecordCheck> checks;
  return checks;
}

// Returns bare file names, not paths. A missing folder gives an empty list, so a project without
// checks is no error. Directory order is unspecified, hence the sort, which keeps reports in the
// same order from run to run.
std::vector<std::string> JsonFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Keeps the world together with the result, whose object pointers are followed later by the record
// and checks file passes.
struct LoadedScene {
  std::shared_ptr<ParsedScene> parsed;
  std::unique_ptr<World> world;
  SceneLoadResult result;
};

class Checker {
 public:
  explicit Checker(std::string assetRoot) : root_(std::move(assetRoot)) {}

  std::vector<SceneIssue> Run() {
    // Remembered so that the caller gets its current world back after the scene worlds are gone;
    // with none before, nothing is restored.
    World* previous = World::CurrentOrNull();
    std::string scenesDir = root_ + "/scenes";
    for (const std::string& file : JsonFilesIn(scenesDir)) {
      auto loaded = std::make_unique<LoadedScene>();
      loaded->world = std::make_unique<World>();
      // Never closed: the objects stay unawoken, so no game code runs.
      loaded->world->BeginActivationBatch();
      SceneLoadOptions options;
      options.activate = false;
      loaded->parsed = SceneLoader::Parse(scenesDir, file, loaded->result.errors);
      // When Parse returns null, Build is skipped and the errors Parse wrote into the result are
      // what the loops below report.
      if (loaded->parsed) loaded->result = SceneLoader::Build(*loaded->world, *loaded->parsed, options);
      for (auto& e : loaded->result.errors) issues_.push_back(e);
      for (auto& e : loaded->result.warnings) issues_.push_back(e);
      if (loaded->result.ok) CheckRecords(*loaded);
      // Stored even when the build failed, so a checks entry can tell a broken scene from a
      // missing one. "Main.json" is stored as "Main".
      scenes_[std::filesystem::path(file).stem().string()] = std::move(loaded);
    }
    for (const std::string& file : JsonFilesIn(root_ + "/checks")) CheckFile("checks/" + file);
    for (const AssetFileCheck& check : AssetFileChecks())
      for (SceneIssue& i : check(root_)) issues_.push_back(std::move(i));
    scenes_.clear();
    if (previous) previous->MakeCurrent();
    // Moves the list out of the member, so a Checker is good for one Run.
    return std::move(issues_);
  }

 private:
  // `at` must be a reference into the document's own tree: LineOf gives 0 for a copied node.
  void Issue(SceneError id, const JsonDoc& doc, const JsonNode& at, std::string message, std::string objectPath = {}) {
    SceneIssue i;
    i.id = id;
    i.file = doc.file;
    i.line = doc.LineOf(at);
    i.objectPath = std::move(objectPath);
    i.message = std::move(message);
    issues_.push_back(std::move(i));
  }

  // [record checks] Every value of a checked record type in the scene's components.
  void CheckRecords(const LoadedScene& s) {
    if (RecordChecks().empty()) return;
    // Copied and sorted by path, so issues come out in path order whatever order the result holds
    // its objects in.
    std::vector<std::pair<std::string, GameObject*>> objects(s.result.objects.begin(), s.result.objects.end());
    std::sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [path, object] : objects) {
      for (const auto& c : object->components()) {
        const ComponentTypeInfo* info = ComponentRegistry::FindFor(*c);
        if (!info) continue;
        // Field addresses are computed from this pointer, not from the Component pointer itself.
        void* self = info->toObject(c.get());
        for (const FieldInfo& f : info->fields().fields())
          if (f.address) Walk(s, path, info->name + "." + f.name, *f.type, f.address(self));
      }
    }
  }

  // Goes down through lists and records and stops at other kinds, extending the field path on the
  // way: a list field "items" of a component "Shop" with two records is visited as "Shop.items[0]"
  // and "Shop.items[1]". An empty list yields nothing.
  void Walk(const LoadedScene& s, const std::string& objectPath, const std::string& fieldPath, const ValueType& type,
            void* value) {
    if (type.kind == FieldKind::List) {
      const size_t n = type.size(value);
      for (size_t i = 0; i < n; ++i)
        Walk(s, objectPath, fieldPath + "[" + std::to_string(i) + "]", *type.element, type.at(value, i));
      return;
    }
    if (type.kind != FieldKind::Record) return;
    const FieldTableBase& table = type.record();
    if (auto found = RecordChecks().find(&table); found != RecordChecks().end()) {
      if (std::string problem = found->second.check(value); !problem.empty()) {
        SceneIssue i;
        i.id = found->second.id;
        i.objectPath = objectPath;
        i.field = fieldPath;
        i.message = std::move(problem);
        Locate(s, table, value, i);
        issues_.push_back(std::move(i));
      }
    }
    // The fields are walked even when the record itself had a fault, so a checked record nested in
    // another is still reached.
    for (const FieldInfo& f : table.fields())
      if (f.address) Walk(s, objectPath, fieldPath + "." + f.name, *f.type, f.address(value));
  }

  // The file and line of a record: the first JSON object of the scene's files whose keys
  // hold the record's non-empty text fields; the top file without a line when none does
  // (a record built by a repeat's substitution).
  static void Locate(const LoadedScene& s, const FieldTableBase& table, void* value, SceneIssue& issue) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const FieldInfo& f : table.fields())
      if (f.address && f.type->kind == FieldKind::String)
        if (const auto& text = *static_cast<const std::string*>(f.address(value)); !text.empty())
          texts.emplace_back(f.name, text);
    issue.file = s.parsed->file;
    // Needed before the search: with no texts to compare, all_of is true and the first object in
    // the file would be taken as the match.
    if (texts.empty()) return;
    for (const auto& doc : s.parsed->docs)
      if (const JsonNode* node = FindObjectWith(doc->root, texts)) {
        issue.file = doc->file;
        issue.line = doc->LineOf(*node);
        return;
      }
  }

  // Depth first, an object before its children, so an outer match wins over an inner one. Other
  // keys in the object don't matter: texts of {"target": "Lamp"} match {"target": "Lamp", "delay":
  // 2}. Returns the node in the tree itself, as LineOf needs.
  static const JsonNode* FindObjectWith(const JsonNode& node,
                                        const std::vector<std::pair<std::string, std::string>>& texts) {
    if (node.is_object()) {
      const bool matches = std::all_of(texts.begin(), texts.end(), [&](const auto& t) {
        auto it = node.find(t.first);
        return it != node.end() && it->is_string() && it->str() == t.second;
      });
      if (matches) return &node;
    }
    if (node.is_array() || node.is_object())
      for (const JsonNode& child : node)
        if (const JsonNode* found = FindObjectWith(child, texts)) return found;
    return nullptr;
  }

  // `rel` is relative to the asset root and serves both to open the file and to name it in issues.
  // A parse error gives one issue and ends the work on this file only.
  void CheckFile(const std::string& rel) {
    std::string text;  // an unreadable file parses as empty and is reported as such
    ReadWholeFile(root_ + "/" + rel, text);
    JsonDoc::ParseError pe;
    auto doc = JsonDoc::Parse(text, rel, pe);
    if (!doc) {
      SceneIssue i;
      i.id = SceneError::BadJson;
      i.file = rel;
      i.line = pe.line;
      i.message = pe.message;
      issues_.push_back(std::move(i));
      return;
    }
    // A value that is neither list nor object also goes to CheckEntry, which reports it as a bad
    // entry.
    if (doc->root.is_array()) {
      for (const JsonNode& e : doc->root) CheckEntry(*doc, e);
    } else {
      CheckEntry(*doc, doc->root);
    }
  }

  // Guards the get<std::string>() calls that follow, which throw on other types. An empty list
  // passes and checks nothing.
  static bool IsStringList(const JsonNode& v) {
    return v.is_array() && std::all_of(v.begin(), v.end(), [](const JsonNode& e) { return e.is_string(); });
  }

  GameObject* FindPath(const LoadedScene& s, const std::string& path) const {
    if (GameObject* g = s.result.Find(path)) return g;
    return nullptr;
  }

  // Each key is checked on its own: a value of the wrong shape is reported and the loop moves to
  // the next key. With "paths": ["A", "B"] and only A in the scene, one LookupFailed is reported,
  // at the line of "B".
  void CheckEntry(const JsonDoc& doc, const JsonNode& e) {
    if (!e.is_object() || !e.contains("scene") || !e["scene"].is_string()) {
      Issue(SceneError::BadFormat, doc, e, "a checks entry is {\"scene\": \"Name\", ...}");
      return;
    }
    // Held by reference so that the missing scene is reported at the line of this member.
    const JsonNode& sceneNode = e["scene"];
    std::string sceneName = sceneNode.get<std::string>();
    auto found = scenes_.find(sceneName);
    if (found == scenes_.end()) {
      Issue(SceneError::MissingFile, doc, sceneNode, "no scene file scenes/" + sceneName + ".json");
      return;
    }
    const LoadedScene& s = *found->second;
    if (!s.result.ok) return;  // its own errors are reported already
    for (auto it = e.begin(); it != e.end(); ++it) {
      std::string_view k = it.key();
      const JsonNode& v = it.value();
      if (k == "scene") continue;
      if (k == "paths") {
        if (!IsStringList(v)) {
          Issue(SceneError::WrongValueType, doc, v, "\"paths\" is a list of object paths");
          continue;
        }
        for (const JsonNode& p : v)
          if (!FindPath(s, p.get<std::string>()))
            Issue(SceneError::LookupFailed, doc, p, "scene " + sceneName + " has no object at \"" + p.get<std::string>() + "\"");
      } else if (k == "tags") {
        if (!IsStringList(v)) {
          Issue(SceneError::WrongValueType, doc, v, "\"tags\" is a list of tags");
          continue;
        }
        for (const JsonNode& t : v) {
          std::string tag = t.get<std::string>();
          bool any = std::any_of(s.result.objects.begin(), s.result.objects.end(),
                                 [&](const auto& o) { return o.second->tag() == tag; });
          if (!any) Issue(SceneError::LookupFailed, doc, t, "scene " + sceneName + " has no object tagged \"" + tag + "\"");
        }
      } else if (k == "assets") {
        if (!v.is_object()) {
          Issue(SceneError::WrongValueType, doc, v, "\"assets\" maps asset type names to lists of names");
          continue;
        }
        for (auto a = v.begin(); a != v.end(); ++a) {
          // std::type_index has no default constructor, so void fills the slot until FindType sets
          // the real type.
          std::type_index type = std::type_index(typeid(void));
          if (!Assets::FindType(a.key(), type)) {
            Issue(SceneError::LookupFailed, doc, a.value(), "no asset type \"" + std::string(a.key()) + "\" has a loader");
            continue;
          }
          if (!IsStringList(a.value())) {
            Issue(SceneError::WrongValueType, doc, a.value(), "a list of asset names");
            continue;
          }
          for (const JsonNode& n : a.value())
            if (!Assets::GetRaw(type, n.get<std::string>()))
              Issue(SceneError::UnknownAsset, doc, n, "no " + std::string(a.key()) + " asset named \"" + n.get<std::string>() + "\"");
        }
      } else if (k == "states") {
        if (!v.is_object()) {
          Issue(SceneError::WrongValueType, doc, v, "\"states\" maps \"Path:Type\" to lists of state names");
          continue;
        }
        for (auto a = v.begin(); a != v.end(); ++a) CheckStates(doc, s, sceneName, std::string(a.key()), a.value());
      } else {
        Issue(SceneError::UnknownField, doc, v, "unknown key \"" + std::string(k) + "\" (scene, paths, tags, assets, states)");
      }
    }
  }

  // Resolves the key step by step: its form, the object, the component, the type's query, then the
  // names. Each step needs the result of the one before, so the first failure is reported once and
  // ends the check of this key.
  void CheckStates(const JsonDoc& doc, const LoadedScene& s, const std::string& sceneName, const std::string& key,
                   const JsonNode& names) {
    const auto [path, spec] = SplitComponentPath(key);
    const std::optional<ComponentSpec> component = ParseComponentSpec(spec);
    if (!component || !IsStringList(names)) {
      Issue(SceneError::BadFormat, doc, names, "states are listed as \"Path:Type\" or \"Path:Type#2\": [\"state\", ...]");
      return;
    }
    const std::string& type = component->type;
    GameObject* g = FindPath(s, path);
    if (!g) {
      Issue(SceneError::LookupFailed, doc, names, "scene " + sceneName + " has no object at \"" + path + "\"");
      return;
    }
    const Component* target = FindSceneComponent(*g, *component);
    if (!target) {
      Issue(SceneError::LookupFailed, doc, names, "\"" + path + "\" has no " + spec, path);
      return;
    }
    // Looked up by the parsed type, not the whole spec, so one query serves a type however the key
    // picks the component.
    const StateQuery* query = FindStateQuery(type);
    if (!query) {
      Issue(SceneError::LookupFailed, doc, names, "no state query is registered for " + type, path);
      return;
    }
    for (const JsonNode& n : names)
      if (!(*query)(*target, n.get<std::string>()))
        Issue(SceneError::LookupFailed, doc, n, key + " has no state \"" + n.get<std::string>() + "\"", path);
  }

  std::string root_;
  std::vector<SceneIssue> issues_;
  std::map<std::string, std::unique_ptr<LoadedScene>> scenes_;
};

}  // namespace

// Registering a type again replaces its earlier query.
bool RegisterStateQuery(const std::string& componentType, StateQuery query) {
  StateQueries()[componentType] = std::move(query);
  return true;
}

// Only the table's address is kept, so the table must outlive the registry. One check per table; a
// later one replaces it.
bool RegisterRecordCheck(const FieldTableBase& recordTable, SceneError id, RecordCheck check) {
  RecordChecks()[&recordTable] = RegisteredRecordCheck{id, std::move(check)};
  return true;
}

// The pointer stays valid while other types are registered, since map entries don't move. Null
// when the type has no query.
const StateQuery* FindStateQuery(std::string_view componentType) {
  auto& q = StateQueries();
  auto it = q.find(componentType);
  return it == q.end() ? nullptr : &it->second;
}

// Unlike the other two registries this one adds up: all checks run, in the order they were
// registered.
bool RegisterAssetFileCheck(AssetFileCheck check) {
  AssetFileChecks().push_back(std::move(check));
  return true;
}

std::vector<SceneIssue> CheckAllScenes(const std::string& assetRoot) { return Checker(assetRoot).Run(); }

}  // namespace tf

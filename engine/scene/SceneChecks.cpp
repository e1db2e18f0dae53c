#include "engine/scene/SceneChecks.h"

#include "engine/core/World.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tf {
namespace {

std::map<std::string, StateQuery, std::less<>>& StateQueries() {
  static std::map<std::string, StateQuery, std::less<>> queries;
  return queries;
}

std::vector<std::string> JsonFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct LoadedScene {
  std::unique_ptr<World> world;
  SceneLoadResult result;
};

class Checker {
 public:
  explicit Checker(std::string assetRoot) : root_(std::move(assetRoot)) {}

  std::vector<SceneIssue> Run() {
    World* previous = World::CurrentOrNull();
    std::string scenesDir = root_ + "/scenes";
    for (const std::string& file : JsonFilesIn(scenesDir)) {
      auto loaded = std::make_unique<LoadedScene>();
      loaded->world = std::make_unique<World>();
      // Never closed: the objects stay unawoken, so no game code runs.
      loaded->world->BeginActivationBatch();
      SceneLoadOptions options;
      options.activate = false;
      loaded->result = SceneLoader::Load(*loaded->world, scenesDir, file, options);
      for (auto& e : loaded->result.errors) issues_.push_back(e);
      scenes_[std::filesystem::path(file).stem().string()] = std::move(loaded);
    }
    for (const std::string& file : JsonFilesIn(root_ + "/checks")) CheckFile("checks/" + file);
    scenes_.clear();
    if (previous) previous->MakeCurrent();
    return std::move(issues_);
  }

 private:
  void Issue(SceneError id, const JsonDoc& doc, const JsonNode& at, std::string message, std::string objectPath = {}) {
    SceneIssue i;
    i.id = id;
    i.file = doc.file;
    i.line = doc.LineOf(at);
    i.objectPath = std::move(objectPath);
    i.message = std::move(message);
    issues_.push_back(std::move(i));
  }

  void CheckFile(const std::string& rel) {
    std::ifstream in(root_ + "/" + rel, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    JsonDoc::ParseError pe;
    auto doc = JsonDoc::Parse(ss.str(), rel, pe);
    if (!doc) {
      SceneIssue i;
      i.id = SceneError::BadJson;
      i.file = rel;
      i.line = pe.line;
      i.message = pe.message;
      issues_.push_back(std::move(i));
      return;
    }
    if (doc->root.is_array()) {
      for (const JsonNode& e : doc->root) CheckEntry(*doc, e);
    } else {
      CheckEntry(*doc, doc->root);
    }
  }

  static bool IsStringList(const JsonNode& v) {
    return v.is_array() && std::all_of(v.begin(), v.end(), [](const JsonNode& e) { return e.is_string(); });
  }

  GameObject* FindPath(const LoadedScene& s, const std::string& path) const {
    if (GameObject* g = s.result.Find(path)) return g;
    return nullptr;
  }

  void CheckEntry(const JsonDoc& doc, const JsonNode& e) {
    if (!e.is_object() || !e.contains("scene") || !e["scene"].is_string()) {
      Issue(SceneError::BadFormat, doc, e, "a checks entry is {\"scene\": \"Name\", ...}");
      return;
    }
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

  void CheckStates(const JsonDoc& doc, const LoadedScene& s, const std::string& sceneName, const std::string& key,
                   const JsonNode& names) {
    size_t colon = key.rfind(':');
    if (colon == std::string::npos || !IsStringList(names)) {
      Issue(SceneError::BadFormat, doc, names, "states are listed as \"Path:Type\": [\"state\", ...]");
      return;
    }
    std::string path = key.substr(0, colon);
    std::string spec = key.substr(colon + 1);
    std::string type = spec.substr(0, spec.find('#'));
    int ordinal = spec.find('#') == std::string::npos ? 1 : std::max(1, std::atoi(spec.c_str() + spec.find('#') + 1));
    GameObject* g = FindPath(s, path);
    if (!g) {
      Issue(SceneError::LookupFailed, doc, names, "scene " + sceneName + " has no object at \"" + path + "\"");
      return;
    }
    const Component* target = nullptr;
    int seen = 0;
    for (auto& c : g->components()) {
      const ComponentTypeInfo* info = ComponentRegistry::FindFor(*c);
      std::string name = info ? info->name : std::string(c->TypeName());
      if (name == type && ++seen == ordinal) {
        target = c.get();
        break;
      }
    }
    if (!target) {
      Issue(SceneError::LookupFailed, doc, names, "\"" + path + "\" has no " + spec, path);
      return;
    }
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

bool RegisterStateQuery(const std::string& componentType, StateQuery query) {
  StateQueries()[componentType] = std::move(query);
  return true;
}

const StateQuery* FindStateQuery(std::string_view componentType) {
  auto& q = StateQueries();
  auto it = q.find(componentType);
  return it == q.end() ? nullptr : &it->second;
}

std::vector<SceneIssue> CheckAllScenes(const std::string& assetRoot) { return Checker(assetRoot).Run(); }

}  // namespace tf

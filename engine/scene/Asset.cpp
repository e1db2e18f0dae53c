/*
 * Holds the process-wide tables behind the typed templates: stored assets and loaders by type,
 * plus the names already reported missing or marked broken. GetRaw ties them together: it tries
 * the stored asset, then the broken mark, then the loader, and stores what the loader returns. A
 * stored asset therefore wins over a broken mark for the same name.
 */
#include "engine/scene/Asset.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/AssetRoot.h"

#include <map>
#include <set>
#include <unordered_map>

namespace tf {
namespace {

struct Registry {
  std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<Asset>, std::less<>>> assets;
  std::unordered_map<std::type_index, Assets::Loader> loaders;
  std::set<std::string> reportedMissing;
  std::set<std::string, std::less<>> broken;  // type name + ":" + asset name
};

Registry& Reg() {
  static Registry r;
  return r;
}

std::string Key(std::type_index type, std::string_view name) { return std::string(type.name()) + ":" + std::string(name); }

}  // namespace

std::shared_ptr<Asset> Assets::FindRaw(std::type_index type, std::string_view name) {
  auto& r = Reg();
  auto it = r.assets.find(type);
  if (it == r.assets.end()) return nullptr;
  auto a = it->second.find(name);
  return a == it->second.end() ? nullptr : a->second;
}

std::shared_ptr<Asset> Assets::GetRaw(std::type_index type, std::string_view name) {
  if (auto found = FindRaw(type, name)) return found;
  auto& r = Reg();
  // The empty test saves building a key string while nothing is marked broken.
  if (!r.broken.empty() && IsBrokenRaw(type, name)) return nullptr;
  auto loader = r.loaders.find(type);
  std::shared_ptr<Asset> loaded;
  if (loader != r.loaders.end()) loaded = loader->second(name);
  if (!loaded) {
    if (IsBrokenRaw(type, name)) return nullptr;  // the loader said why
    std::string key = Key(type, name);
    // The insert succeeds once per key, which keeps repeats quiet. The loader still runs again on
    // a later Get, so an asset that turns up afterwards can load.
    if (r.reportedMissing.insert(key).second) LogError("asset not found: " + std::string(name));
    return nullptr;
  }
  if (loaded->name.empty()) loaded->name = std::string(name);
  // Stored under the requested name even if the loader set a different one, so the next Get with
  // this name finds it.
  r.assets[type][std::string(name)] = loaded;
  return loaded;
}

// A null asset is ignored, and an asset already stored under the same type and name is replaced.
// The name is read before the assignment takes over the pointer.
void Assets::AddRaw(std::type_index type, std::shared_ptr<Asset> asset) {
  if (!asset) return;
  Reg().assets[type][asset->name] = std::move(asset);
}

void Assets::RegisterLoaderRaw(std::type_index type, Loader loader) { Reg().loaders[type] = std::move(loader); }

void Assets::MarkBrokenRaw(std::type_index type, std::string_view name) { Reg().broken.insert(Key(type, name)); }
bool Assets::IsBrokenRaw(std::type_index type, std::string_view name) { return Reg().broken.count(Key(type, name)) > 0; }

bool Assets::FindType(std::string_view typeName, std::type_index& out) {
  auto matches = [&](std::type_index type) {
    // For example "tf::Texture" is cut after its last "::" and compared as "Texture".
    std::string full = DemangledName(type.name());
    size_t cut = full.rfind("::");
    std::string_view shortName = cut == std::string::npos ? std::string_view(full) : std::string_view(full).substr(cut + 2);
    return shortName == typeName;
  };
  for (auto& [type, loader] : Reg().loaders)
    if (matches(type)) {
      out = type;
      return true;
    }
  for (auto& [type, byName] : Reg().assets)
    if (matches(type)) {
      out = type;
      return true;
    }
  return false;
}

// A use count of 1 is the registry's own pointer. The loop binds by reference because a copied
// pointer would raise the count to 2. The asset stays registered afterwards.
void Assets::FreeUnused() {
  for (auto& [type, byName] : Reg().assets)
    for (auto& [name, asset] : byName)
      if (asset.use_count() == 1) asset->ReleaseUnused();
}

// Forgetting the reported and broken names too lets a later Get try the loader and log again.
void Assets::Clear() {
  Reg().assets.clear();
  Reg().reportedMissing.clear();
  Reg().broken.clear();
}

std::string Assets::Root() { return AssetRoot().string(); }
void Assets::SetRoot(std::string root) { SetAssetRoot(std::move(root)); }

}  // namespace tf

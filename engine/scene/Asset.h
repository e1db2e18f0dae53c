// Named assets (materials, textures, meshes, fonts, sounds, clips, animator graphs, skins) in one
// registry by type and name. A module registers a loader per asset type; Get<T>(name) returns
// the loaded asset, loading it on first use, or null (logged once) when the name is unknown.
// A loader that finds an asset's data but cannot use it logs why, marks the name broken
// (MarkBroken) and returns null: later Gets return null at once without logging again, and
// scene fields naming it stay empty while the scene still loads (the scene checks report them).
// Scene fields hold assets as std::shared_ptr<T>.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace tf {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
  // Releases what can be rebuilt (GPU objects, generated pixels) when nothing uses the asset.
  virtual void ReleaseUnused() {}
};

class Assets {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(std::string_view name)>;

  template <typename T>
  static std::shared_ptr<T> Get(std::string_view name) {
    return std::static_pointer_cast<T>(GetRaw(std::type_index(typeid(T)), name));
  }
  // Looks up without loading and without logging.
  template <typename T>
  static std::shared_ptr<T> Find(std::string_view name) {
    return std::static_pointer_cast<T>(FindRaw(std::type_index(typeid(T)), name));
  }
  template <typename T>
  static void Add(std::shared_ptr<T> asset) {
    AddRaw(std::type_index(typeid(T)), std::static_pointer_cast<Asset>(std::move(asset)));
  }
  template <typename T>
  static void RegisterLoader(Loader loader) {
    RegisterLoaderRaw(std::type_index(typeid(T)), std::move(loader));
  }

  // The asset's data is there but does not load (its loader logged why).
  template <typename T>
  static void MarkBroken(std::string_view name) {
    MarkBrokenRaw(std::type_index(typeid(T)), name);
  }
  template <typename T>
  static bool IsBroken(std::string_view name) {
    return IsBrokenRaw(std::type_index(typeid(T)), name);
  }

  // Calls ReleaseUnused on every asset that only the registry holds.
  static void FreeUnused();
  // Drops every asset (tests); loaders stay.
  static void Clear();
  // The folder assets load from: the one asset root (engine/platform/AssetRoot.h).
  static std::string Root();
  static void SetRoot(std::string root);

  // The asset type whose class name (without namespace) is `typeName`, among types that have
  // a loader or a stored asset; false when none (scene checks name types in JSON).
  static bool FindType(std::string_view typeName, std::type_index& out);

  static std::shared_ptr<Asset> GetRaw(std::type_index type, std::string_view name);
  static std::shared_ptr<Asset> FindRaw(std::type_index type, std::string_view name);
  static void AddRaw(std::type_index type, std::shared_ptr<Asset> asset);
  static void RegisterLoaderRaw(std::type_index type, Loader loader);
  static void MarkBrokenRaw(std::type_index type, std::string_view name);
  static bool IsBrokenRaw(std::type_index type, std::string_view name);
};

}  // namespace tf

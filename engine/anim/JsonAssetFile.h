// Reads an animation asset (clip or animator graph) from assets/<folder>/<name>.json through its
// type's FromJson; logs bad JSON or a bad asset with the file's path and returns null. A missing
// file returns null quietly: the asset registry reports the unknown name.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/scene/Asset.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace tf {

template <typename T>
std::shared_ptr<T> LoadJsonAssetFile(const char* folder, std::string_view name) {
  std::string path = Assets::Root() + "/" + folder + "/" + std::string(name) + ".json";
  std::string text;
  if (!ReadWholeFile(path, text)) return nullptr;
  nlohmann::json data;
  try {
    data = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    LogErrorF("{}: bad JSON: {}", path, e.what());
    return nullptr;
  }
  std::string error;
  auto asset = T::FromJson(data, name, &error);
  if (!asset) LogErrorF("{}: {}", path, error);
  return asset;
}

}  // namespace tf

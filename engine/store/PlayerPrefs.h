// Static access to the current KeyValueStore for game code ("best score", "last tile seen"),
// so gameplay scripts need no store handle. Every call forwards to KeyValueStore::Current(),
// which is a process-wide in-memory store until the app sets its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tf {

class PlayerPrefs {
 public:
  static std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static void SetFloat(std::string_view key, float value);
  // A 64-bit value; GetDouble also reads a key saved as a float (see KeyValueStore.h).
  static double GetDouble(std::string_view key, double def = 0.0);
  static void SetDouble(std::string_view key, double value);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace tf

/*
 * Forwards PlayerPrefs calls to whichever store is current at that moment. The store is looked up
 * again in each call and nothing is cached here, so a store made current between two calls serves
 * the second one, and a value set before the switch stays in the earlier store.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/store/KeyValueStore.h"

namespace tf {

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t def) {
  return KeyValueStore::Current().GetInt(key, def);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  KeyValueStore::Current().SetInt(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
  return KeyValueStore::Current().GetFloat(key, def);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  KeyValueStore::Current().SetFloat(key, value);
}
double PlayerPrefs::GetDouble(std::string_view key, double def) {
  return KeyValueStore::Current().GetDouble(key, def);
}
void PlayerPrefs::SetDouble(std::string_view key, double value) {
  KeyValueStore::Current().SetDouble(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  return KeyValueStore::Current().GetString(key, def);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  KeyValueStore::Current().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) { return KeyValueStore::Current().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { KeyValueStore::Current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { KeyValueStore::Current().DeleteAll(); }
// There is no wait for the writer thread here: true for a large batch means handed over, not yet
// on disk.
bool PlayerPrefs::Save() { return KeyValueStore::Current().Save(); }

}  // namespace tf

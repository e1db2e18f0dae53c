// The addresses the outside services use (the consent-region endpoint, the privacy-policy page,
// the data page the local data-privacy service hands out). The consent popup and the data
// service read them here; there is no built-in address.
// Rules:
// - A key is looked up first among the command-line settings (App::Setting: --consent-url,
//   --privacy-url), then in the settings file, a JSON object of strings at
//   <save-dir>/settings.json (save-dir as the app uses it: --save-dir or the default folder),
//   e.g. {"consent-url": "https://...", "privacy-url": "https://...", "data-page-url": "..."}.
// - The file is read once, at the first lookup of the run; a missing file is no error, an
//   unreadable or malformed one logs one warning and counts as empty; a value that is not a
//   string logs one warning and is left out. Unset (or empty) means "not configured".
// - Only a regular file of at most kMaxFileBytes is read: anything else at that path (a pipe,
//   a device, a folder, a link to one) or a larger file logs one warning and counts as empty,
//   so a settings file can neither hang the game nor fill its memory.
// - Reload() (tests, or after the file changed) forgets what was read; SetFileForTesting points
//   the lookup at another file (empty: back to the save folder's).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tf {

class ServiceSettings {
 public:
  static constexpr const char* kConsentUrl = "consent-url";
  static constexpr const char* kPrivacyUrl = "privacy-url";
  static constexpr const char* kDataPageUrl = "data-page-url";
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // The value of a setting, or "" when it is not configured.
  static std::string Get(std::string_view key);
  // The settings file of this run.
  static std::string FilePath();

  // The settings a file's text holds, as the lookup reads them; `path` names it in warnings.
  static std::map<std::string, std::string, std::less<>> ParseText(std::string_view text, const std::string& path);

  static void Reload();
  static void SetFileForTesting(std::string path);
};

}  // namespace tf

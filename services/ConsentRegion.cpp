/*
 * Reduces a downloaded text answer to one yes-or-no on consent that leans to yes: only a value
 * beginning with false gives no. QueryConsentNeeded downloads and judges in one blocking call,
 * while ConsentNeededFromResult takes a download made elsewhere, so both share the same reading
 * and the same failure log.
 */
#include "services/ConsentRegion.h"

#include "engine/core/Log.h"

namespace tf {

bool ConsentNeededFromAnswer(std::string_view answer) {
  const size_t at = answer.find(kConsentRegionField);
  if (at == std::string_view::npos) return true;
  std::string_view rest = answer.substr(at + kConsentRegionField.size());
  size_t first = 0;
  while (first < rest.size() && (rest[first] == ' ' || rest[first] == '\t' || rest[first] == '\n' ||
                                 rest[first] == '\r' || rest[first] == '\f' || rest[first] == '\v'))
    ++first;
  rest.remove_prefix(first);
  // A prefix test, so the value may be followed directly by a comma or brace. It is
  // case-sensitive: False, or false in quotes, counts as consent needed.
  return !rest.starts_with("false");
}

HttpOptions DefaultConsentQueryOptions() {
  HttpOptions options;
  options.connectTimeoutMs = 3000;
  options.totalTimeoutMs = 5000;
  options.maxBytes = 16 * 1024;
  return options;
}

bool QueryConsentNeeded(std::string_view url, const HttpOptions& options) {
  if (url.empty()) {
    LogWarning("Consent region query skipped: no consent-region address is configured (setting \"consent-url\"); "
               "consent counts as needed");
    return true;
  }
  return ConsentNeededFromResult(HttpGetText(url, options));
}

bool ConsentNeededFromResult(const HttpResult& result) {
  if (!result.ok) {
    LogException("Consent region query failed: " + (result.error.empty() ? std::string("unknown error") : result.error));
    return true;
  }
  return ConsentNeededFromAnswer(result.body);
}

}  // namespace tf

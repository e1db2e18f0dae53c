// The consent-region question the consent popup asks once per run: does the device's request
// come from a region where consent to data processing is needed (or from an unknown one)?
// GDPR::IsGDPRApplicable calls QueryConsentNeeded; the answer parsing is separate so it can be
// checked without a network.
// Rules:
// - The answer text is searched for "\"is_request_in_eea_or_unknown\":" (the field name with
//   both its quotes and the colon, so a longer name that merely ends the same way does not
//   count); the first occurrence counts. Not found, or nothing after the colon: consent needed.
//   Otherwise leading white space after the colon is skipped and consent is needed unless the
//   value then begins with "false".
// - The query is one HTTP GET through the engine's client (https only, verified,
//   few redirects, capped body, connect and total time-outs). Any failure of the download
//   (refused, timed out, status >= 400, body too large) logs one exception line
//   "Consent region query failed: <reason>" and counts as consent needed. An empty address
//   (nothing configured) counts the same but is logged as one warning, since nothing failed.
#pragma once

#include "engine/platform/Http.h"

#include <string_view>

namespace tf {

// The consent-region endpoint's field, searched with its opening quote and the colon.
inline constexpr std::string_view kConsentRegionField = "\"is_request_in_eea_or_unknown\":";

// True unless the text carries the field with a value beginning "false".
bool ConsentNeededFromAnswer(std::string_view answer);

// The defaults the popup uses: 3 s to connect, 5 s in all, 16 KiB of answer.
HttpOptions DefaultConsentQueryOptions();

// Downloads the endpoint's answer (blocking) and reads it; true when consent is needed.
bool QueryConsentNeeded(std::string_view url, const HttpOptions& options);

// Reads a finished download of the endpoint (logging its failure once); true when consent is
// needed. The popup downloads on a worker thread and reads the result on the game thread.
bool ConsentNeededFromResult(const HttpResult& result);

}  // namespace tf

// Blocking HTTP GET for small text documents (news, remote settings, version checks). Callers
// run it off the frame thread; it never throws and reports every failure as text.
//
// Rules: https only unless allowPlainHttp (loopback tests); peer and host verification on;
// redirects followed only to https, at most three; loopback never goes through a proxy.
// A status of 400 or more is a failure ("HTTP 404") that still carries the status and body.
// A body larger than maxBytes is a failure "response too large" with the body dropped.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace tf {

// A zero field means the default.
struct HttpOptions {
  long connectTimeoutMs = 0;  // 5000
  long totalTimeoutMs = 0;    // 10000
  size_t maxBytes = 0;        // 64 KiB
  bool allowPlainHttp = false;
  // When set, the download stops soon after it turns true (another thread sets it), failing
  // with "cancelled".
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResult {
  bool ok = false;
  long status = 0;  // 0 when no response arrived
  std::string body;
  std::string error;
};

HttpResult HttpGetText(std::string_view url, const HttpOptions& options = {});

}  // namespace tf

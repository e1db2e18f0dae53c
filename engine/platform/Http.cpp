/*
 * Performs one blocking GET through libcurl and turns the outcome into an HttpResult. HttpGetText
 * vets the URL before it touches the library, takes the function table from Curl, sets up a handle
 * and lets WriteBody fill the body while StopWhenCancelled watches the caller's flag. Either
 * callback can make curl abort, so the code after the transfer sorts out why it stopped. Threads
 * share the function table; the handle, sink and error buffer belong to one request.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"

namespace tf {
namespace {

constexpr long kDefaultConnectTimeoutMs = 5000;
constexpr long kDefaultTotalTimeoutMs = 10000;
constexpr size_t kDefaultMaxBytes = 64 * 1024;
constexpr long kMaxRedirects = 3;

// libcurl is opened on the first request rather than linked: most runs make none, and loading
// it with its TLS, directory and name-service libraries is a good part of a cold launch.
struct CurlApi {
  // The types come from curl's header, so calls through the table are checked like direct ones,
  // while decltype by itself creates no link to the library.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

// The library, opened and initialised once; null (logged) when it cannot be used.
const CurlApi* Curl() {
  static std::once_flag once;
  static CurlApi api;
  static bool ready = false;
  // Other threads wait here until loading ends. A failure also counts as the one run, so a library
  // that would not open is not tried again in this process.
  std::call_once(once, [] {
    void* lib = dlopen(TF_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      LogErrorF("HTTP: cannot open {}: {}", TF_CURL_LIBRARY, dlerror());
      return;
    }
    bool found = true;
    auto symbol = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      found = found && fn;
    };
    symbol(api.global_init, "curl_global_init");
    symbol(api.easy_init, "curl_easy_init");
    symbol(api.easy_cleanup, "curl_easy_cleanup");
    symbol(api.easy_setopt, "curl_easy_setopt");
    symbol(api.easy_perform, "curl_easy_perform");
    symbol(api.easy_getinfo, "curl_easy_getinfo");
    symbol(api.easy_strerror, "curl_easy_strerror");
    if (!found) {
      LogErrorF("HTTP: {} lacks a function this build uses", TF_CURL_LIBRARY);
      return;
    }
    // Kept inside call_once because curl's global setup must come before the first handle and
    // should not run on two threads at once.
    const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT);
    ready = code == CURLE_OK;
    if (!ready) {
      LogErrorF("HTTP: curl_global_init failed: {}", api.easy_strerror(code));
    }
  });
  return ready ? &api : nullptr;
}

// What WriteBody receives through curl's user pointer; tooLarge tells a stop at the limit from
// other write errors.
struct Sink {
  std::string* body;
  size_t maxBytes;
  bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  // Tested before appending, so the body never passes the limit: with 65536 allowed and 65000
  // held, a chunk of 536 bytes fits and one of 537 stops the transfer.
  if (sink->body->size() + bytes > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  sink->body->append(data, bytes);
  return bytes;
}

// Only text is folded, and only its ASCII letters, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// A non-zero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel->load() ? 1 : 0;
}

HttpResult Failure(std::string error) {
  HttpResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

HttpResult HttpGetText(std::string_view url, const HttpOptions& options) {
  if (!IsSafeUrl(url)) {
    return Failure("invalid URL");
  }
  const bool https = StartsWithNoCase(url, "https://");
  if (!https && !options.allowPlainHttp) {
    return Failure("plain http is not allowed");
  }
  const CurlApi* api = Curl();
  if (!api) {
    return Failure("HTTP client could not start");
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(api->easy_init(), api->easy_cleanup);
  if (!curl) {
    return Failure("HTTP client could not start");
  }

  HttpResult result;
  Sink sink{&result.body, options.maxBytes > 0 ? options.maxBytes : kDefaultMaxBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  const std::string urlText(url);
  CURL* h = curl.get();
  api->easy_setopt(h, CURLOPT_URL, urlText.c_str());
  api->easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  api->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(h, CURLOPT_HTTPGET, 1L);
  api->easy_setopt(h, CURLOPT_PROTOCOLS_STR, options.allowPlainHttp ? "http,https" : "https");
  // Stays https even when plain http is allowed, so that option covers the first request only.
  api->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  api->easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  api->easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  api->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  api->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  api->easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  api->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   options.connectTimeoutMs > 0 ? options.connectTimeoutMs
                                                : kDefaultConnectTimeoutMs);
  api->easy_setopt(h, CURLOPT_TIMEOUT_MS,
                   options.totalTimeoutMs > 0 ? options.totalTimeoutMs : kDefaultTotalTimeoutMs);
  // Refuses a declared oversized body before it is downloaded; the write callback catches
  // bodies without a length.
  api->easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.maxBytes));
  api->easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
  api->easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  api->easy_setopt(h, CURLOPT_USERAGENT, "Twentyfold/0.1");
  if (options.cancel) {
    // curl does not call the progress callback unless NOPROGRESS is switched off.
    api->easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    api->easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
    api->easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(options.cancel));
  }

  const CURLcode code = api->easy_perform(h);
  // Read before the outcome is judged, so a failure also carries the status if one arrived.
  api->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  // Must precede the general error test: a stop by WriteBody arrives as CURLE_WRITE_ERROR, which
  // would otherwise be reported in curl's own words.
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.body.clear();
    result.error = "response too large";
    return result;
  }
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.body.clear();
    result.error = "cancelled";
    return result;
  }
  if (code != CURLE_OK) {
    result.body.clear();
    result.error = errorText[0] != '\0' ? errorText : api->easy_strerror(code);
    return result;
  }
  // To curl a 404 is a completed transfer, so the status is tested separately and the body is
  // kept.
  if (result.status >= 400) {
    result.error = fmt::format("HTTP {}", result.status);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace tf

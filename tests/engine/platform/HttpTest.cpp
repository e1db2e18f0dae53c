/*
 * Runs HttpGetText against a loopback server and checks the status, body and error text it reports
 * for success, error statuses, time-outs, cancelling, redirects, size limits and bad URLs. The
 * fixture registers canned routes before each test, and the client then fetches one by URL. Where
 * a request must not be sent at all, the server's count per path is the proof.
 */
#include "engine/platform/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <string>

#include "tests/engine/platform/LocalHttpServer.h"

namespace tf {
namespace {

using test::LocalHttpServer;

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a server
    // that has no port.
    ASSERT_TRUE(server_.Running());
    server_.Serve("/ok", LocalHttpServer::Response(200, "OK", "hello from the test server"));
    server_.Serve("/missing", LocalHttpServer::Response(404, "Not Found", "not here"));
    server_.Serve("/broken", LocalHttpServer::Response(500, "Internal Server Error", "oops"));
    server_.Serve("/to-http", LocalHttpServer::Response(302, "Found", "",
                                                        "Location: " + server_.Url("/ok") + "\r\n"));
    // 70000 bytes is over the default limit on a body, and here Content-Length announces it up
    // front.
    server_.Serve("/big", LocalHttpServer::Response(200, "OK", std::string(70000, 'x')));
    // No length: only the running count can catch this one.
    server_.Serve("/big-unsized", "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" +
                                      std::string(70000, 'y'));
    server_.Serve("/exact", LocalHttpServer::Response(200, "OK", std::string(1000, 'z')));
    // Promises 100 bytes but sends the 7 of "partial", so the client keeps waiting for the rest.
    server_.Hang("/slow",
                 "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\npartial");
  }

  // The test server speaks plain http, which HttpGetText refuses by default, so nearly every test
  // starts from these options.
  static HttpOptions Local() {
    HttpOptions options;
    options.allowPlainHttp = true;
    return options;
  }

  // GoogleTest builds a new fixture for each test, so routes and request counts start afresh.
  LocalHttpServer server_;
};

TEST_F(HttpTest, GetsABody) {
  const HttpResult result = HttpGetText(server_.Url("/ok"), Local());
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "hello from the test server");
  EXPECT_EQ(result.error, "");
}

TEST_F(HttpTest, ErrorStatusesFailWithTheStatus) {
  // The last path has no route and gets the server's own 404.
  for (const auto& [path, status] : {std::pair<std::string, long>{"/missing", 404},
                                     {"/broken", 500},
                                     {"/no-such-route", 404}}) {
    const HttpResult result = HttpGetText(server_.Url(path), Local());
    EXPECT_FALSE(result.ok) << path;
    EXPECT_EQ(result.status, status) << path;
    EXPECT_NE(result.error.find(std::to_string(status)), std::string::npos) << result.error;
  }
  // An error status keeps the body it came with, unlike the time-out, cancel and size failures
  // below.
  EXPECT_EQ(HttpGetText(server_.Url("/missing"), Local()).body, "not here");
}

TEST_F(HttpTest, StalledResponseHitsTheTotalTimeout) {
  HttpOptions options = Local();
  options.totalTimeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  const HttpResult result = HttpGetText(server_.Url("/slow"), options);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
  // The bytes that did arrive before the time-out are dropped, not returned as a short body.
  EXPECT_EQ(result.body, "");
  // The server would hold the connection for 30 s.
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST_F(HttpTest, ADownloadStopsWhenAnotherThreadCancelsIt) {
  // Declared before the thread and joined before it goes out of scope, because the options hold
  // only a pointer to it.
  std::atomic<bool> cancel{false};
  HttpOptions options = Local();
  options.cancel = &cancel;  // the default 10 s time-out is not what ends it
  HttpResult result;
  std::thread download([&] { result = HttpGetText(server_.Url("/slow"), options); });
  // Gives the request time to reach the stalled part of the response before the flag is set.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  cancel = true;
  // The join also orders the other thread's write to result before the reads below.
  download.join();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "cancelled");
  EXPECT_EQ(result.body, "");
}

TEST_F(HttpTest, RedirectToPlainHttpIsRefused) {
  const HttpResult result = HttpGetText(server_.Url("/to-http"), Local());
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  // The first address was fetched, but its target was not: allowPlainHttp covers the URL passed
  // in, not one reached by a redirect.
  EXPECT_EQ(server_.Requests("/to-http"), 1);
  EXPECT_EQ(server_.Requests("/ok"), 0);
}

TEST_F(HttpTest, OversizedBodiesFail) {
  for (const char* path : {"/big", "/big-unsized"}) {
    const HttpResult result = HttpGetText(server_.Url(path), Local());
    EXPECT_FALSE(result.ok) << path;
    EXPECT_EQ(result.error, "response too large") << path;
    EXPECT_EQ(result.body, "") << path;
  }
  HttpOptions options = Local();
  // The limit is inclusive: a 1000-byte body passes at 1000 and fails at 999.
  options.maxBytes = 1000;
  const HttpResult exact = HttpGetText(server_.Url("/exact"), options);
  EXPECT_TRUE(exact.ok) << exact.error;
  EXPECT_EQ(exact.body.size(), 1000u);
  options.maxBytes = 999;
  EXPECT_EQ(HttpGetText(server_.Url("/exact"), options).error, "response too large");
  // A larger cap lets the 70000-byte body through.
  options.maxBytes = 100000;
  EXPECT_TRUE(HttpGetText(server_.Url("/big-unsized"), options).ok);
}

TEST_F(HttpTest, RefusedConnectionReportsCurlsReason) {
  const int port = LocalHttpServer::RefusedPort();
  const HttpResult result =
      HttpGetText("http://127.0.0.1:" + std::to_string(port) + "/", Local());
  EXPECT_FALSE(result.ok);
  // No response arrived, so there is no status to report.
  EXPECT_EQ(result.status, 0);
  // Leaves out the first letter so that both "Connect" and "connect" match.
  EXPECT_NE(result.error.find("onnect"), std::string::npos) << result.error;
}

TEST_F(HttpTest, PlainHttpNeedsTheOptIn) {
  // No options are passed, so this checks the default; the zero count below shows the refusal came
  // before any request.
  const HttpResult result = HttpGetText(server_.Url("/ok"));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("plain http"), std::string::npos) << result.error;
  EXPECT_EQ(server_.Requests("/ok"), 0);
}

TEST_F(HttpTest, InvalidUrlsFailBeforeConnecting) {
  // In order: empty text, another scheme, no host, and a space in the path.
  for (const char* url : {"", "ftp://127.0.0.1/", "http://", "http://127.0.0.1/a b"}) {
    const HttpResult result = HttpGetText(url, Local());
    EXPECT_FALSE(result.ok) << url;
    EXPECT_EQ(result.error, "invalid URL") << url;
  }
}

}  // namespace
}  // namespace tf

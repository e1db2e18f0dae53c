// A loopback HTTP server for the client tests: serves canned responses by path, one thread per
// connection, on a free port of 127.0.0.1. Nothing here touches any other network.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tf::test {

// One thread accepts connections and starts a handler thread for each. Routes, request counts and
// the handler list are shared between these threads and the test, and are used under mutex_.
// Routes may be added while the server runs.
class LocalHttpServer {
 public:
  LocalHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 16) != 0) {
      // Failing here leaves port_ at 0 and starts no thread, so Running() is false and the
      // destructor has nothing to join.
      close(listenFd_);
      listenFd_ = -1;
      return;
    }
    socklen_t length = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length);
    port_ = ntohs(addr.sin_port);
    // Started last, once the socket and port are set, because the loop uses listenFd_ at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
  }

  ~LocalHttpServer() {
    // The order matters: the flag ends the loops, joining the accept thread ensures no more
    // handlers are added, and the socket is closed only when nobody polls it.
    stop_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    // Joined without the lock: a handler still reading its request takes the lock to look up
    // its route, and would wait for it forever.
    std::vector<std::thread> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers.swap(handlers_);
    }
    for (std::thread& t : handlers) t.join();
    if (listenFd_ >= 0) close(listenFd_);
  }

  bool Running() const { return port_ != 0; }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // The full response, status line included, sent as is before closing.
  void Serve(const std::string& path, std::string response) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{std::move(response), false};
  }
  // Sends the start of the response and then never finishes it.
  void Hang(const std::string& path, std::string start) {
    std::lock_guard lock(mutex_);
    // Replacing a route affects later requests only; a handler already answering works from its
    // own copy.
    routes_[path] = Route{std::move(start), true};
  }
  int Requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A path not requested so far gives 0, as the lookup inserts a zero count.
    return requests_[path];
  }

  // Each extra header must bring its own line end, as in "Location: /x\r\n", because the blank
  // line that ends the headers follows directly.
  static std::string Response(int status, const std::string& reason, const std::string& body,
                              const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" +
           body;
  }

  // A free loopback port with nobody listening on it.
  static int RefusedPort() {
    // Binding to port 0 reserves a free number without listening on it. The number is kept in addr
    // after the socket is closed.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  struct Route {
    std::string response;
    // When set, the connection is held open after the response bytes have been sent.
    bool hang = false;
  };

  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      // Waits at most 20 ms at a time, so the loop notices stop_ soon; a plain accept could block
      // the destructor's join indefinitely.
      if (poll(&p, 1, 20) <= 0) continue;
      const int fd = accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      handlers_.emplace_back([this, fd] { Handle(fd); });
    }
  }

  void Handle(int fd) {
    std::string request;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Reads until the blank line that ends the headers, which may arrive in several pieces. A
    // silent or endless client is cut off by the deadline, the 65536-byte limit or stop_.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
           std::chrono::steady_clock::now() < deadline && !stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    std::string path;
    if (request.rfind("GET ", 0) == 0) {
      // For "GET /ok HTTP/1.1" the second space is at index 7, so 7 - 4 = 3 characters are taken:
      // "/ok". Other methods leave the path empty, which normally has no route.
      path = request.substr(4, request.find(' ', 4) - 4);
    }
    Route route{Response(404, "Not Found", "no route"), false};
    {
      std::lock_guard lock(mutex_);
      // Counted before anything is sent, so a client that has its answer will find its request in
      // the count.
      ++requests_[path];
      // The route is copied under the lock and sent without it, so a slow client does not hold up
      // the others.
      if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    size_t sent = 0;
    while (sent < route.response.size()) {
      const ssize_t n =
          send(fd, route.response.data() + sent, route.response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    if (route.hang) {
      const auto hangUntil = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!stop_ && std::chrono::steady_clock::now() < hangUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    shutdown(fd, SHUT_WR);
    close(fd);
  }

  int listenFd_ = -1;
  int port_ = 0;
  // Atomic because the loops read it without holding the mutex.
  std::atomic<bool> stop_{false};
  std::thread acceptThread_;
  std::mutex mutex_;
  // Finished threads stay here too, until the destructor joins them.
  std::vector<std::thread> handlers_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
};

}  // namespace tf::test

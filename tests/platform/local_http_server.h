// A small HTTP server on 127.0.0.1 and an ephemeral port, for tests of the
// HTTP client: each request's path picks a scripted answer (a raw reply, a
// long streamed body, or no answer at all until the server stops). Nothing
// leaves the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wyl::test {

struct HttpReply {
  std::string raw;            // sent as it is (status line, headers, body)
  bool silent = false;        // read the request and never answer
  size_t stream_bytes = 0;    // after `raw`, this many bytes of 'x' (until the peer stops reading)
};

inline HttpReply TextReply(const std::string& body, int status = 200) {
  HttpReply r;
  r.raw = "HTTP/1.1 " + std::to_string(status) + " OK\r\nContent-Type: text/plain\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  return r;
}

class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::function<HttpReply(const std::string& path)> handler)
      : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    accept_ = std::thread([this] { AcceptLoop(); });
  }
  ~LocalHttpServer() { Stop(); }

  void Stop() {
    if (stopping_.exchange(true)) return;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    {
      std::lock_guard<std::mutex> g(m_);
      for (int c : conns_) ::shutdown(c, SHUT_RDWR);
    }
    cv_.notify_all();
    if (accept_.joinable()) accept_.join();
    for (auto& t : workers_) t.join();
  }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_.load(); }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) break;
      std::lock_guard<std::mutex> g(m_);
      conns_.push_back(c);
      workers_.emplace_back([this, c] { Serve(c); });
    }
  }
  void Serve(int c) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, size_t(n));
    }
    ++requests_;
    std::string path;
    size_t sp = req.find(' ');
    if (sp != std::string::npos) path = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
    HttpReply r = handler_(path);
    if (r.silent) {
      std::unique_lock<std::mutex> lk(m_);
      cv_.wait(lk, [&] { return stopping_.load(); });
    } else {
      SendAll(c, r.raw);
      std::string chunk(16384, 'x');
      for (size_t sent = 0; sent < r.stream_bytes && !stopping_;) {
        size_t n = std::min(chunk.size(), r.stream_bytes - sent);
        if (!SendAll(c, chunk.substr(0, n))) break;
        sent += n;
      }
    }
    ::shutdown(c, SHUT_WR);
    {
      std::lock_guard<std::mutex> g(m_);
      std::erase(conns_, c);
    }
    ::close(c);
  }
  static bool SendAll(int c, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
      ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += size_t(n);
    }
    return true;
  }

  std::function<HttpReply(const std::string&)> handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<int> conns_;
  std::thread accept_;
  std::vector<std::thread> workers_;
};

}  // namespace wyl::test

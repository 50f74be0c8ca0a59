// HTTP requests on threads of their own, for windows of the UI thread.
//
// An owner derives from FCHttpRequestManager, starts requests with a filled
// FCHttpRequestSettings and is told, on its own thread, when the response
// headers have arrived, when the body has been read to its end and when a
// request ran out of time. Each request runs its blocking transfer on a thread
// of its own; the threads only queue events, and the owner's thread delivers
// them in ProcessEvents (a window posts itself a message from the wake
// callback and runs ProcessEvents every 100 ms for the time-outs and the
// collector). Finished or abandoned requests move to a retired list and are
// destroyed once their thread has ended. Threads are never killed: a transfer
// that is asked to stop ends at libcurl's next progress check.
//
// What a server sends is outside input: the body is capped, HTTPS peers are
// verified, only http and https are spoken, and a stalled server times out.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace wyl {

struct FCHttpRequestSettings {
  std::string body;     // sent when not empty
  int verb = 0;         // 0 GET, 1 POST, 2 POST, 3 DELETE; any other GET
  std::string url;      // absolute http or https address
  int range_start = 0;  // when not 0: "Range: bytes=<n>-"
  std::string user_agent = "Mozilla/5.0 (X11; Linux x86_64) Wylvora";
  std::string extra_headers;  // lines, each ending in "\r\n"
  bool reload = true;         // ask caches not to answer
  int timeout_ms = 0;         // OnRequestTimeout after this; 0: none
  std::string proxy_address;  // empty: the environment's proxy configuration
  int proxy_port = 80;
  std::string proxy_user;
  std::string proxy_password;
  // Limits that keep a bad server from holding a thread or the memory.
  int connect_timeout_ms = 10000;
  int stall_seconds = 30;           // below 1 byte a second for this long ends the transfer
  int total_timeout_ms = 0;         // 0: none
  int64_t max_body_bytes = 8 << 20; // a longer body ends the transfer as failed
  // A body cut at max_body_bytes counts as complete (the first bytes are what is wanted).
  bool truncate_ok = false;
};

struct FCHttpResponseInfo {
  int status_code = 0;     // 0 when nothing arrived
  int content_length = 0;  // 0 when absent
  std::string last_modified;
  std::string server;
  int completed = 0;  // non-zero when the body ended normally
};

namespace inner {
// The received bytes, filled by the transfer thread under the lock.
class CReceiveBuffer {
 public:
  std::mutex lock;
  std::string bytes;                     // touched only under `lock`
  std::atomic<uint32_t> received{0};     // bytes received in all
};
struct RequestShared;
struct EventQueue;
}  // namespace inner

class FCHttpRequest {
 public:
  ~FCHttpRequest();
  int GetRequestId() const { return id_; }
  const FCHttpRequestSettings& GetSettings() const { return settings_; }
  const std::string& GetHost() const { return host_; }
  const std::string& GetObjectPath() const { return path_; }
  bool IsHttps() const { return https_; }
  const FCHttpResponseInfo& GetResponseInfo() const { return info_; }
  inner::CReceiveBuffer& GetReceiveBuffer();
  // Takes the received bytes out of the buffer (under its lock).
  std::string TakeReceived();

 private:
  friend class FCHttpRequestManager;
  FCHttpRequest(int id, const FCHttpRequestSettings& s);
  bool ThreadEnded() const;
  void Stop();

  int id_;
  FCHttpRequestSettings settings_;
  std::string host_, path_;
  bool https_ = false;
  FCHttpResponseInfo info_;
  std::shared_ptr<inner::RequestShared> shared_;
  std::chrono::steady_clock::time_point deadline_{};
  bool has_deadline_ = false;
};

class FCHttpRequestManager {
 public:
  FCHttpRequestManager();
  virtual ~FCHttpRequestManager();
  FCHttpRequestManager(const FCHttpRequestManager&) = delete;
  FCHttpRequestManager& operator=(const FCHttpRequestManager&) = delete;

  // Starts a request; returns its id (100, 101, ...).
  int StartRequest(const FCHttpRequestSettings& settings);
  // A running request, or null (retired requests are never found).
  FCHttpRequest* LookupRequest(int id);
  // Stops the request's transfer and stops its notifications.
  void RetireRequest(int id);

  // Called from a request thread whenever an event is queued (may be empty).
  void SetWakeCallback(std::function<void()> wake);
  // On the owner's thread: delivers queued events and due time-outs, and
  // destroys retired requests whose thread has ended.
  void ProcessEvents();
  // Blocks until an event is queued or `ms` passed; true when one is queued.
  bool WaitForEvents(int ms);
  size_t RunningCount() const { return running_.size(); }
  size_t RetiredCount() const { return retired_.size(); }
  // How long destruction waits for running transfers (3000 ms).
  int m_nWaitTime = 3000;

 protected:
  virtual void OnResponseHeaders(FCHttpRequest& request) {}
  virtual void OnRequestComplete(FCHttpRequest& request) {}
  virtual void OnRequestTimeout(FCHttpRequest& request) {}

 private:
  std::shared_ptr<inner::EventQueue> events_;
  std::deque<std::unique_ptr<FCHttpRequest>> running_;
  std::deque<std::unique_ptr<FCHttpRequest>> retired_;
  int next_id_ = 100;
};

// One blocking GET on the calling thread with the same limits (for checks
// that run on a worker thread of their own).
struct HttpResult {
  bool ok = false;       // the transfer ended without an error
  int status_code = 0;
  std::string body;
  bool truncated = false;  // the body was cut at max_body_bytes
  std::string error;       // libcurl's text when !ok
};
HttpResult HttpGet(const FCHttpRequestSettings& settings);

}  // namespace wyl

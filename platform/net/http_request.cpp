// The request threads run one libcurl transfer each and queue their events;
// the owner's thread delivers them.
#include "platform/net/http_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace wyl {

namespace {

constexpr int kCodeHeaders = 1;
constexpr int kCodeFinished = 2;
constexpr size_t kMaxHeaderValue = 1024;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string TrimValue(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' ' || v.back() == '\t'))
    v.remove_suffix(1);
  return std::string(v.substr(0, kMaxHeaderValue));
}

// What one transfer reports while it runs.
class TransferSink {
 public:
  virtual ~TransferSink() = default;
  // The first body bytes are about to arrive, or the transfer ended without any.
  virtual void Headers(const FCHttpResponseInfo& info) = 0;
  // False stops the transfer.
  virtual bool Data(const char* p, size_t n) = 0;
  virtual bool Aborted() const = 0;
};

struct TransferState {
  TransferSink* sink = nullptr;
  CURL* curl = nullptr;
  FCHttpResponseInfo info;  // headers of the latest response (redirects reset it)
  bool headers_reported = false;
  void ReportHeaders() {
    if (headers_reported) return;
    headers_reported = true;
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    info.status_code = int(std::clamp<long>(code, 0, 999));
    curl_off_t len = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    info.content_length = len > 0 ? int(std::min<curl_off_t>(len, INT32_MAX)) : 0;
    sink->Headers(info);
  }
};

size_t OnHeader(char* p, size_t size, size_t n, void* user) {
  auto* st = static_cast<TransferState*>(user);
  std::string_view line(p, size * n);
  if (StartsWithNoCase(line, "HTTP/")) {
    st->info.last_modified.clear();
    st->info.server.clear();
  } else if (StartsWithNoCase(line, "Last-Modified:")) {
    st->info.last_modified = TrimValue(line.substr(14));
  } else if (StartsWithNoCase(line, "Server:")) {
    st->info.server = TrimValue(line.substr(7));
  }
  return size * n;
}

size_t OnWrite(char* p, size_t size, size_t n, void* user) {
  auto* st = static_cast<TransferState*>(user);
  st->ReportHeaders();
  return st->sink->Data(p, size * n) ? size * n : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<TransferState*>(user)->sink->Aborted() ? 1 : 0;
}

// Runs one transfer with every limit of the settings; returns libcurl's result.
CURLcode Perform(const FCHttpRequestSettings& s, TransferSink& sink, std::string* error) {
  GlobalInit();
  CURL* c = curl_easy_init();
  if (!c) {
    if (error) *error = "out of memory";
    FCHttpResponseInfo none;
    sink.Headers(none);
    return CURLE_OUT_OF_MEMORY;
  }
  TransferState st;
  st.sink = &sink;
  st.curl = c;
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(c, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Only the web's two schemes, also after a redirect; HTTPS peers verified.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  const bool https = StartsWithNoCase(s.url, "https:");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, s.user_agent.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, s.connect_timeout_ms)));
  if (s.total_timeout_ms > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(s.total_timeout_ms));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1, s.stall_seconds)));
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &st);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnWrite);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &st);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &st);
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  std::string proxy;
  if (!s.proxy_address.empty()) {
    proxy = s.proxy_address + ":" + std::to_string(s.proxy_port);
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
    if (!s.proxy_user.empty()) curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, s.proxy_user.c_str());
    if (!s.proxy_password.empty()) curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, s.proxy_password.c_str());
  }
  curl_slist* headers = nullptr;
  size_t start = 0;
  while (start < s.extra_headers.size()) {
    size_t end = s.extra_headers.find("\r\n", start);
    if (end == std::string::npos) end = s.extra_headers.size();
    std::string line = s.extra_headers.substr(start, end - start);
    if (!line.empty()) headers = curl_slist_append(headers, line.c_str());
    start = end + 2;
  }
  if (s.reload) {
    headers = curl_slist_append(headers, "Pragma: no-cache");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
  }
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  std::string range;
  if (s.range_start != 0) {
    range = std::to_string(s.range_start) + "-";
    curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
  }
  const char* verb = s.verb == 1 || s.verb == 2 ? "POST" : s.verb == 3 ? "DELETE" : "GET";
  if (!s.body.empty()) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(s.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, s.body.data());
  }
  if (std::strcmp(verb, "POST") != 0 || s.body.empty()) {
    if (std::strcmp(verb, "GET") != 0 || !s.body.empty()) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb);
  }
  CURLcode res = curl_easy_perform(c);
  st.ReportHeaders();  // a transfer without a body (or without an answer) reports here
  if (res != CURLE_OK && error) *error = errbuf[0] ? errbuf : curl_easy_strerror(res);
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return res;
}

}  // namespace

namespace inner {
struct EventQueue {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::pair<int, int>> queue;  // request id, code
  std::function<void()> wake;
  // The wake callback runs under the lock, so that once the owner has
  // cleared it no thread is still inside it (it must only post, not wait).
  void Push(int id, int code) {
    {
      std::lock_guard<std::mutex> g(m);
      queue.emplace_back(id, code);
      if (wake) wake();
    }
    cv.notify_all();
  }
};
}  // namespace inner

namespace inner {
// Shared by a request and its thread; the thread keeps it alive when it
// outlives its request.
struct RequestShared : TransferSink {
  int id = 0;
  FCHttpRequestSettings settings;
  std::shared_ptr<EventQueue> events;
  std::atomic<bool> abort{false};
  std::atomic<bool> done{false};
  CReceiveBuffer buffer;
  std::mutex info_lock;
  FCHttpResponseInfo info;  // under info_lock
  std::atomic<int> completed{0};
  bool truncated = false;
  std::thread thread;

  void Headers(const FCHttpResponseInfo& i) override {
    {
      std::lock_guard<std::mutex> g(info_lock);
      info = i;
    }
    events->Push(id, kCodeHeaders);
  }
  bool Data(const char* p, size_t n) override {
    std::lock_guard<std::mutex> g(buffer.lock);
    const int64_t room = settings.max_body_bytes - int64_t(buffer.received.load());
    if (room <= 0 || int64_t(n) > room) {
      size_t keep = room > 0 ? size_t(room) : 0;
      buffer.bytes.append(p, keep);
      buffer.received.fetch_add(uint32_t(keep));
      truncated = true;
      return false;
    }
    buffer.bytes.append(p, n);
    buffer.received.fetch_add(uint32_t(n));
    return true;
  }
  bool Aborted() const override { return abort.load(); }
  void Run() {
    CURLcode res = Perform(settings, *this, nullptr);
    completed = res == CURLE_OK || (truncated && settings.truncate_ok && !abort.load()) ? 1 : 0;
    done = true;
    events->Push(id, kCodeFinished);
  }
};
}  // namespace inner

namespace {
// Host and object path of an absolute address ("" when it has none).
void SplitUrl(const std::string& url, std::string* host, std::string* path, bool* https) {
  GlobalInit();
  *https = StartsWithNoCase(url, "https:");
  CURLU* u = curl_url();
  if (!u) return;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* part = nullptr;
    if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) *host = part;
    curl_free(part);
    part = nullptr;
    if (curl_url_get(u, CURLUPART_PATH, &part, 0) == CURLUE_OK) *path = part;
    curl_free(part);
  }
  curl_url_cleanup(u);
}
}  // namespace

FCHttpRequest::FCHttpRequest(int id, const FCHttpRequestSettings& s) : id_(id), settings_(s) {
  SplitUrl(s.url, &host_, &path_, &https_);
  shared_ = std::make_shared<inner::RequestShared>();
  shared_->id = id;
  shared_->settings = s;
}

FCHttpRequest::~FCHttpRequest() {
  if (shared_ && shared_->thread.joinable()) {
    shared_->abort = true;
    if (shared_->done) shared_->thread.join();
    else shared_->thread.detach();  // it holds the shared state and ends at its next check
  }
}

inner::CReceiveBuffer& FCHttpRequest::GetReceiveBuffer() { return shared_->buffer; }

std::string FCHttpRequest::TakeReceived() {
  std::lock_guard<std::mutex> g(shared_->buffer.lock);
  std::string out;
  out.swap(shared_->buffer.bytes);
  return out;
}

bool FCHttpRequest::ThreadEnded() const { return shared_->done.load(); }
void FCHttpRequest::Stop() { shared_->abort = true; }

FCHttpRequestManager::FCHttpRequestManager() : events_(std::make_shared<inner::EventQueue>()) { GlobalInit(); }

FCHttpRequestManager::~FCHttpRequestManager() {
  {
    std::lock_guard<std::mutex> g(events_->m);
    events_->wake = nullptr;
  }
  for (auto& r : running_) r->Stop();
  for (auto& r : retired_) r->Stop();
  auto all_ended = [&] {
    for (auto& r : running_)
      if (!r->ThreadEnded()) return false;
    for (auto& r : retired_)
      if (!r->ThreadEnded()) return false;
    return true;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nWaitTime);
  {
    std::unique_lock<std::mutex> lk(events_->m);
    while (!all_ended() && std::chrono::steady_clock::now() < until)
      events_->cv.wait_for(lk, std::chrono::milliseconds(10));
  }
  running_.clear();
  retired_.clear();
}

void FCHttpRequestManager::SetWakeCallback(std::function<void()> wake) {
  std::lock_guard<std::mutex> g(events_->m);
  events_->wake = std::move(wake);
}

int FCHttpRequestManager::StartRequest(const FCHttpRequestSettings& settings) {
  const int id = next_id_++;
  std::unique_ptr<FCHttpRequest> r(new FCHttpRequest(id, settings));
  r->shared_->events = events_;
  if (settings.timeout_ms > 0) {
    r->has_deadline_ = true;
    r->deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.timeout_ms);
  }
  std::shared_ptr<inner::RequestShared> sh = r->shared_;
  sh->thread = std::thread([sh] { sh->Run(); });
  running_.push_back(std::move(r));
  return id;
}

FCHttpRequest* FCHttpRequestManager::LookupRequest(int id) {
  for (auto& r : running_)
    if (r->id_ == id) return r.get();
  return nullptr;
}

void FCHttpRequestManager::RetireRequest(int id) {
  for (auto it = running_.begin(); it != running_.end(); ++it) {
    if ((*it)->id_ != id) continue;
    (*it)->Stop();
    (*it)->has_deadline_ = false;
    retired_.push_back(std::move(*it));
    running_.erase(it);
    return;
  }
}

bool FCHttpRequestManager::WaitForEvents(int ms) {
  std::unique_lock<std::mutex> lk(events_->m);
  return events_->cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return !events_->queue.empty(); });
}

void FCHttpRequestManager::ProcessEvents() {
  std::deque<std::pair<int, int>> q;
  {
    std::lock_guard<std::mutex> g(events_->m);
    q.swap(events_->queue);
  }
  // An owner's handler may start or retire requests: look each one up afresh.
  for (auto [id, code] : q) {
    FCHttpRequest* r = LookupRequest(id);
    if (!r) continue;
    if (code == kCodeHeaders) {
      {
        std::lock_guard<std::mutex> g(r->shared_->info_lock);
        const int completed = r->info_.completed;
        r->info_ = r->shared_->info;
        r->info_.completed = completed;
      }
      OnResponseHeaders(*r);
    } else if (code == kCodeFinished) {
      r->info_.completed = r->shared_->completed.load();
      OnRequestComplete(*r);
      RetireRequest(id);
    }
  }
  const auto now = std::chrono::steady_clock::now();
  std::vector<int> due;
  for (auto& r : running_)
    if (r->has_deadline_ && now >= r->deadline_) due.push_back(r->id_);
  for (int id : due) {
    FCHttpRequest* r = LookupRequest(id);
    if (!r) continue;
    r->has_deadline_ = false;
    OnRequestTimeout(*r);
    RetireRequest(id);
  }
  for (auto it = retired_.begin(); it != retired_.end();) {
    if ((*it)->ThreadEnded()) it = retired_.erase(it);
    else ++it;
  }
}

namespace {
class BlockingSink : public TransferSink {
 public:
  explicit BlockingSink(const FCHttpRequestSettings& s, HttpResult& r) : s_(s), r_(r) {}
  void Headers(const FCHttpResponseInfo& info) override { r_.status_code = info.status_code; }
  bool Data(const char* p, size_t n) override {
    const int64_t room = s_.max_body_bytes - int64_t(r_.body.size());
    if (int64_t(n) > room) {
      r_.body.append(p, room > 0 ? size_t(room) : 0);
      r_.truncated = true;
      return false;
    }
    r_.body.append(p, n);
    return true;
  }
  bool Aborted() const override { return false; }

 private:
  const FCHttpRequestSettings& s_;
  HttpResult& r_;
};
}  // namespace

HttpResult HttpGet(const FCHttpRequestSettings& settings) {
  HttpResult r;
  BlockingSink sink(settings, r);
  CURLcode res = Perform(settings, sink, &r.error);
  r.ok = res == CURLE_OK || (r.truncated && settings.truncate_ok);
  if (r.ok) r.error.clear();
  return r;
}

}  // namespace wyl

// The HTTP request manager against a local server: answers, a server that
// never answers, a closed port, a body too long, a body cut short, a reply
// that is not HTTP, and requests retired or abandoned while they run.
#include "platform/net/http_request.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/platform/local_http_server.h"

namespace wyl {
namespace {

using test::HttpReply;
using test::LocalHttpServer;
using test::TextReply;

HttpReply Script(const std::string& path) {
  if (path == "/hello") return TextReply("hello world");
  if (path == "/silent") {
    HttpReply r;
    r.silent = true;
    return r;
  }
  if (path == "/endless") {
    HttpReply r;
    r.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    r.stream_bytes = size_t(1) << 30;
    return r;
  }
  if (path == "/short") {
    HttpReply r;
    r.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789";
    return r;
  }
  if (path == "/garbage") {
    HttpReply r;
    r.raw = "this is not a web server\r\n\r\n";
    return r;
  }
  if (path == "/partial") {
    HttpReply r = TextReply("tail");
    r.raw.replace(9, 6, "206 Partial");
    return r;
  }
  return TextReply("missing", 404);
}

// Records every notification.
class Recorder : public FCHttpRequestManager {
 public:
  struct Seen {
    int id;
    char what;  // 'h' headers, 'c' complete, 't' time-out
    FCHttpResponseInfo info;
    std::string body;
  };
  std::vector<Seen> seen;
  std::function<void(FCHttpRequest&)> on_headers;

  bool Has(int id, char what) const {
    for (const Seen& s : seen)
      if (s.id == id && s.what == what) return true;
    return false;
  }
  const Seen* Find(int id, char what) const {
    for (const Seen& s : seen)
      if (s.id == id && s.what == what) return &s;
    return nullptr;
  }
  // Delivers events until `done` holds (bounded, so a fault fails instead of hanging).
  bool RunUntil(const std::function<bool()>& done, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      WaitForEvents(20);
      ProcessEvents();
    }
    return true;
  }

 protected:
  void OnResponseHeaders(FCHttpRequest& r) override {
    seen.push_back({r.GetRequestId(), 'h', r.GetResponseInfo(), {}});
    if (on_headers) on_headers(r);
  }
  void OnRequestComplete(FCHttpRequest& r) override {
    seen.push_back({r.GetRequestId(), 'c', r.GetResponseInfo(), r.TakeReceived()});
  }
  void OnRequestTimeout(FCHttpRequest& r) override { seen.push_back({r.GetRequestId(), 't', {}, {}}); }
};

FCHttpRequestSettings Get(const std::string& url) {
  FCHttpRequestSettings s;
  s.url = url;
  s.connect_timeout_ms = 2000;
  return s;
}

TEST(HttpRequestManager, AnswerArrivesWithHeadersBodyAndCompletion) {
  LocalHttpServer server(Script);
  Recorder m;
  const int id = m.StartRequest(Get(server.Url("/hello")));
  EXPECT_EQ(id, 100);
  FCHttpRequest* r = m.LookupRequest(id);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetHost(), "127.0.0.1");
  EXPECT_EQ(r->GetObjectPath(), "/hello");
  ASSERT_TRUE(m.RunUntil([&] { return m.Has(id, 'c'); }));
  const auto* h = m.Find(id, 'h');
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->info.status_code, 200);
  EXPECT_EQ(h->info.content_length, 11);
  const auto* c = m.Find(id, 'c');
  EXPECT_EQ(c->body, "hello world");
  EXPECT_NE(c->info.completed, 0);
  EXPECT_EQ(m.LookupRequest(id), nullptr);  // retired after completion
  ASSERT_TRUE(m.RunUntil([&] { return m.RetiredCount() == 0; }));
  EXPECT_EQ(m.StartRequest(Get(server.Url("/hello"))), 101);
}

TEST(HttpRequestManager, StatusCodesAndIncompleteBodies) {
  LocalHttpServer server(Script);
  Recorder m;
  struct Case {
    const char* path;
    int status;
    bool completed;
  } cases[] = {{"/missing", 404, true}, {"/partial", 206, true}, {"/short", 200, false}};
  for (const Case& c : cases) {
    const int id = m.StartRequest(Get(server.Url(c.path)));
    ASSERT_TRUE(m.RunUntil([&] { return m.Has(id, 'c'); })) << c.path;
    EXPECT_EQ(m.Find(id, 'c')->info.status_code, c.status) << c.path;
    EXPECT_EQ(m.Find(id, 'c')->info.completed != 0, c.completed) << c.path;
  }
}

TEST(HttpRequestManager, NoServerAndNotHttpGiveStatusZero) {
  LocalHttpServer server(Script);
  const std::string closed = [] {
    LocalHttpServer gone([](const std::string&) { return TextReply(""); });
    std::string u = gone.Url("/x");
    gone.Stop();
    return u;
  }();
  Recorder m;
  // The owner gives up at status 0, as the news dialog does.
  m.on_headers = [&](FCHttpRequest& r) {
    if (r.GetResponseInfo().status_code == 0) m.RetireRequest(r.GetRequestId());
  };
  for (const std::string& url : {closed, server.Url("/garbage")}) {
    const int id = m.StartRequest(Get(url));
    ASSERT_TRUE(m.RunUntil([&] { return m.Has(id, 'h'); })) << url;
    EXPECT_EQ(m.Find(id, 'h')->info.status_code, 0) << url;
    ASSERT_TRUE(m.RunUntil([&] { return m.RetiredCount() == 0; })) << url;
    EXPECT_FALSE(m.Has(id, 'c')) << url;
  }
}

TEST(HttpRequestManager, SilentServerTimesOutOnceAndIsCollected) {
  LocalHttpServer server(Script);
  Recorder m;
  FCHttpRequestSettings s = Get(server.Url("/silent"));
  s.timeout_ms = 300;
  const int id = m.StartRequest(s);
  ASSERT_TRUE(m.RunUntil([&] { return m.Has(id, 't'); }));
  EXPECT_EQ(m.LookupRequest(id), nullptr);
  ASSERT_TRUE(m.RunUntil([&] { return m.RetiredCount() == 0; }));
  int timeouts = 0;
  for (const auto& e : m.seen) timeouts += e.what == 't';
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(m.Has(id, 'c'));
}

TEST(HttpRequestManager, BodyBeyondTheCapFailsWithoutGrowing) {
  LocalHttpServer server(Script);
  Recorder m;
  FCHttpRequestSettings s = Get(server.Url("/endless"));
  s.max_body_bytes = 100000;
  const int id = m.StartRequest(s);
  ASSERT_TRUE(m.RunUntil([&] { return m.Has(id, 'c'); }));
  EXPECT_EQ(m.Find(id, 'c')->info.completed, 0);
  EXPECT_EQ(m.Find(id, 'c')->body.size(), 100000u);
}

TEST(HttpRequestManager, RetiringWhileReadingEndsTheThread) {
  LocalHttpServer server(Script);
  Recorder m;
  m.on_headers = [&](FCHttpRequest& r) { m.RetireRequest(r.GetRequestId()); };
  const int id = m.StartRequest(Get(server.Url("/endless")));
  ASSERT_TRUE(m.RunUntil([&] { return m.Has(id, 'h'); }));
  ASSERT_TRUE(m.RunUntil([&] { return m.RetiredCount() == 0 && m.RunningCount() == 0; }));
  EXPECT_FALSE(m.Has(id, 'c'));
}

TEST(HttpRequestManager, DestroyingWhileBlockedReturns) {
  LocalHttpServer server(Script);
  {
    Recorder m;
    m.StartRequest(Get(server.Url("/silent")));
    m.StartRequest(Get(server.Url("/endless")));
    m.RunUntil([&] { return server.Requests() >= 2; }, 3000);
  }  // stops both transfers and waits for them
  SUCCEED();
}

TEST(HttpGetBlocking, BodyAndCutBody) {
  LocalHttpServer server(Script);
  HttpResult ok = HttpGet(Get(server.Url("/hello")));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.status_code, 200);
  EXPECT_EQ(ok.body, "hello world");
  FCHttpRequestSettings s = Get(server.Url("/endless"));
  s.max_body_bytes = 4096;
  s.truncate_ok = true;
  HttpResult cut = HttpGet(s);
  EXPECT_TRUE(cut.ok);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.body.size(), 4096u);
  s.truncate_ok = false;
  EXPECT_FALSE(HttpGet(s).ok);
}

TEST(HttpGetBlocking, RefusesOtherSchemes) {
  FCHttpRequestSettings s = Get("file:///etc/hostname");
  HttpResult r = HttpGet(s);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.empty());
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// An HTTPS server with a self-signed certificate (python3's http.server with
// ssl, on 127.0.0.1): the peer is not trusted, so nothing is read from it.
TEST(HttpsPeer, SelfSignedCertificateIsRefused) {
  const std::string dir = ::testing::TempDir() + "/wyl_https_" + std::to_string(::getpid());
  const std::string mk = "mkdir -p '" + dir + "' && openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                         "-keyout '" + dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
  if (std::system(mk.c_str()) != 0) GTEST_SKIP() << "openssl is not there";
  const std::string py =
      "python3 -c \"import http.server,ssl,sys\n"
      "s=http.server.HTTPServer(('127.0.0.1',0),http.server.SimpleHTTPRequestHandler)\n"
      "c=ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER);c.load_cert_chain('" + dir + "/cert.pem','" + dir + "/key.pem')\n"
      "s.socket=c.wrap_socket(s.socket,server_side=True)\n"
      "print(s.server_address[1],flush=True)\n"
      "s.timeout=5\n"
      "s.handle_request()\" 2>/dev/null";
  FILE* p = ::popen(py.c_str(), "r");
  ASSERT_NE(p, nullptr);
  int port = 0;
  if (std::fscanf(p, "%d", &port) != 1) {
    ::pclose(p);
    GTEST_SKIP() << "python3 could not start an HTTPS server";
  }
  FCHttpRequestSettings s;
  s.url = "https://127.0.0.1:" + std::to_string(port) + "/";
  s.connect_timeout_ms = 3000;
  HttpResult r = HttpGet(s);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status_code, 0);
  EXPECT_TRUE(r.body.empty());
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  ::pclose(p);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace wyl

// The update check against a local server: a newer version, the same version,
// a server that does not answer, malformed answers; and the version rules.
#include "help/update_check.h"

#include <gtest/gtest.h>

#include "tests/platform/local_http_server.h"

namespace wyl::help {
namespace {

using test::HttpReply;
using test::TextReply;

test::HttpReply Script(const std::string& path) {
  if (path == "/newer") return TextReply("9.1.0\r\nhttps://example.org/get.htm\r\n");
  if (path == "/newer-no-page") return TextReply("10\n");
  if (path == "/newer-local-page") return TextReply("9.0.1\n/etc/passwd\n");
  if (path == "/same") return TextReply("9.0.0\r\n");
  if (path == "/short-form") return TextReply("  9.0  \r\n");
  if (path == "/older") return TextReply("8.9.9");
  if (path == "/html") return TextReply("<!DOCTYPE html><html>Not here</html>");
  if (path == "/binary") return TextReply(std::string("\x01\xff\xfe\x00junk", 9));
  if (path == "/empty") return TextReply("");
  if (path == "/error") return TextReply("9.9.9\n", 500);
  if (path == "/long") {
    HttpReply r;
    r.raw = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n9.2\n";
    r.stream_bytes = 50u << 20;  // far more than the 4096 bytes read
    return r;
  }
  if (path == "/silent") {
    HttpReply r;
    r.silent = true;
    return r;
  }
  return TextReply("nothing", 404);
}

UpdateCheckSettings At(const test::LocalHttpServer& s, const std::string& path) {
  UpdateCheckSettings u;
  u.version_text_url = s.Url(path);
  u.default_download_page = "https://example.org/default.htm";
  u.timeout_ms = 500;
  return u;
}

TEST(UpdateCheck, AnswersOfTheLocalServer) {
  test::LocalHttpServer server(Script);
  struct Case {
    const char* path;
    UpdateStatus status;
    const char* url;
  } cases[] = {
      {"/newer", UpdateStatus::kNewer, "https://example.org/get.htm"},
      {"/newer-no-page", UpdateStatus::kNewer, "https://example.org/default.htm"},
      {"/newer-local-page", UpdateStatus::kNewer, "https://example.org/default.htm"},
      {"/long", UpdateStatus::kNewer, "https://example.org/default.htm"},
      {"/same", UpdateStatus::kUpToDate, ""},
      {"/short-form", UpdateStatus::kUpToDate, ""},
      {"/older", UpdateStatus::kUpToDate, ""},
      {"/html", UpdateStatus::kCouldNotCheck, ""},
      {"/binary", UpdateStatus::kCouldNotCheck, ""},
      {"/empty", UpdateStatus::kCouldNotCheck, ""},
      {"/error", UpdateStatus::kCouldNotCheck, ""},
      {"/missing", UpdateStatus::kCouldNotCheck, ""},
      {"/silent", UpdateStatus::kCouldNotCheck, ""},
  };
  for (const Case& c : cases) {
    UpdateCheckResult r = CheckForUpdate(At(server, c.path));
    EXPECT_STREQ(UpdateStatusName(r.status), UpdateStatusName(c.status)) << c.path;
    EXPECT_EQ(r.open_url, c.url) << c.path;
  }
}

TEST(UpdateCheck, MessagesName9_0_0) {
  test::LocalHttpServer server(Script);
  EXPECT_EQ(CheckForUpdate(At(server, "/same")).message, "You have the latest version (v9.0.0).");
  EXPECT_EQ(CheckForUpdate(At(server, "/newer")).message,
            "A new version is available!\r\n\r\nYou have:\tv9.0.0\r\nLatest:\t\tv9.1.0\r\n\r\n"
            "The download page will now open in your browser.");
  EXPECT_EQ(CheckForUpdate(At(server, "/html")).message,
            "Could not reach the update server.\r\nPlease check your internet connection and try again.");
}

TEST(UpdateCheck, ServerGoneIsCouldNotCheck) {
  std::string url;
  {
    test::LocalHttpServer gone(Script);
    url = gone.Url("/newer");
  }
  UpdateCheckSettings s;
  s.version_text_url = url;
  s.timeout_ms = 500;
  EXPECT_EQ(CheckForUpdate(s).status, UpdateStatus::kCouldNotCheck);
}

TEST(CompareVersionsTest, ByTable) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{"9.0.0", "9.0.0", 0}, {"9.0", "9.0.0", 0}, {"9.0.1", "9.0.0", 1}, {"10", "9.0.0", 1},
               {"8.9.9", "9.0.0", -1}, {"9.1b", "9.1", 0}, {"", "0", 0}, {"99999999999999999999", "1", 1}};
  for (const Case& c : cases) {
    int r = CompareVersions(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(ParseVersionTextTest, LinesAndRefusals) {
  LatestVersion v;
  ASSERT_TRUE(ParseVersionText("9.2\rhttp://example.org/x\r", "d", &v));
  EXPECT_EQ(v.version, "9.2");
  EXPECT_EQ(v.page, "http://example.org/x");
  ASSERT_TRUE(ParseVersionText("9.2\nftp://example.org/x", "d", &v));
  EXPECT_EQ(v.page, "d");
  for (const char* bad : {"", "\n9.0", "v9.0", "9.0 beta", "<html>", "9.0;rm -rf /"})
    EXPECT_FALSE(ParseVersionText(bad, "d", &v)) << bad;
  EXPECT_FALSE(ParseVersionText(std::string(40, '9'), "d", &v));
}

}  // namespace
}  // namespace wyl::help

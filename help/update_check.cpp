#include "help/update_check.h"

#include <algorithm>
#include <cstdint>

#include "help/web_addresses.h"
#include "platform/net/http_request.h"

namespace wyl::help {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// One component: digits accumulate, other characters but '.' are skipped.
int64_t NextComponent(std::string_view s, size_t& i) {
  int64_t v = 0;
  while (i < s.size() && s[i] != '.') {
    if (s[i] >= '0' && s[i] <= '9' && v < (int64_t(1) << 40)) v = v * 10 + (s[i] - '0');
    ++i;
  }
  if (i < s.size()) ++i;  // the '.'
  return v;
}

bool IsVersionLine(std::string_view v) {
  if (v.empty() || v.size() > 32 || v[0] < '0' || v[0] > '9') return false;
  for (char c : v) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '.' || c == '+' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const int64_t x = NextComponent(a, i);
    const int64_t y = NextComponent(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool ParseVersionText(std::string_view body, const std::string& default_page, LatestVersion* out) {
  std::string text(body);
  for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "\n");
  for (char& c : text)
    if (c == '\r') c = '\n';
  const size_t lf = text.find('\n');
  std::string_view first = TrimBlanks(std::string_view(text).substr(0, lf));
  std::string_view second;
  if (lf != std::string::npos) {
    std::string_view rest = std::string_view(text).substr(lf + 1);
    second = TrimBlanks(rest.substr(0, rest.find('\n')));
  }
  if (!IsVersionLine(first)) return false;
  out->version = std::string(first);
  out->page = IsWebAddress(second) ? std::string(second) : default_page;
  return true;
}

bool FetchLatestVersion(const UpdateCheckSettings& s, LatestVersion* out) {
  FCHttpRequestSettings r;
  r.url = s.version_text_url;
  r.user_agent = "WYL9-UpdateCheck";
  r.connect_timeout_ms = s.timeout_ms;
  r.total_timeout_ms = 3 * s.timeout_ms;
  r.stall_seconds = std::max(1, s.timeout_ms / 1000);
  r.max_body_bytes = 4096;
  r.truncate_ok = true;  // the version is on the first line
  HttpResult res = HttpGet(r);
  if (!res.ok || res.status_code < 200 || res.status_code > 299 || res.body.empty()) return false;
  return ParseVersionText(res.body, s.default_download_page, out);
}

const char* UpdateStatusName(UpdateStatus s) {
  switch (s) {
    case UpdateStatus::kNewer: return "newer";
    case UpdateStatus::kUpToDate: return "up to date";
    default: return "could not check";
  }
}

UpdateCheckResult CheckForUpdate(const UpdateCheckSettings& s, std::string_view own) {
  UpdateCheckResult r;
  LatestVersion latest;
  if (!FetchLatestVersion(s, &latest)) {
    r.status = UpdateStatus::kCouldNotCheck;
    r.message = "Could not reach the update server.\r\nPlease check your internet connection and try again.";
    return r;
  }
  const std::string mine(own);
  if (CompareVersions(latest.version, mine) <= 0) {
    r.status = UpdateStatus::kUpToDate;
    r.message = "You have the latest version (v" + mine + ").";
    return r;
  }
  r.status = UpdateStatus::kNewer;
  r.message = "A new version is available!\r\n\r\nYou have:\tv" + mine + "\r\nLatest:\t\tv" + latest.version +
              "\r\n\r\nThe download page will now open in your browser.";
  r.open_url = latest.page;
  return r;
}

}  // namespace wyl::help

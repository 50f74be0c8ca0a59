#include "help/news_page.h"

namespace wyl::help {

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
}

// Cuts the first block from `start` to the next `end`, both markers included,
// when `start` stands after the first character; without an end marker after
// it (or one right after it) only the start marker goes.
void CutBlock(std::string& s, std::string_view start, std::string_view end) {
  const size_t a = s.find(start);
  if (a == std::string::npos || a == 0) return;
  const size_t b = s.find(end, a + start.size());
  if (b == std::string::npos || b == a + start.size()) {
    s.erase(a, start.size());
    return;
  }
  s.erase(a, b + end.size() - a);
}

}  // namespace

bool IsGoodNewsResponse(int status, int content_length, uint32_t received, int completed) {
  if (status != 200 && status != 206) return false;
  if (content_length != 0) return int64_t(received) == int64_t(content_length);
  return completed != 0;
}

std::string OfferedVersion(std::string_view page) {
  const size_t vs = page.find("#VS");
  if (vs == std::string_view::npos || vs == 0) return {};
  const size_t from = vs + 3;
  const size_t ve = page.find("#VE", from);
  if (ve == std::string_view::npos) return {};
  if (ve == from) return std::string(page.substr(from));
  return std::string(page.substr(from, ve - from));
}

std::string ProcessNewsPage(std::string page, std::string_view version) {
  ReplaceAll(page, "#VERSIONNUM#", version);
  const std::string offered = OfferedVersion(page);
  ReplaceAll(page, "#VS", "<strong>");
  ReplaceAll(page, "#VE", "</strong>");
  if (offered == version) CutBlock(page, "#MS1S#", "#MS1E#");
  else CutBlock(page, "#MS2S#", "#MS2E#");
  for (const char* m : {"#MS1S#", "#MS2S#", "#MS1E#", "#MS2E#"}) ReplaceAll(page, m, "");
  return page;
}

}  // namespace wyl::help

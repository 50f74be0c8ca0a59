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

#include <cctype>

#include "help/help_topic.h"
#include "platform/core/text.h"

namespace wyl::help {

namespace {
bool IsAllowedTag(const std::string& t) {
  static const char* const kTags[] = {"p", "br", "b", "strong", "i", "em", "u", "h1", "h2", "h3", "h4", "h5",
                                      "h6", "ul", "ol", "li", "a", "table", "tr", "td", "th", "thead", "tbody",
                                      "div", "span", "hr", "pre", "code", "blockquote", "center", "small", "big",
                                      "html", "body", "sub", "sup", "dl", "dt", "dd"};
  for (const char* k : kTags)
    if (t == k) return true;
  return false;
}
bool IsDroppedWithContent(const std::string& t) {
  return t == "script" || t == "style" || t == "head" || t == "title" || t == "iframe" || t == "object" ||
         t == "embed" || t == "svg" || t == "math" || t == "template" || t == "noscript" || t == "textarea" ||
         t == "select";
}
bool IsSafeHref(std::string_view h) {
  const std::string low = ToLowerAscii(h);
  if (low.rfind("https://", 0) == 0 || low.rfind("http://", 0) == 0 || low.rfind("mailto:", 0) == 0) {
    for (unsigned char c : h)
      if (c <= 0x20 || c == '"' || c == '<' || c == '>') return false;
    return true;
  }
  return IsPlainPageName(h) && h.find('"') == std::string_view::npos && h.find('<') == std::string_view::npos;
}
// The value of attribute `name` in a tag's attribute text ("" when absent).
std::string AttributeValue(std::string_view attrs, std::string_view name) {
  const std::string low = ToLowerAscii(attrs);
  size_t p = 0;
  while ((p = low.find(name, p)) != std::string::npos) {
    const bool start_ok = p == 0 || std::isspace(static_cast<unsigned char>(low[p - 1]));
    size_t q = p + name.size();
    while (q < low.size() && std::isspace(static_cast<unsigned char>(low[q]))) ++q;
    if (!start_ok || q >= low.size() || low[q] != '=') {
      p += name.size();
      continue;
    }
    ++q;
    while (q < low.size() && std::isspace(static_cast<unsigned char>(low[q]))) ++q;
    if (q >= attrs.size()) return {};
    char quote = attrs[q];
    if (quote == '"' || quote == '\'') {
      size_t e = attrs.find(quote, q + 1);
      if (e == std::string_view::npos) return {};
      return std::string(attrs.substr(q + 1, e - q - 1));
    }
    size_t e = q;
    while (e < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[e]))) ++e;
    return std::string(attrs.substr(q, e - q));
  }
  return {};
}
}  // namespace

std::string SanitizeNetworkHtml(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  std::string dropping;  // the element whose content is being dropped
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] != '<') {
      if (dropping.empty()) out += in[i];
      ++i;
      continue;
    }
    if (in.substr(i, 4) == "<!--") {
      size_t e = in.find("-->", i + 4);
      i = e == std::string_view::npos ? in.size() : e + 3;
      continue;
    }
    size_t e = in.find('>', i + 1);
    if (e == std::string_view::npos) break;  // an unclosed tag: the rest is dropped
    std::string_view tag = in.substr(i + 1, e - i - 1);
    i = e + 1;
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    size_t n = 0;
    while (n < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[n])))) ++n;
    const std::string name = ToLowerAscii(tag.substr(0, n));
    if (!dropping.empty()) {
      if (closing && name == dropping) dropping.clear();
      continue;
    }
    if (name.empty()) continue;  // <!DOCTYPE>, <?xml?> and the like
    if (IsDroppedWithContent(name)) {
      const bool self_closed = !tag.empty() && tag.back() == '/';
      if (!closing && !self_closed) dropping = name;
      continue;
    }
    if (!IsAllowedTag(name)) continue;
    if (closing) {
      out += "</" + name + ">";
    } else if (name == "a") {
      const std::string href = AttributeValue(tag.substr(n), "href");
      out += IsSafeHref(href) ? "<a href=\"" + href + "\">" : std::string("<a>");
    } else {
      out += "<" + name + ">";
    }
  }
  return out;
}

}  // namespace wyl::help

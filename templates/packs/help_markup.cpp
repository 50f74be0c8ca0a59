#include "templates/packs/help_markup.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

#include "platform/core/files_util.h"
#include "platform/core/text.h"

namespace wyl {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

bool ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return false;
  bool any = false;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
    any = true;
  }
  return any;
}

std::string EscapeHtml(const std::string& text) {
  std::string s = text;
  ReplaceAll(s, "&", "&amp;");
  ReplaceAll(s, "<", "&lt;");
  ReplaceAll(s, ">", "&gt;");
  ReplaceAll(s, "\"", "&quot;");
  return s;
}

std::string UnescapeHtml(const std::string& text) {
  std::string s = text;
  ReplaceAll(s, "&lt;", "<");
  ReplaceAll(s, "&gt;", ">");
  ReplaceAll(s, "&quot;", "\"");
  ReplaceAll(s, "&#39;", "'");
  ReplaceAll(s, "&apos;", "'");
  ReplaceAll(s, "&nbsp;", " ");
  ReplaceAll(s, "&amp;", "&");
  return s;
}

std::string ReplaceDelimitedPairs(const std::string& text, const std::string& d, const std::string& open,
                                  const std::string& close) {
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t a = text.find(d, pos);
    if (a == std::string::npos) break;
    const size_t b = text.find(d, a + d.size());
    if (b == std::string::npos) break;
    out += text.substr(pos, a - pos) + open + text.substr(a + d.size(), b - a - d.size()) + close;
    pos = b + d.size();
  }
  return out + text.substr(pos);
}

std::string MarkdownInlineToHtml(const std::string& line) {
  std::string s = EscapeHtml(line);
  s = ReplaceDelimitedPairs(s, "***", "<b><i>", "</i></b>");
  s = ReplaceDelimitedPairs(s, "**", "<b>", "</b>");
  return ReplaceDelimitedPairs(s, "*", "<i>", "</i>");
}

std::string StripMarkdownEmphasis(const std::string& text) {
  std::string s = text;
  ReplaceAll(s, "**", "");
  ReplaceAll(s, "*", "");
  return s;
}

std::vector<std::string> SplitTrimmedLines(const std::string& text) {
  std::string s = text;
  ReplaceAll(s, "\r\n", "\n");
  std::replace(s.begin(), s.end(), '\r', '\n');
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = std::min(s.find('\n', start), s.size());
    std::string field = Trim(s.substr(start, end - start));
    if (!field.empty()) out.push_back(std::move(field));
    start = end + 1;
  }
  return out;
}

std::string MarkdownToHtmlParagraphs(const std::string& text) {
  const std::vector<std::string> lines = SplitTrimmedLines(text);
  if (lines.empty()) return "<p></p>";
  std::string out = "<p>" + MarkdownInlineToHtml(lines[0]) + "</p>";
  for (size_t i = 1; i < lines.size(); ++i) out += "\r\n\t\t<p>" + MarkdownInlineToHtml(lines[i]) + "</p>";
  return out;
}

std::string HtmlToMarkdown(const std::string& fragment) {
  std::string out;
  size_t pos = 0;
  while (pos < fragment.size()) {
    const size_t lt = fragment.find('<', pos);
    if (lt == std::string::npos) {
      out += fragment.substr(pos);
      break;
    }
    out += fragment.substr(pos, lt - pos);
    const size_t gt = fragment.find('>', lt + 1);
    if (gt == std::string::npos) {
      out += fragment.substr(lt);
      break;
    }
    const std::string tag = ToLowerAscii(Trim(fragment.substr(lt + 1, gt - lt - 1)));
    auto starts = [&](const char* p) { return tag.rfind(p, 0) == 0; };
    if (tag == "b" || tag == "strong" || starts("strong ") || tag == "/b" || tag == "/strong")
      out += "**";
    else if (tag == "i" || tag == "em" || starts("i ") || starts("em ") || tag == "/i" || tag == "/em")
      out += "*";
    else if (tag == "/p" || tag == "br" || tag == "br/" || starts("br "))
      out += "\r\n";
    pos = gt + 1;
  }
  const std::vector<std::string> lines = SplitTrimmedLines(UnescapeHtml(out));
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
  return joined;
}

bool ParseHelpPage(const std::string& page, std::string* title, std::string* text, std::string* pictureSource) {
  title->clear();
  text->clear();
  pictureSource->clear();
  const std::string low = ToLowerAscii(page);
  const size_t body = low.find("<body");
  if (body == std::string::npos) return false;
  const size_t bodyOpen = low.find('>', body);
  if (bodyOpen == std::string::npos) return false;
  const size_t start = bodyOpen + 1;
  const size_t end = low.find("</body", start);
  if (end == std::string::npos) return false;
  std::string t;
  size_t textStart = std::string::npos;
  // The title: a heading before the first paragraph (the stock pages), else
  // the first paragraph.
  const size_t p1 = low.find("<p", start);
  for (size_t h = low.find("<h", start); h != std::string::npos && h < end && (p1 == std::string::npos || h < p1);
       h = low.find("<h", h + 2)) {
    const char level = h + 2 < low.size() ? low[h + 2] : '\0';
    if (level < '1' || level > '6') continue;
    const size_t open = low.find('>', h);
    const size_t close = open == std::string::npos ? std::string::npos : low.find(std::string("</h") + level, open + 1);
    if (close == std::string::npos || close >= end) break;
    t = Trim(page.substr(open + 1, close - open - 1));
    textStart = low.find('>', close);
    if (textStart != std::string::npos) ++textStart;
    break;
  }
  if (textStart == std::string::npos) {
    if (p1 == std::string::npos || p1 >= end) return false;
    const size_t p1Open = low.find('>', p1);
    if (p1Open == std::string::npos) return false;
    const size_t p1Close = low.find("</p>", p1Open + 1);
    if (p1Close == std::string::npos || p1Close >= end) return false;
    t = Trim(page.substr(p1Open + 1, p1Close - p1Open - 1));
    textStart = p1Close + 4;
  }
  std::string source;
  // An image paragraph right after the title: its img tag gives the picture.
  const size_t p2 = low.find("<p", textStart);
  if (p2 != std::string::npos && p2 < end) {
    const size_t p2Open = low.find('>', p2);
    const size_t p2Close = p2Open == std::string::npos ? std::string::npos : low.find("</p>", p2Open + 1);
    if (p2Close != std::string::npos) {
      const size_t img = low.find("<img", p2Open + 1);
      const size_t imgEnd = img == std::string::npos ? std::string::npos : low.find('>', img);
      if (img != std::string::npos && img < p2Close && imgEnd != std::string::npos && imgEnd < p2Close) {
        textStart = p2Close + 4;
        const std::string tag = low.substr(img, imgEnd - img + 1);
        const std::string orig = page.substr(img, imgEnd - img + 1);
        const size_t src = tag.find("src");
        const size_t eq = src == std::string::npos ? std::string::npos : tag.find('=', src + 3);
        if (eq != std::string::npos) {
          size_t v = eq + 1;
          while (v < tag.size() && (tag[v] == ' ' || tag[v] == '\t')) ++v;
          if (v < tag.size() && (tag[v] == '"' || tag[v] == '\'')) {
            const size_t q = tag.find(tag[v], v + 1);
            if (q != std::string::npos) source = orig.substr(v + 1, q - v - 1);
          } else if (v < tag.size()) {
            const size_t stop = tag.find_first_of(" \t>", v);
            source = orig.substr(v, (stop == std::string::npos ? tag.size() : stop) - v);
          }
        }
      }
    }
  }
  std::string body_text = textStart <= end ? Trim(page.substr(textStart, end - textStart)) : std::string();
  if (ToLowerAscii(body_text.substr(0, 2)) == "<p") {
    const size_t gt = body_text.find('>');
    body_text = Trim(gt == std::string::npos ? std::string() : body_text.substr(gt + 1));
  }
  if (body_text.size() >= 4 && ToLowerAscii(body_text.substr(body_text.size() - 4)) == "</p>") body_text.resize(body_text.size() - 4);
  *title = t;
  *text = Trim(body_text);
  *pictureSource = source;
  return true;
}

std::filesystem::path ResolveHelpImagePath(const std::filesystem::path& pagePath, const std::string& source) {
  std::string s = Trim(source);
  if (s.empty() || s.find("://") != std::string::npos) return {};
  std::replace(s.begin(), s.end(), '\\', '/');
  if (s[0] == '/' || (s.size() > 1 && s[1] == ':')) return s;
  const std::string page = pagePath.string();
  const size_t cut = page.find_last_of("/\\");
  if (cut == std::string::npos) return s;
  return page.substr(0, cut + 1) + s;
}

bool IsWellFormedUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra == 1 && c < 0xC2) || bytes.size() - i <= size_t(extra)) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += size_t(extra) + 1;
  }
  return true;
}

bool DeclaresUtf8(const std::string& page) {
  // Only the head counts: a page's text may well speak of charsets.
  std::string low = ToLowerAscii(page);
  low.resize(std::min(low.size(), low.find("<body")));
  low.erase(std::remove_if(low.begin(), low.end(), [](char c) { return c == ' ' || c == '"' || c == '\''; }),
            low.end());
  return low.find("charset=utf-8") != std::string::npos || low.find("charset=utf8") != std::string::npos;
}

bool ReadTextFileAnsi(const std::filesystem::path& path, std::string* text, std::string* error) {
  text->clear();
  if (error) error->clear();
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size >= (uintmax_t(1) << 31)) {
    if (error) *error = "The help file is too large to edit.";
    return false;
  }
  std::string bytes, why;
  if (ec || !ReadWholeFile(path, &bytes, &why)) {
    if (error) *error = (ec ? ec.message() : why).substr(0, 511);
    return false;
  }
  if (const size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  // A page that says UTF-8 but is not (an older tool wrote it) is read as Windows-1252.
  *text = DeclaresUtf8(bytes) && IsWellFormedUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
  return true;
}

bool WriteTextFileAnsi(const std::filesystem::path& path, const std::string& text, std::string* error) {
  if (error) error->clear();
  std::string why;
  const std::string bytes = DeclaresUtf8(text) ? text : Utf8ToCp1252(text);
  if (!AtomicSave(path, std::string_view(bytes), &why)) {
    if (error) *error = why.substr(0, 511);
    return false;
  }
  return true;
}

std::string FillHelpTemplate(const std::string& templ, const std::string& titleMarkdown,
                             const std::string& textMarkdown, const std::string& imageName, int width, int height) {
  std::string page = templ;
  ReplaceAll(page, "<title>##TITLE##</title>", "<title>" + EscapeHtml(StripMarkdownEmphasis(titleMarkdown)) + "</title>");
  ReplaceAll(page, "##TITLE##", MarkdownInlineToHtml(titleMarkdown));
  const std::string paragraphs = MarkdownToHtmlParagraphs(textMarkdown);
  if (!ReplaceAll(page, "<p>##TEXT##</p>", paragraphs)) ReplaceAll(page, "##TEXT##", paragraphs);
  if (!imageName.empty()) {
    ReplaceAll(page, "##IMAGE##", imageName);
    ReplaceAll(page, "##WIDTH##", std::to_string(width));
    ReplaceAll(page, "##HEIGHT##", std::to_string(height));
  }
  return page;
}

}  // namespace wyl

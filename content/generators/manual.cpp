#include "content/generators/manual.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "platform/core/files_util.h"

namespace wyl::gen {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The value of attribute `name` in a tag's text, or "".
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string low = Lower(tag);
  size_t at = low.find(name + "=\"");
  if (at == std::string::npos) return {};
  at += name.size() + 2;
  size_t end = tag.find('"', at);
  return end == std::string::npos ? std::string() : tag.substr(at, end - at);
}

class MsWriter {
 public:
  std::string out;

  void Request(const std::string& r) {
    EndLine();
    out += r + "\n";
  }
  // A paragraph starts before the next text.
  void Paragraph() { m_pendingParagraph = true; }
  void NoParagraph() { m_pendingParagraph = false; }
  void Text(const std::string& s) {
    for (char c : s) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
      if (c == ' ') {
        m_space = m_lineOpen;
        continue;
      }
      if (m_pendingParagraph) {
        Request(".PP");
        m_pendingParagraph = false;
      }
      if (!m_lineOpen) {
        out += "\\&";  // a line never starts a request
        m_lineOpen = true;
      } else if (m_space) {
        out += ' ';
      }
      m_space = false;
      if (c == '\\') out += "\\e";
      else out += c;
    }
  }
  // Inline escapes (font changes, special characters) go into the text as they are.
  void Escape(const std::string& e) {
    if (m_pendingParagraph) {
      Request(".PP");
      m_pendingParagraph = false;
    }
    if (!m_lineOpen) {
      out += "\\&";
      m_lineOpen = true;
    } else if (m_space) {
      out += ' ';
    }
    m_space = false;
    out += e;
  }
  void EndLine() {
    if (m_lineOpen) out += "\n";
    m_lineOpen = m_space = false;
  }

 private:
  bool m_lineOpen = false, m_space = false, m_pendingParagraph = false;
};

}  // namespace

std::string HtmlToMs(const std::string& html) {
  MsWriter w;
  std::vector<int> lists;  // 0 = bullets, n > 0 = the next number
  bool skipping = false;   // inside <head> or a command link
  std::string skipUntil;
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      const std::string tag = html.substr(i + 1, end - i - 1);
      i = end + 1;
      std::string name = Lower(tag.substr(0, tag.find_first_of(" \t\r\n/", tag[0] == '/' ? 1 : 0)));
      if (skipping) {
        if (name == skipUntil) skipping = false;
        continue;
      }
      if (name == "head") { skipping = true; skipUntil = "/head"; }
      else if (name == "h1") { w.NoParagraph(); w.Request(".NH 1"); }
      else if (name == "h2" || name == "h3") { w.NoParagraph(); w.Request(".NH 2"); }
      else if (name == "/h1" || name == "/h2" || name == "/h3") { w.EndLine(); w.Paragraph(); }
      else if (name == "p") w.Paragraph();
      else if (name == "br") w.Request(".br");
      else if (name == "ul") lists.push_back(0);
      else if (name == "ol") lists.push_back(1);
      else if ((name == "/ul" || name == "/ol") && !lists.empty()) { lists.pop_back(); w.Paragraph(); }
      else if (name == "li") {
        w.NoParagraph();
        if (lists.empty() || lists.back() == 0) w.Request(".IP \\(bu 3");
        else w.Request(".IP " + std::to_string(lists.back()++) + ". 4");
      }
      else if (name == "b" || name == "strong") w.Escape("\\fB");
      else if (name == "i" || name == "em") w.Escape("\\fI");
      else if (name == "/b" || name == "/strong" || name == "/i" || name == "/em") w.Escape("\\fP");
      else if (name == "a") {
        // Links that run a command of the guide window mean nothing on paper.
        const std::string href = Lower(Attribute(tag, "href"));
        if (href.rfind("close:", 0) == 0 || href.rfind("command:", 0) == 0 || href == "guide_on" ||
            href == "guide_off" || href == "manual") {
          skipping = true;
          skipUntil = "/a";
        }
      }
      continue;
    }
    if (skipping) { ++i; continue; }
    if (c == '&') {
      size_t semi = html.find(';', i);
      const std::string ent = semi == std::string::npos || semi - i > 8 ? "" : html.substr(i + 1, semi - i - 1);
      if (ent == "amp") w.Text("&");
      else if (ent == "lt") w.Text("<");
      else if (ent == "gt") w.Text(">");
      else if (ent == "quot") w.Text("\"");
      else if (ent == "hellip") w.Text("...");
      else if (ent == "middot") w.Escape("\\(md");
      else if (ent == "nbsp") w.Escape("\\ ");
      else { w.Text("&"); ++i; continue; }
      i = semi + 1;
      continue;
    }
    w.Text(std::string(1, c));
    ++i;
  }
  w.EndLine();
  return w.out;
}

std::vector<uint8_t> FixPdfDates(std::vector<uint8_t> pdf) {
  static const char kFixed[] = "20000101000000+00'00'";
  for (size_t i = 0; i + 3 < pdf.size(); ++i) {
    if (pdf[i] != '(' || pdf[i + 1] != 'D' || pdf[i + 2] != ':') continue;
    size_t start = i + 3, end = start;
    while (end < pdf.size() && end - start < 32 && pdf[end] != ')') ++end;
    if (end >= pdf.size() || pdf[end] != ')' || end - start < 14) continue;
    bool digits = true;
    for (size_t k = start; k < start + 14; ++k) digits = digits && std::isdigit(pdf[k]);
    if (!digits) continue;
    // The fixed date, cut or padded with the zone's own characters to the
    // stamp's length.
    for (size_t k = start; k < end; ++k) {
      const size_t j = k - start;
      if (j < sizeof(kFixed) - 1) pdf[k] = uint8_t(kFixed[j]);
      else pdf[k] = '0';
    }
    i = end;
  }
  return pdf;
}

std::string BuildManual(const fs::path& share) {
  auto read = [](const fs::path& p) {
    std::string text, error;
    if (!ReadWholeFile(p, &text, &error)) throw std::runtime_error(p.string() + ": " + error);
    return text;
  };
  auto pages = [](const fs::path& folder) {
    std::vector<fs::path> out;
    if (fs::is_directory(folder))
      for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".htm") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  };
  // Pages that only make sense on screen: the page templates, the news
  // pages, the guide switches and the short index.
  const std::vector<std::string> screenOnly = {"template.htm", "templatenoimg.htm", "loading.htm", "loadingerr.htm",
                                               "guide_helo.htm", "guide_helo_off.htm", "guide_new.htm", "index.htm"};
  std::string ms = ".nr PS 11\n.nr VS 14\n.nr PD 0.4v\n.TL\nWylvora\n.LP\n.ce\nThe manual\n";
  ms += HtmlToMs(read(share / "Help" / "index_full.htm"));
  for (const fs::path& p : pages(share / "Help")) {
    const std::string name = p.filename().string();
    if (name == "index_full.htm" || std::find(screenOnly.begin(), screenOnly.end(), name) != screenOnly.end())
      continue;
    ms += HtmlToMs(read(p));
  }
  ms += ".NH 1\nThe styles\n.PP\n\\&Every stock style with its variations.\n";
  for (const fs::path& p : pages(share / "objectpacks")) {
    std::string page = HtmlToMs(read(p));
    // A style page's title is a sub-section of "The styles", its own
    // headings (the variations) one level further down.
    auto replaceAll = [&](const std::string& from, const std::string& to) {
      for (size_t at = 0; (at = page.find(from, at)) != std::string::npos; at += to.size()) page.replace(at, from.size(), to);
    };
    replaceAll(".NH 2\n", ".NH 3\n");
    replaceAll(".NH 1\n", ".NH 2\n");
    ms += page;
  }
  return ms;
}

}  // namespace wyl::gen

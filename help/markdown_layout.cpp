// Normalisation, block and inline passes, wrapping and table layout of the
// help topics' markdown dialect.
#include "help/markdown_layout.h"

#include <algorithm>
#include <cstdint>

namespace wyl::help {

namespace {

bool IsWs(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsWs(s[i])) ++i;
  return s.substr(i);
}
std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsWs(s[n - 1])) --n;
  return s.substr(0, n);
}
std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// The lines of a text cut at every LF; `keep_trailing` keeps the empty line
// after a final LF.
std::vector<std::string_view> CutLines(std::string_view text, bool keep_trailing) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      if (start < text.size() || keep_trailing) out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return out;
}

bool IsFenceLine(std::string_view l) {
  size_t n = std::min<size_t>(3, l.size());
  if (n < 3) return false;  // shorter than three backticks cannot be exactly three
  return l.substr(0, 3) == "```";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsListItem(std::string_view l) {
  if (l.size() >= 2 && (l[0] == '*' || l[0] == '+' || l[0] == '-') && l[1] == ' ') return true;
  size_t k = 0;
  while (k < l.size() && IsDigit(l[k])) ++k;
  return k > 0 && k + 1 < l.size() && l[k] == '.' && l[k + 1] == ' ';
}

bool AllSame(std::string_view t, char c) {
  return std::all_of(t.begin(), t.end(), [c](char x) { return x == c; });
}

}  // namespace

int MulDiv(int n, int num, int den) {
  if (den == 0) return -1;
  int64_t p = int64_t(n) * num;
  int64_t half = std::abs(int64_t(den)) / 2;
  int64_t r = p >= 0 ? (p + half) / den : (p - half) / den;
  return int(r);
}

std::array<MarkdownFontDesc, kMarkdownFontCount> MarkdownFontSet(int b, int dpi) {
  auto h = [&](float f) { return MulDiv(int(float(b) * f), dpi, 96); };
  return {{{"Segoe UI", h(1.0f), 400, false, false},
           {"Segoe UI", h(1.0f), 700, false, false},
           {"Segoe UI", h(1.0f), 400, true, false},
           {"Segoe UI", h(1.0f), 700, true, false},
           {"Consolas", h(0.9f), 400, false, true},
           {"Segoe UI", h(1.75f), 700, false, false},
           {"Segoe UI", h(1.5f), 700, false, false},
           {"Segoe UI", h(1.2f), 700, false, false}}};
}

MarkdownFont GetSegmentFont(const TextSegment& s) {
  if (s.headingLevel == 1) return MarkdownFont::Heading1;
  if (s.headingLevel == 2) return MarkdownFont::Heading2;
  if (s.headingLevel == 3) return MarkdownFont::Heading3;
  if (s.code) return MarkdownFont::Code;
  if (s.bold) return s.italic ? MarkdownFont::BoldItalic : MarkdownFont::Bold;
  if (s.italic) return MarkdownFont::Italic;
  return MarkdownFont::Normal;
}

std::string NormalizeMarkdown(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  int e = 0;  // 0 nothing open, 1 paragraph, 2 quote, 3 list item
  bool code = false;
  auto close = [&] {
    if (e != 0) out += '\n';
  };
  std::vector<std::string_view> rows = CutLines(text, true);
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string_view raw = rows[i];
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const bool last = i + 1 == rows.size();
    std::string_view l = TrimLeft(raw);
    std::string_view t = TrimRight(l);
    const char c = l.empty() ? '\0' : l[0];
    auto stand_alone = [&] {
      close();
      out += raw;
      if (!last) out += '\n';
      e = 0;
    };
    const bool fence = IsFenceLine(l);
    if (code || fence || t.empty()) {
      stand_alone();
      if (fence) code = !code;
    } else if (c == '>') {
      std::string_view q = l.substr(1);
      if (!q.empty() && q[0] == ' ') q.remove_prefix(1);
      q = TrimRight(q);
      if (e == 2) {
        out += ' ';
        out += q;
      } else {
        close();
        out += "> ";
        out += q;
        e = 2;
      }
    } else if (t.size() >= 3 && (c == '*' || c == '-' || c == '_') && AllSame(t, c)) {
      stand_alone();
    } else if (IsListItem(l)) {
      close();
      out += t;
      e = 3;
    } else if (c == '#' || c == '=' || c == '`' || c == '|' || c == '~') {
      stand_alone();
    } else if (e == 1 || e == 3) {
      out += ' ';
      out += t;
    } else {
      close();
      out += t;
      e = 1;
    }
  }
  close();
  return out;
}

std::vector<TextSegment> ParseInline(std::string_view p) {
  std::vector<TextSegment> out;
  auto emit = [&](std::string_view s, bool b, bool it, bool cd) {
    if (s.empty()) return;
    TextSegment seg;
    seg.text = std::string(s);
    seg.bold = b;
    seg.italic = it;
    seg.code = cd;
    out.push_back(std::move(seg));
  };
  auto is_marker = [](char c) { return c == '*' || c == '_' || c == '`'; };
  size_t q = 0;
  while (q < p.size()) {
    const char c = p[q];
    if (q + 1 < p.size() && (c == '*' || c == '_') && p[q + 1] == c) {
      const char pair[2] = {c, c};
      size_t x = p.find(std::string_view(pair, 2), q + 2);
      if (x != std::string_view::npos) {
        emit(p.substr(q + 2, x - q - 2), true, false, false);
        q = x + 2;
        continue;
      }
    }
    if (c == '*' || c == '_') {
      size_t x = p.find(c, q + 1);
      if (x != std::string_view::npos) {
        emit(p.substr(q + 1, x - q - 1), false, true, false);
        q = x + 1;
        continue;
      }
    }
    if (c == '`') {
      size_t x = p.find('`', q + 1);
      if (x != std::string_view::npos) {
        emit(p.substr(q + 1, x - q - 1), false, false, true);
        q = x + 1;
        continue;
      }
    }
    // Plain text up to the next marker; an unmatched marker is shown as text.
    size_t end = q;
    while (end < p.size() && !is_marker(p[end])) ++end;
    if (end == q) {
      end = q + 1;
      while (end < p.size() && !is_marker(p[end])) ++end;
    }
    emit(p.substr(q, end - q), false, false, false);
    q = end;
  }
  return out;
}

void BuildLineText(FormattedLine& line) {
  line.text.clear();
  line.segmentOffsets.clear();
  if (line.isTableRow) {
    for (size_t i = 0; i < line.cells.size(); ++i) {
      if (i) line.text += '\t';
      line.text += line.cells[i];
    }
    return;
  }
  for (const TextSegment& s : line.segments) {
    line.segmentOffsets.push_back(int(line.text.size()));
    line.text += s.text;
  }
  line.segmentOffsets.push_back(int(line.text.size()));
}

std::vector<std::string> SplitTableCells(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '|') s.remove_prefix(1);
  if (!s.empty() && s.back() == '|') s.remove_suffix(1);
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    size_t bar = s.find('|', start);
    std::string_view cell = s.substr(start, bar == std::string_view::npos ? s.npos : bar - start);
    cells.emplace_back(Trim(cell));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return cells;
}

bool IsTableSeparatorRow(std::string_view s) {
  if (s.find('|') == std::string_view::npos) return false;
  for (const std::string& cell : SplitTableCells(s)) {
    std::string_view c = cell;
    if (!c.empty() && c.front() == ':') c.remove_prefix(1);
    if (!c.empty() && c.back() == ':') c.remove_suffix(1);
    if (c.empty() || !AllSame(c, '-')) return false;
  }
  return true;
}

std::vector<int> ParseTableAlignments(std::string_view s) {
  std::vector<int> out;
  for (const std::string& cell : SplitTableCells(s)) {
    if (!cell.empty() && cell.back() == ':') out.push_back(cell.front() == ':' ? 1 : 2);
    else out.push_back(0);
  }
  return out;
}

bool IsHorizontalRule(std::string_view t) {
  return t.size() >= 3 && (t[0] == '*' || t[0] == '-' || t[0] == '_') && AllSame(t, t[0]);
}

int FindLineAt(const std::vector<int>& tops, int y) {
  auto it = std::upper_bound(tops.begin(), tops.end(), y);
  if (it == tops.begin()) return 0;
  return int(it - tops.begin()) - 1;
}

void MarkdownLayoutEngine::FinishLine(FormattedLine& line, MarkdownLayout& out) {
  int h = 0;
  for (const TextSegment& s : line.segments) h = std::max(h, m_.LineHeight(GetSegmentFont(s)));
  line.height = h < 1 ? in_.line_height : h + ScaleForScreen(4);
  BuildLineText(line);
  out.content_height += line.height;
  out.lines.push_back(std::move(line));
}

void MarkdownLayoutEngine::WrapLine(FormattedLine proto, const std::vector<TextSegment>& src,
                                    MarkdownLayout& out) {
  const int right = TextRight();
  FormattedLine cur = proto;
  cur.segments.clear();
  int x = GetLineLeft(cur.indent);
  for (const TextSegment& seg : src) {
    const MarkdownFont f = GetSegmentFont(seg);
    std::string_view rest = seg.text;
    while (!rest.empty()) {
      size_t sp = rest.find(' ');
      std::string_view word = sp == std::string_view::npos ? rest : rest.substr(0, sp + 1);
      rest.remove_prefix(word.size());
      const int w = m_.TextWidth(f, word);
      if (x + w > right && !cur.segments.empty()) {
        FinishLine(cur, out);
        cur = FormattedLine();
        cur.isContinuation = true;
        cur.indent = proto.indent;
        cur.isQuote = proto.isQuote;
        x = GetLineLeft(cur.indent);
      }
      TextSegment word_seg = seg;
      word_seg.text = std::string(word);
      cur.segments.push_back(std::move(word_seg));
      x += w;
    }
  }
  if (!cur.segments.empty()) FinishLine(cur, out);
}

size_t MarkdownLayoutEngine::LayoutTable(const std::vector<std::string>& lines, size_t i,
                                         MarkdownLayout& out) {
  const std::vector<std::string> header = SplitTableCells(Trim(lines[i]));
  const size_t n = header.size();
  std::vector<int> aligns = ParseTableAlignments(Trim(lines[i + 1]));
  if (aligns.size() < n) aligns.resize(n, 0);
  std::vector<std::vector<std::string>> rows;
  size_t j = i + 2;
  for (; j < lines.size(); ++j) {
    std::string_view t = Trim(lines[j]);
    if (t.find('|') == std::string_view::npos || IsTableSeparatorRow(t)) break;
    std::vector<std::string> cells = SplitTableCells(t);
    cells.resize(n);
    rows.push_back(std::move(cells));
  }
  std::vector<int> w(n, 0);
  for (size_t c = 0; c < n; ++c) {
    w[c] = ScaleForScreen(16) + m_.TextWidth(MarkdownFont::Bold, header[c]);
    for (const auto& r : rows)
      w[c] = std::max(w[c], ScaleForScreen(16) + m_.TextWidth(MarkdownFont::Normal, r[c]));
  }
  const int avail = TextRight() - ScaleForScreen(8) - ScaleForScreen(in_.margins.left);
  auto sum = [&] {
    int64_t s = 0;
    for (int v : w) s += v;
    return s;
  };
  for (int step = 0; step < 100000 && sum() > avail; ++step) {
    int best = -1;
    for (size_t c = 0; c < n; ++c)
      if (w[c] > ScaleForScreen(40) && (best < 0 || w[c] > w[size_t(best)])) best = int(c);
    if (best < 0) break;
    --w[size_t(best)];
  }
  const int inset = ScaleForScreen(6);
  const int min_row = ScaleForScreen(8) + m_.LineHeight(MarkdownFont::Normal);
  auto row_height = [&](const std::vector<std::string>& cells, MarkdownFont f) {
    int hmax = 0;
    for (size_t c = 0; c < n; ++c) {
      int cw = std::max(w[c] - 2 * inset, ScaleForScreen(8));
      hmax = std::max(hmax, m_.WrappedHeight(f, cells[c], cw));
    }
    return std::max(hmax + ScaleForScreen(4) + ScaleForScreen(2), min_row);
  };
  auto add_row = [&](const std::vector<std::string>& cells, bool head) {
    FormattedLine l;
    l.isTableRow = true;
    l.isTableHeader = head;
    l.isFirstTableRow = head;
    l.cells = cells;
    l.columnWidths = w;
    l.columnAligns = aligns;
    l.height = row_height(cells, head ? MarkdownFont::Bold : MarkdownFont::Normal);
    BuildLineText(l);
    out.content_height += l.height;
    out.lines.push_back(std::move(l));
  };
  add_row(header, true);
  for (const auto& r : rows) add_row(r, false);
  return j;
}

MarkdownLayout MarkdownLayoutEngine::ParseMarkdown() {
  MarkdownLayout out;
  if (in_.text.empty() || in_.client_width <= 0 || TextRight() <= ScaleForScreen(in_.margins.left))
    return out;
  const std::string norm = NormalizeMarkdown(in_.text);
  std::vector<std::string> lines;
  for (std::string_view l : CutLines(norm, false)) lines.emplace_back(l);
  bool code = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& raw = lines[i];
    std::string_view t = Trim(raw);
    if (t == "```") {
      code = !code;
      continue;
    }
    FormattedLine proto;
    std::vector<TextSegment> segs;
    if (code) {
      TextSegment s;
      s.text = raw;
      s.code = true;
      segs.push_back(std::move(s));
    } else if (t.find('|') != std::string_view::npos && i + 1 < lines.size() &&
               IsTableSeparatorRow(Trim(lines[i + 1]))) {
      i = LayoutTable(lines, i, out) - 1;
      continue;
    } else if (t.find('|') != std::string_view::npos || t.substr(0, 3) == "```") {
      // A bar line outside a table, and a fence line with text after its
      // backticks, are shown as they are.
      TextSegment s;
      s.text = std::string(TrimRight(raw));
      segs.push_back(std::move(s));
    } else {
      std::string_view s = TrimRight(raw);
      if (IsHorizontalRule(t)) {
        FormattedLine rule;
        rule.isRule = true;
        rule.height = EmptyLineHeight() + ScaleForScreen(8);
        BuildLineText(rule);
        out.content_height += rule.height;
        out.lines.push_back(std::move(rule));
        continue;
      }
      if (!s.empty() && s[0] == '>') {
        proto.isQuote = true;
        proto.indent = 1;
        s.remove_prefix(1);
        if (!s.empty() && s[0] == ' ') s.remove_prefix(1);
      }
      size_t hashes = 0;
      while (hashes < s.size() && s[hashes] == '#') ++hashes;
      size_t digits = 0;
      while (digits < s.size() && IsDigit(s[digits])) ++digits;
      if (hashes >= 1 && hashes < s.size() && s[hashes] == ' ') {
        TextSegment h;
        h.text = std::string(s.substr(hashes + 1));
        h.headingLevel = int(std::min<size_t>(hashes, 3));
        segs.push_back(std::move(h));
      } else if (s.size() >= 2 && (s[0] == '-' || s[0] == '*') && s[1] == ' ') {
        proto.indent = 1;
        TextSegment b;
        b.text = "\xE2\x80\xA2 ";  // U+2022 and a space
        segs.push_back(std::move(b));
        for (TextSegment& x : ParseInline(s.substr(2))) segs.push_back(std::move(x));
      } else if (digits >= 1 && digits + 1 < s.size() && s[digits] == '.' && s[digits + 1] == ' ') {
        proto.indent = 1;
        TextSegment num;
        num.text = std::string(s.substr(0, digits + 2));
        segs.push_back(std::move(num));
        for (TextSegment& x : ParseInline(s.substr(digits + 2))) segs.push_back(std::move(x));
      } else {
        segs = ParseInline(s);
      }
    }
    if (segs.empty()) {
      FormattedLine empty = proto;
      empty.height = EmptyLineHeight();
      BuildLineText(empty);
      out.content_height += empty.height;
      out.lines.push_back(std::move(empty));
      continue;
    }
    WrapLine(proto, segs, out);
  }
  if (out.content_height > 0)
    out.content_height += ScaleForScreen(in_.margins.top) + ScaleForScreen(in_.margins.bottom);
  int top = 0;
  for (const FormattedLine& l : out.lines) {
    out.line_tops.push_back(top);
    top += l.height;
  }
  return out;
}

}  // namespace wyl::help

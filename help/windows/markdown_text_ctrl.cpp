// Painting, scrolling, hit-testing, selection and copying of the markdown viewer.
#include "help/windows/markdown_text_ctrl.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/gui/bitmap.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/control_theme.h"
#include "platform/gui/dc.h"
#include "platform/gui/menu.h"
#include "platform/gui/metrics.h"

namespace wyl::help {

namespace {
constexpr Colorref kSelection = RGB(14, 99, 156);
constexpr Colorref kGrid = RGB(90, 90, 90);
constexpr Colorref kHeaderFill = RGB(45, 45, 48);
constexpr Colorref kQuoteBar = RGB(99, 138, 196);
constexpr Colorref kCodeText = RGB(100, 200, 255);
constexpr int kDpi = 96;

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
bool IsUtf8Continuation(const std::string& s, int i) {
  return i > 0 && i < int(s.size()) && (static_cast<unsigned char>(s[size_t(i)]) & 0xC0) == 0x80;
}
}  // namespace

// Measures with the control's fonts on a small memory bitmap.
class CMarkdownTextCtrl::FontMeasurer : public MarkdownMeasurer {
 public:
  explicit FontMeasurer(const std::array<Font, kMarkdownFontCount>& fonts) : fonts_(fonts), bmp_(4, 4), dc_(bmp_) {}
  void Select(MarkdownFont f) { dc_.SelectFont(fonts_[size_t(f)]); }
  int TextWidth(MarkdownFont f, std::string_view t) override {
    Select(f);
    return dc_.GetTextExtent(t).cx;
  }
  int LineHeight(MarkdownFont f) override {
    Select(f);
    TextMetrics tm = dc_.GetTextMetrics();
    return tm.height + tm.external_leading;
  }
  int WrappedHeight(MarkdownFont f, std::string_view t, int width) override {
    if (t.empty()) return 0;
    Select(f);
    Rect r(0, 0, width, 0);
    dc_.DrawText(t, r, dt::kCalcRect | dt::kWordBreak | dt::kNoPrefix);
    return r.Height();
  }

 private:
  const std::array<Font, kMarkdownFontCount>& fonts_;
  Bitmap bmp_;
  Dc dc_;
};

CMarkdownTextCtrl::CMarkdownTextCtrl() {
  CreateFonts();
}

CMarkdownTextCtrl::~CMarkdownTextCtrl() {
  if (m_nAutoScrollTimer && IsCreated()) KillTimer(kAutoScrollTimer);
}

int CMarkdownTextCtrl::ScaleForScreen(int n) const { return MulDiv(n, kDpi, 96); }

int CMarkdownTextCtrl::GetLineLeft(int indent) const {
  return indent * ScaleForScreen(20) + ScaleForScreen(m_margins.left);
}

void CMarkdownTextCtrl::CreateFonts() {
  auto set = MarkdownFontSet(m_nFontSize, kDpi);
  for (int i = 0; i < kMarkdownFontCount; ++i) {
    Font f;
    f.face = set[size_t(i)].face;
    f.height = set[size_t(i)].height;
    f.weight = set[size_t(i)].weight;
    f.italic = set[size_t(i)].italic;
    m_fonts[size_t(i)] = f;
  }
  m_measurer = std::make_unique<FontMeasurer>(m_fonts);
}

void CMarkdownTextCtrl::MeasureLineHeight() {
  if (!IsCreated()) return;
  m_nLineHeight = m_measurer->LineHeight(MarkdownFont::Normal);
}

const Font& CMarkdownTextCtrl::SegmentFont(const TextSegment& s) const {
  return m_fonts[size_t(GetSegmentFont(s))];
}

bool CMarkdownTextCtrl::OnCreate() {
  SetCursor(Cursor::Stock::IBeam);
  CreateFonts();
  Post(kMsgCreateScrollBar);
  return Window::OnCreate();
}

void CMarkdownTextCtrl::OnDestroy() {
  if (m_nAutoScrollTimer) KillTimer(kAutoScrollTimer);
  m_nAutoScrollTimer = 0;
  Window::OnDestroy();
}

intptr_t CMarkdownTextCtrl::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgCreateScrollBar) {
    CreateScrollBar();
    return 0;
  }
  return Window::OnMessage(message, w, l);
}

void CMarkdownTextCtrl::SetText(const std::string& text) {
  m_sText = text;
  m_nScrollPos = 0;
  m_bLayoutStale = true;
  ClearSelection();
  if (IsCreated()) {
    Invalidate();
    UpdateWindow();
  }
}

void CMarkdownTextCtrl::SetTextColor(Colorref c) {
  m_crText = c;
  if (IsCreated()) Invalidate();
}

void CMarkdownTextCtrl::SetBkColor(Colorref c) {
  m_crBack = c;
  if (IsCreated()) Invalidate();
}

void CMarkdownTextCtrl::SetFontSize(int px) {
  if (px < 8 || px > 72) return;
  m_nFontSize = px;
  CreateFonts();
  MeasureLineHeight();
  m_bLayoutStale = true;
  ClearSelection();
  if (IsCreated()) Invalidate();
}

Rect CMarkdownTextCtrl::GetTextRect() const {
  Rect r = m_rcClient;
  r.left += ScaleForScreen(m_margins.left);
  r.top += ScaleForScreen(m_margins.top);
  r.right -= Metrics::ScrollBarWidth() + ScaleForScreen(m_margins.right);
  r.bottom -= ScaleForScreen(m_margins.bottom);
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

void CMarkdownTextCtrl::ParseMarkdown() {
  MarkdownLayoutInput in;
  in.text = m_sText;
  in.client_width = m_rcClient.Width();
  in.line_height = m_nLineHeight;
  in.screen_dpi = kDpi;
  in.scroll_bar_width = Metrics::ScrollBarWidth();
  in.margins = m_margins;
  MarkdownLayout l = MarkdownLayoutEngine(in, *m_measurer).ParseMarkdown();
  m_lines = std::move(l.lines);
  m_nContentHeight = l.content_height;
  m_lineTops = std::move(l.line_tops);
  m_bLayoutStale = false;
}

void CMarkdownTextCtrl::EnsureLayout() {
  if (!m_bLayoutStale || !IsCreated()) return;
  m_rcClient = GetClientRect();
  if (m_nLineHeight == 0) MeasureLineHeight();
  ParseMarkdown();
  UpdateScrollBar();
}

void CMarkdownTextCtrl::CreateScrollBar() {
  if (!IsCreated() || m_scrollBar.IsCreated()) return;
  const Rect c = GetClientRect();
  const int sb = Metrics::ScrollBarWidth();
  m_scrollBar.Create(this, Rect(c.right - sb, 0, c.right, c.bottom), 1, {},
                     ws::kChild | ws::kVisible | ws::kVertical);
  ApplyControlTheme(m_scrollBar, DarkControlTheme());
  UpdateScrollBar();
}

void CMarkdownTextCtrl::UpdateScrollBar() {
  if (!IsCreated() || !m_scrollBar.IsCreated()) return;
  if (m_rcClient.Height() < m_nContentHeight) {
    m_scrollBar.ShowWindow(true);
    m_scrollBar.SetScrollInfo(0, m_nContentHeight, m_rcClient.Height(), m_nScrollPos);
  } else {
    m_scrollBar.ShowWindow(false);
    m_nScrollPos = 0;
  }
}

bool CMarkdownTextCtrl::IsScrollBarShown() const {
  return m_scrollBar.IsCreated() && m_scrollBar.IsWindowVisible();
}

void CMarkdownTextCtrl::ScrollTo(int pos) {
  const int limit = std::max(0, m_nContentHeight - m_rcClient.Height());
  pos = std::clamp(pos, 0, limit);
  if (pos == m_nScrollPos) return;
  m_nScrollPos = pos;
  if (m_scrollBar.IsCreated()) m_scrollBar.SetScrollPos(pos);
  Invalidate();
}

void CMarkdownTextCtrl::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (o != Orientation::Vertical) return Window::OnScroll(o, code, pos, sender);
  const int lh = m_nLineHeight;
  int p = m_nScrollPos;
  switch (code) {
    case SB_LINEUP: p -= lh; break;
    case SB_LINEDOWN: p += lh; break;
    case SB_PAGEUP: p -= m_rcClient.Height(); break;
    case SB_PAGEDOWN: p += m_rcClient.Height(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = pos; break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = m_nContentHeight; break;
    default: return;
  }
  ScrollTo(p);
}

bool CMarkdownTextCtrl::OnMouseWheel(unsigned, int d, Point) {
  EnsureLayout();
  if (m_nContentHeight <= m_rcClient.Height()) return true;
  if ((d < 0 && m_nWheelRemainder > 0) || (d > 0 && m_nWheelRemainder < 0)) m_nWheelRemainder = 0;
  m_nWheelRemainder += d;
  const int n = m_nWheelRemainder / 120;
  if (n != 0) {
    m_nWheelRemainder %= 120;
    ScrollBy(-3 * n * m_nLineHeight);
  }
  return true;
}

void CMarkdownTextCtrl::OnSize(int cx, int cy) {
  m_rcClient = GetClientRect();
  const int sb = Metrics::ScrollBarWidth();
  if (!m_scrollBar.IsCreated()) Post(kMsgCreateScrollBar);
  else m_scrollBar.MoveWindow(Rect(m_rcClient.right - sb, 0, m_rcClient.right, m_rcClient.bottom));
  m_bLayoutStale = true;
  ClearSelection();
  Invalidate();
}

bool CMarkdownTextCtrl::HasSelection() const {
  return m_anchor.line >= 0 && m_caret.line >= 0 && !(m_anchor == m_caret);
}

void CMarkdownTextCtrl::ClearSelection() {
  const bool had = HasSelection();
  m_anchor = m_caret = TextPos{};
  if (had && IsCreated()) Invalidate(false);
}

void CMarkdownTextCtrl::GetOrderedSelection(TextPos* s, TextPos* e) const {
  TextPos a = m_anchor, b = m_caret;
  if (b.line < a.line || (b.line == a.line && b.ch < a.ch)) std::swap(a, b);
  if (a.line >= 0 && a.line < int(m_lines.size()) && m_lines[size_t(a.line)].isTableRow) a.ch = 0;
  if (b.line >= 0 && b.line < int(m_lines.size()) && m_lines[size_t(b.line)].isTableRow)
    b.ch = int(m_lines[size_t(b.line)].text.size());
  *s = a;
  *e = b;
}

std::vector<int> CMarkdownTextCtrl::GetSegmentPositions(const FormattedLine& l) {
  std::vector<int> xs;
  int x = GetLineLeft(l.indent);
  for (const TextSegment& s : l.segments) {
    xs.push_back(x);
    x += m_measurer->TextWidth(GetSegmentFont(s), s.text);
  }
  xs.push_back(x);
  return xs;
}

int CMarkdownTextCtrl::XFromChar(const FormattedLine& l, const std::vector<int>& xs, int c) {
  if (l.segments.empty()) return GetLineLeft(l.indent);
  if (c < 1) return xs.front();
  if (c >= int(l.text.size())) return xs.back();
  for (size_t i = 0; i < l.segments.size(); ++i) {
    if (c < l.segmentOffsets[i + 1]) {
      const int off = c - l.segmentOffsets[i];
      return xs[i] + m_measurer->TextWidth(GetSegmentFont(l.segments[i]),
                                           std::string_view(l.segments[i].text).substr(0, size_t(off)));
    }
  }
  return xs.back();
}

int CMarkdownTextCtrl::CharFromX(const TextSegment& s, int x) {
  // Boundaries of whole characters; the one after a character is taken when
  // x lies in its right half.
  const MarkdownFont f = GetSegmentFont(s);
  int prev_w = 0;
  for (size_t i = 0; i < s.text.size();) {
    size_t next = i + 1;
    while (next < s.text.size() && (static_cast<unsigned char>(s.text[next]) & 0xC0) == 0x80) ++next;
    const int w = m_measurer->TextWidth(f, std::string_view(s.text).substr(0, next));
    if (x < w) return (x - prev_w) * 2 >= (w - prev_w) ? int(next) : int(i);
    prev_w = w;
    i = next;
  }
  return int(s.text.size());
}

TextPos CMarkdownTextCtrl::HitTest(Point pt) {
  EnsureLayout();
  if (m_lines.empty()) return {};
  const int y = pt.y + m_nScrollPos - ScaleForScreen(m_margins.top);
  TextPos r;
  if (y < 0) return {0, 0};
  const FormattedLine& last = m_lines.back();
  if (y >= m_lineTops.back() + last.height) return {int(m_lines.size()) - 1, int(last.text.size())};
  r.line = FindLineAt(m_lineTops, y);
  const FormattedLine& l = m_lines[size_t(r.line)];
  const int len = int(l.text.size());
  if (l.isTableRow) {
    int total = 0;
    for (int w : l.columnWidths) total += w;
    r.ch = pt.x < GetLineLeft(l.indent) + total / 2 ? 0 : len;
    return r;
  }
  if (l.segments.empty() || l.text.empty()) {
    r.ch = 0;
    return r;
  }
  std::vector<int> xs = GetSegmentPositions(l);
  if (pt.x <= xs.front()) r.ch = 0;
  else if (pt.x >= xs.back()) r.ch = len;
  else {
    for (size_t i = 0; i < l.segments.size(); ++i) {
      if (pt.x < xs[i + 1]) {
        r.ch = l.segmentOffsets[i] + CharFromX(l.segments[i], pt.x - xs[i]);
        break;
      }
    }
  }
  r.ch = std::clamp(r.ch, 0, len);
  if (IsUtf8Continuation(l.text, r.ch)) {
    while (IsUtf8Continuation(l.text, r.ch)) --r.ch;
  }
  return r;
}

void CMarkdownTextCtrl::SelectWordAt(TextPos p) {
  if (p.line < 0 || p.line >= int(m_lines.size())) return;
  const FormattedLine& l = m_lines[size_t(p.line)];
  if (l.isTableRow) {
    m_anchor = {p.line, 0};
    m_caret = {p.line, int(l.text.size())};
  } else {
    if (l.text.empty()) return;
    const int n = int(l.text.size());
    int c = std::min(p.ch, n - 1);
    const bool space = l.text[size_t(c)] == ' ';
    int a = c, b = c;
    while (a > 0 && (l.text[size_t(a - 1)] == ' ') == space) --a;
    while (b < n && (l.text[size_t(b)] == ' ') == space) ++b;
    m_anchor = {p.line, a};
    m_caret = {p.line, b};
  }
  Invalidate(false);
}

void CMarkdownTextCtrl::OnLButtonDown(unsigned, Point pt) {
  SetFocus();
  EnsureLayout();
  const long long now = NowMs();
  const int dbl = Metrics::DoubleClickTime();
  const int dist = std::max(2, Metrics::DragDistance());
  const bool is_double = m_bHadClick && now - m_lastClickTime <= dbl &&
                         std::abs(pt.x - m_ptLastClick.x) <= dist && std::abs(pt.y - m_ptLastClick.y) <= dist;
  m_bHadClick = true;
  m_lastClickTime = now;
  m_ptLastClick = pt;
  if (m_lines.empty()) return;
  TextPos hit = HitTest(pt);
  if (hit.line < 0) return;
  if (is_double) {
    SelectWordAt(hit);
    return;
  }
  const bool had = HasSelection();
  m_anchor = m_caret = hit;
  m_bDragging = true;
  m_ptLastMouse = pt;
  SetCapture();
  if (had) Invalidate(false);
}

void CMarkdownTextCtrl::OnLButtonDblClk(unsigned keys, Point pt) {
  SetFocus();
  EnsureLayout();
  m_bHadClick = true;
  m_lastClickTime = NowMs();
  m_ptLastClick = pt;
  TextPos hit = HitTest(pt);
  if (hit.line >= 0) SelectWordAt(hit);
}

void CMarkdownTextCtrl::OnMouseMove(unsigned keys, Point pt) {
  if (!m_bDragging) return;
  if (!(keys & MK_LBUTTON)) {
    EndDrag();
    return;
  }
  m_ptLastMouse = pt;
  UpdateAutoScroll(pt);
  TextPos hit = HitTest(pt);
  if (hit.line >= 0 && !(hit == m_caret)) {
    m_caret = hit;
    Invalidate(false);
  }
}

void CMarkdownTextCtrl::OnLButtonUp(unsigned, Point) {
  if (m_bDragging) EndDrag();
}

void CMarkdownTextCtrl::EndDrag() {
  if (m_nAutoScrollTimer) KillTimer(kAutoScrollTimer);
  m_nAutoScrollTimer = 0;
  m_bDragging = false;
  if (GetCapture() == this) ReleaseCapture();
}

void CMarkdownTextCtrl::UpdateAutoScroll(Point pt) {
  const Rect tr = GetTextRect();
  if (!m_bDragging || m_nContentHeight <= m_rcClient.Height() || (pt.y >= tr.top && pt.y <= tr.bottom)) {
    if (m_nAutoScrollTimer) KillTimer(kAutoScrollTimer);
    m_nAutoScrollTimer = 0;
    return;
  }
  if (!m_nAutoScrollTimer) {
    SetTimer(kAutoScrollTimer, 50);
    m_nAutoScrollTimer = kAutoScrollTimer;
  }
}

void CMarkdownTextCtrl::OnTimer(int id) {
  if (id != kAutoScrollTimer) return Window::OnTimer(id);
  const Rect tr = GetTextRect();
  int d = 0;
  if (m_bDragging && m_nContentHeight > m_rcClient.Height()) {
    if (m_ptLastMouse.y < tr.top) d = m_ptLastMouse.y - tr.top;
    else if (m_ptLastMouse.y > tr.bottom) d = m_ptLastMouse.y - tr.bottom;
  }
  if (d == 0) {
    KillTimer(kAutoScrollTimer);
    m_nAutoScrollTimer = 0;
    return;
  }
  const int lh = m_nLineHeight > 0 ? m_nLineHeight : ScaleForScreen(16);
  const int step = std::clamp(std::abs(d), lh / 2, 3 * lh);
  const int before = m_nScrollPos;
  ScrollBy(d < 0 ? -step : step);
  if (m_nScrollPos == before) {
    KillTimer(kAutoScrollTimer);
    m_nAutoScrollTimer = 0;
    return;
  }
  TextPos hit = HitTest(m_ptLastMouse);
  if (hit.line >= 0 && !(hit == m_caret)) m_caret = hit;
  Invalidate(false);
}

std::string CMarkdownTextCtrl::GetSelectedText() {
  if (!HasSelection()) return {};
  TextPos s, e;
  GetOrderedSelection(&s, &e);
  std::string out;
  for (int i = s.line; i <= e.line && i < int(m_lines.size()); ++i) {
    const FormattedLine& l = m_lines[size_t(i)];
    if (i > s.line && !l.isContinuation) out += "\r\n";
    const int n = int(l.text.size());
    const int a = std::clamp(i == s.line ? s.ch : 0, 0, n);
    const int b = std::clamp(i == e.line ? e.ch : n, 0, n);
    if (b > a) out += l.text.substr(size_t(a), size_t(b - a));
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r' || out.back() == '\n'))
    out.pop_back();
  return out;
}

void CMarkdownTextCtrl::Copy() {
  std::string t = GetSelectedText();
  if (!t.empty()) Clipboard::SetText(t);
}

void CMarkdownTextCtrl::SelectAll() {
  EnsureLayout();
  if (m_lines.empty()) return;
  m_anchor = {0, 0};
  m_caret = {int(m_lines.size()) - 1, int(m_lines.back().text.size())};
  Invalidate(false);
}

bool CMarkdownTextCtrl::HandleNavigationKey(int key) {
  EnsureLayout();
  if (m_rcClient.Height() >= m_nContentHeight) return false;
  const int line = m_nLineHeight < 1 ? 16 : m_nLineHeight;
  const int page = std::max(line, m_rcClient.Height() - line);
  switch (key) {
    case vk::kPrior: ScrollBy(-page); return true;
    case vk::kNext: ScrollBy(page); return true;
    case vk::kUp: ScrollBy(-line); return true;
    case vk::kDown: ScrollBy(line); return true;
    case vk::kHome: ScrollTo(0); return true;
    case vk::kEnd: ScrollTo(m_nContentHeight); return true;
    default: return false;
  }
}

void CMarkdownTextCtrl::OnKeyDown(int key, bool repeat, unsigned keys) {
  if (keys & MK_CONTROL) {
    if (key == 'C' || key == vk::kInsert) return Copy();
    if (key == 'A') return SelectAll();
  }
  if (!HandleNavigationKey(key)) Window::OnKeyDown(key, repeat, keys);
}

void CMarkdownTextCtrl::OnContextMenu(Window*, Point screen) {
  EnsureLayout();
  if (screen.x == -1 && screen.y == -1) {
    const Rect c = GetClientRect();
    screen = ClientToScreen(Point(c.Width() / 2, c.Height() / 2));
  }
  Menu m;
  m.Append(MenuItem(kCmdCopy, "&Copy\tCtrl+C", false, HasSelection()));
  m.AppendSeparator();
  m.Append(MenuItem(kCmdSelectAll, "Select &All\tCtrl+A"));
  const int cmd = m.TrackPopup(this, screen);
  if (cmd == kCmdCopy) Copy();
  else if (cmd == kCmdSelectAll) SelectAll();
}

void CMarkdownTextCtrl::OnPaint(Dc& target) {
  m_rcClient = GetClientRect();
  MemoryDc mem(target, m_rcClient);
  Dc& dc = mem.dc();
  dc.SetTextColor(m_crText);
  dc.SetBkMode(BkMode::Transparent);
  dc.FillSolidRect(m_rcClient, m_crBack);
  if (m_nLineHeight == 0) MeasureLineHeight();
  if (m_bLayoutStale) {
    ParseMarkdown();
    UpdateScrollBar();
  }
  dc.IntersectClipRect(GetTextRect());
  TextPos s, e;
  GetOrderedSelection(&s, &e);
  const bool any = HasSelection();
  const int cw = m_rcClient.Width();
  const int ch = m_rcClient.Height();
  const Rect text_rect = GetTextRect();
  int y = ScaleForScreen(m_margins.top) - m_nScrollPos;
  const Pen grid(PenStyle::Solid, 1, kGrid);
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const FormattedLine& l = m_lines[i];
    if (y >= ch) break;
    if (y + l.height > 0) {
      const bool selected = any && int(i) >= s.line && int(i) <= e.line;
      if (l.isRule) {
        const int x0 = ScaleForScreen(m_margins.left);
        const int x1 = cw - ScaleForScreen(m_margins.right) - Metrics::ScrollBarWidth();
        if (selected) dc.FillSolidRect(Rect(x0, y, x1, y + l.height), kSelection);
        dc.SelectPen(grid);
        dc.Line(Point(x0, y + l.height / 2), Point(x1, y + l.height / 2));
      } else if (l.isTableRow) {
        const int x0 = GetLineLeft(l.indent);
        int total = 0;
        for (int w : l.columnWidths) total += w;
        const int right = x0 + total, bottom = y + l.height;
        if (l.isTableHeader) dc.FillSolidRect(Rect(x0, y, right, bottom), kHeaderFill);
        if (selected) dc.FillSolidRect(Rect(x0, y, right, bottom), kSelection);
        dc.SelectPen(grid);
        if (l.isFirstTableRow) dc.Line(Point(x0, y), Point(right, y));
        dc.Line(Point(x0, bottom - 1), Point(right, bottom - 1));
        dc.Line(Point(x0, y), Point(x0, bottom));
        dc.SelectFont(m_fonts[size_t(l.isTableHeader ? MarkdownFont::Bold : MarkdownFont::Normal)]);
        int x = x0;
        for (size_t c = 0; c < l.cells.size(); ++c) {
          const int w = c < l.columnWidths.size() ? l.columnWidths[c] : 0;
          const int align = c < l.columnAligns.size() ? l.columnAligns[c] : 0;
          unsigned flags = dt::kWordBreak | dt::kNoPrefix;
          if (align == 1) flags |= dt::kCenter;
          else if (align == 2) flags |= dt::kRight;
          dc.DrawText(l.cells[c], Rect(x + ScaleForScreen(6), y + ScaleForScreen(4), x + w - ScaleForScreen(6),
                                       bottom - ScaleForScreen(2)),
                      flags);
          x += w;
          dc.Line(Point(x - 1, y), Point(x - 1, bottom));
        }
      } else {
        std::vector<int> xs = GetSegmentPositions(l);
        if (selected) {
          const int a = int(i) == s.line ? XFromChar(l, xs, s.ch) : 0;
          const int b = int(i) == e.line ? XFromChar(l, xs, e.ch) : text_rect.right;
          if (a < b) dc.FillSolidRect(Rect(a, y, b, y + l.height), kSelection);
        }
        if (l.isQuote) {
          const int qx = ScaleForScreen(m_margins.left) + ScaleForScreen(2);
          dc.FillSolidRect(Rect(qx, y + ScaleForScreen(1), qx + ScaleForScreen(3), y + l.height - ScaleForScreen(1)),
                           kQuoteBar);
        }
        for (size_t k = 0; k < l.segments.size(); ++k) {
          const TextSegment& seg = l.segments[k];
          dc.SelectFont(SegmentFont(seg));
          dc.SetTextColor(seg.code ? kCodeText : m_crText);
          dc.TextOut(xs[k], y, seg.text);
        }
        dc.SetTextColor(m_crText);
      }
    }
    y += l.height;
  }
  mem.Flush();
}

}  // namespace wyl::help

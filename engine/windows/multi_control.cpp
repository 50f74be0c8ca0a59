// The parameter panel window: row layout, drawing by row type, mouse editing
// and the in-place editors, with every change posted to the parent.
#include "engine/windows/multi_control.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/graph_parameter.h"
#include "engine/windows/black_xy_slider_inline.h"
#include "painting/panel_row_math.h"

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/font.h"
#include "platform/gui/menu.h"
#include "platform/gui/metrics.h"

namespace wyl::engine {

namespace {

constexpr Colorref kGreyed = RGB(162, 167, 180);
constexpr Colorref kFrame = RGB(64, 64, 64);
constexpr Colorref kBoxFill = RGB(203, 207, 218);
constexpr Colorref kCheckFrame = RGB(30, 31, 32);
constexpr Colorref kBlue = RGB(86, 152, 223);
constexpr Colorref kMarkDot = RGB(231, 92, 82);
constexpr int kRepaintMessage = msg::kUser + 2;

// Item k of a '|'-separated label; when the items run out the last repeats.
std::string LabelItem(const std::string& label, int k) {
  std::string rest = label;
  for (int i = 0;; ++i) {
    const size_t bar = rest.find('|', 1);
    const std::string item = bar == std::string::npos ? rest : rest.substr(0, bar);
    if (i == k) return item;
    if (bar == std::string::npos) return item;
    rest = rest.substr(bar + 1);
  }
}

int ItemCount(const std::string& label) { return int(std::count(label.begin(), label.end(), '|')) + 1; }

int BaseType(int type) { return type >= kKindDisabledOffset && type < 250 ? type - kKindDisabledOffset : type; }

bool IsSlider(int t) { return t == 0 || t == 11 || t == 13 || t == 14; }
bool IsCheck(int t) { return t == 1 || t == 6 || t == 18; }
bool IsPad(int t) { return t == 15 || t == 20 || t == 21; }

}  // namespace

CMultiControl::CMultiControl() = default;

void CMultiControl::RequestRepaint() {
  if (!IsCreated()) return;
  // Rows may be refilled on the thread that loads an effect; the window is
  // only touched on the UI thread.
  if (Application::IsUiThread()) {
    Invalidate();
  } else {
    Post(kRepaintMessage, 0, 0);
  }
}
CMultiControl::~CMultiControl() {
  if (m_pEditor) m_pEditor->Detach();
  if (m_pList) m_pList->Detach();
}

bool CMultiControl::CreatePanel(NativeHandle parent, const Rect& rect) {
  if (!parent || IsCreated()) return false;
  m_hParent = parent;
  if (!CreateInHandle(parent, rect, kControlId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void CMultiControl::SetRowCount(int count) {
  std::lock_guard lock(m_Lock);
  CPanelRows::SetRowCount(count);
  RequestRepaint();
}

void CMultiControl::SetRow(int i, const std::string& label, double value, double min, double max, int row_type,
                           double aux) {
  std::lock_guard lock(m_Lock);
  if (m_nEditRow == i) CloseEditor(false);
  m_nEntryRow = -1;
  m_dSaved = 0;
  m_nExpandedPad = -1;
  const int t = BaseType(row_type);
  if (t == 13) {  // the inverse-logarithmic slider is always 0..10
    min = 0;
    max = 10;
  }
  CPanelRows::SetRow(i, label, value, min, max, row_type, aux);
  if (Row* r = GetRow(i)) {
    if (t == 11 || t == 13 || t == 14) r->second = PositionFromValue(t, r->value, r->min, r->max);
  }
  RequestRepaint();
}

void CMultiControl::SetRowChanged(int i, int mark) {
  std::lock_guard lock(m_Lock);
  CPanelRows::SetRowChanged(i, mark);
  RequestRepaint();
}

void CMultiControl::SetRowValue(int i, double value) {
  std::lock_guard lock(m_Lock);
  CPanelRows::SetRowValue(i, value);
  if (Row* r = GetRow(i)) {
    const int t = BaseType(r->type);
    if (t == 11 || t == 13 || t == 14) r->second = PositionFromValue(t, r->value, r->min, r->max);
  }
  RequestRepaint();
}

double CMultiControl::ValueFromPosition(int type, double p, double min, double max) {
  return panel::ValueFromKnob(type, p, min, max);
}

double CMultiControl::PositionFromValue(int type, double v, double min, double max) {
  return panel::KnobFromValue(type, v, min, max);
}

std::string CMultiControl::FormatValue(int i) const {
  if (i < 0 || i >= GetRowCount()) return {};
  const Row& r = const_cast<CMultiControl*>(this)->GetRow(i)[0];
  return panel::FormatSliderValue(BaseType(r.type), r.value, r.min, r.max, r.aux);
}

Rect CMultiControl::GetRowRect(int i) const {
  return i >= 0 && i < int(m_Layout.size()) ? m_Layout[size_t(i)].rect : Rect();
}

Rect CMultiControl::GetRowHitRect(int i) const {
  return i >= 0 && i < int(m_Layout.size()) ? m_Layout[size_t(i)].hit : Rect();
}

bool CMultiControl::IsRowEditable(int i) const {
  if (i < 0 || i >= GetRowCount() || !IsWindowEnabled()) return false;
  const int t = GetRowType(i);
  return t != kKindDivider && t < kKindDisabledOffset && IsRowEnabled(i);
}

void CMultiControl::Layout() {
  const Rect client = IsCreated() ? GetClientRect() : Rect(0, 0, 200, 300);
  const int n = GetRowCount();
  m_Layout.assign(size_t(kMaxRows), RowLayout{});
  int R = 0;
  for (int i = 0; i < n; ++i) {
    Row& r = *GetRow(i);
    const int t = BaseType(r.type);
    if (t == kKindDivider) continue;
    const int W = client.Width() - (r.changed ? 35 : 15);
    const int y = client.top + 7 + m_nScroll + R;
    Rect rect(0, y - 5, W, y + 10);
    int step = 25;
    switch (t) {
      case 0: case 11: case 13: case 14:
        if (t == 0 && r.aux == 10) {
          rect = Rect(0, y + 6, W, y + 17);
          step = 32;
        } else {
          rect = Rect(0, y + 7, W, y + 22);
          step = 40;
        }
        break;
      case 1: case 6: case 18: {
        rect = Rect(0, y - 5, W, y + 15);
        const int next = i + 1 < n ? GetRowType(i + 1) : -1;
        step = next == 1 || next == 151 ? 20 : 25;
        break;
      }
      case 3: {
        const int k = std::max(1, int(r.max) + 1);
        rect = Rect(0, y - 5, W, y - 5 + 17 * k);
        step = 17 * k + 10;
        break;
      }
      case 7: rect = Rect(r.aux == 10 ? 0 : 60, y - 5, W, y + 10); break;
      case 8: rect = Rect(0, y - 5, W, y + 15); step = 26; break;
      case 9: rect = Rect(0, y - 5, W, y + 15); break;
      case 10: case 17: {
        int h = 0;
        if (IsCreated()) {
          Bitmap scratch(1, 1);
          Dc measure(scratch);
          measure.SelectFont(Font{"Arial", -11});
          std::string text = r.label;
          std::replace(text.begin(), text.end(), '|', '\n');
          Rect m(0, 0, client.right, 500);
          measure.DrawText(text, m, dt::kWordBreak | dt::kCalcRect | dt::kNoPrefix);
          h = m.Height();
        } else {
          h = 14;
        }
        if (t == 10) {
          rect = Rect(0, y - 5, W, y + h + 10);
          step = h + 25;
        } else {
          rect = Rect(0, y - 5, W, y - 5 + std::max(40, h));
          step = std::max(40, h) + 8;
        }
        break;
      }
      case 12: {
        // A label whose first '&' is its last character makes tall buttons.
        const size_t amp = r.label.find('&');
        const bool tall = amp != std::string::npos && amp + 1 == r.label.size();
        rect = Rect(0, y - 5, W, tall ? y + 35 : y + 15);
        step = tall ? 50 : 30;
        break;
      }
      case 15: case 20: case 21: rect = Rect(0, y - 5, W, y - 5 + W); step = W + 10; break;
      case 16: rect = Rect(100, y - 5, W, y + 10); break;
      case 19: rect = Rect(0, y - 5, W, y - 5 + int(r.max)); step = std::max(0, int(r.max)); break;
      case 22: rect = Rect(0, y - 5, W, y + 15); step = 30; break;
      case 23: {
        const int lines = std::max(0, int(r.aux));
        rect = Rect(0, y - 5, W, y - 5 + 40 * lines + 20);
        step = 40 * lines + 30;
        break;
      }
      case 24: rect = Rect(0, y - 5, W, y + 12); step = 27; break;
      default: break;  // 2, 4, 5 and the kinds the panel shows as plain rows
    }
    m_Layout[size_t(i)].rect = rect;
    // Sliders are pressed anywhere on their caption and bar.
    m_Layout[size_t(i)].hit = IsSlider(t) ? Rect(0, y - 10, W, rect.bottom + 4) : rect;
    R += step;
  }
  m_nContentHeight = R + 7;
}

bool CMultiControl::OnEraseBackground(Dc&) { return true; }

void CMultiControl::OnPaint(Dc& dc) {
  std::lock_guard lock(m_Lock);
  const Rect client = GetClientRect();
  MemoryDc mem(dc, client);
  Dc& d = mem.dc();
  d.FillSolidRect(client, m_crBack);
  // The scroll offset stays inside what the content allows.
  Layout();
  const int minScroll = std::min(0, client.Height() - m_nContentHeight);
  if (m_nScroll < minScroll || m_nScroll > 0) {
    m_nScroll = std::clamp(m_nScroll, minScroll, 0);
    Layout();
  }
  d.SelectFont(Font{"Arial", -11});
  d.SetBkMode(BkMode::Transparent);
  m_nArrowRow = m_nArrowTarget = -1;
  for (int i = 0; i < GetRowCount(); ++i) {
    if (BaseType(GetRowType(i)) == kKindDivider) continue;
    DrawRow(d, i, IsRowEditable(i));
    if (GetRow(i)->changed) {  // the marker dot
      const Rect& rc = m_Layout[size_t(i)].rect;
      FillDisc(d, 8, rc.right + 12, (rc.top + rc.bottom) / 2, kMarkDot);
    }
  }
  m_ThumbHit = Rect();
  if (minScroll < 0) {  // the panel's own scroll bar
    const Rect track(client.right - 12, client.top, client.right, client.bottom);
    d.FillSolidRect(track, m_bThumbHover || m_bThumbDrag ? RGB(72, 77, 90) : RGB(92, 97, 110));
    const int L = std::max(16, client.Height() + minScroll);
    const int top = std::max(0, int((client.Height() - L) * double(m_nScroll) / minScroll));
    const int bottom = std::min(client.Height(), L + top);
    Rect thumb(track.left + 3, top + 2, track.right - 3, bottom - 2);
    const Colorref colour = m_bThumbDrag ? RGB(212, 217, 230) : m_bThumbHover ? RGB(192, 197, 210) : RGB(162, 167, 180);
    Rect body = thumb;
    int w = thumb.Width();
    if (w > 3) {
      // Rounded ends: the body shortened by its width at both ends and
      // discs of that diameter at the new ends.
      if (w % 2) ++w;
      body.right = body.left + w;
      body.top += w;
      body.bottom -= w;
      const int cx = body.left + w / 2;
      FillDisc(d, w, cx, body.top, colour);
      FillDisc(d, w, cx, body.bottom, colour);
    }
    if (body.bottom > body.top) d.FillSolidRect(body, colour);
    thumb.InflateRect(3, 2);
    m_ThumbHit = thumb;
  }
  DrawLinkArrow(d, client);
}

int CMultiControl::MinScroll() const {
  return std::min(0, GetClientRect().Height() - m_nContentHeight);
}

void CMultiControl::ScrollThumbTo(int y) {
  const int minScroll = MinScroll();
  const int L = std::max(16, GetClientRect().Height() + minScroll);
  const int a = GetClientRect().Height() - L;
  if (a > 0) m_nScroll = std::clamp(int((y - L / 2) / double(a) * minScroll), minScroll, 0);
}

void CMultiControl::DrawRow(Dc& d, int i, bool enabled) {
  Row& r = *GetRow(i);
  const int t = BaseType(r.type);
  const Rect rc = m_Layout[size_t(i)].rect;
  const Colorref text = enabled ? RGB(0, 0, 0) : kGreyed;
  const Colorref frame = enabled ? kFrame : kGreyed;
  const Colorref markFrame = enabled ? kCheckFrame : kGreyed;
  d.SetTextColor(text);
  auto box = [&](const Rect& b, bool fill) {
    if (fill && enabled) d.FillSolidRect(b, kBoxFill);
    d.FrameRect(b, frame);
  };
  const unsigned one = dt::kSingleLine | dt::kVCenter | dt::kNoPrefix;
  switch (t) {
    case 0: case 11: case 13: case 14: {
      const int y = rc.top - (t == 0 && r.aux == 10 ? 6 : 7);
      const Rect caption(0, y - 10, rc.right, y + 10);
      // A symmetric range snaps a value next to zero to exactly zero.
      if (t == 0 && r.min == -r.max && r.value > -0.01 && r.value < 0.01) r.value = 0;
      d.DrawText(r.label, caption, dt::kSingleLine | dt::kNoPrefix);
      if (i == m_nEntryRow) {
        // The entry box; while the replace flag is set the typed text is
        // highlighted (or a caret stands for an empty text).
        const Rect entry(rc.right - 40, y - 12, rc.right + 4, y + 6);
        d.FillSolidRect(entry, RGB(220, 220, 220));
        Rect typed = caption;
        int highlightTop = entry.top + 2;
        if (typed.top < GetClientRect().top) {
          typed.OffsetRect(0, 2);
          highlightTop = 1;
        }
        if (m_bReplace) {
          const Size ext = d.GetTextExtent(m_sTyped);
          if (m_sTyped.empty()) {
            d.FillSolidRect(Rect(entry.left, entry.top + 1, entry.left + 1, entry.bottom - 1), RGB(82, 87, 100));
          } else {
            d.FillSolidRect(Rect(rc.right - ext.cx - 2, highlightTop, rc.right + 2, highlightTop + ext.cy), RGB(82, 87, 100));
          }
          d.SetTextColor(RGB(255, 255, 255));
        }
        d.DrawText(m_sTyped, typed, dt::kSingleLine | dt::kRight | dt::kNoPrefix);
        d.SetTextColor(text);
      } else {
        d.DrawText(FormatValue(i), caption, dt::kSingleLine | dt::kRight | dt::kNoPrefix);
      }
      int style = 0;
      if (t == 0) style = r.aux == 10 ? 1 : r.aux == 20 ? 2 : r.aux == 30 ? 3 : r.aux == 40 ? 4 : 0;
      DrawSliderBar(d, rc, t == 0 ? r.value : r.second, r.min, r.max, enabled, style);
      break;
    }
    case 1: case 6: case 18:
      DrawCheckBox(d, r, rc, markFrame, enabled);
      break;
    case 2: {
      Colorref fill = m_crLabel1;
      Colorref tc = m_crLabel2;
      if (r.value == 2) fill = RGB(211, 103, 79), tc = RGB(250, 250, 250);
      if (r.value == 1) fill = RGB(86, 152, 223), tc = RGB(250, 250, 250);
      if (!enabled) fill = kGreyed, tc = RGB(132, 137, 150);
      d.FillSolidRect(rc, fill);
      d.SetTextColor(tc);
      d.DrawText(r.label, rc, one | dt::kCenter);
      break;
    }
    case 3: {
      const int n = std::max(1, int(r.max) + 1);
      const bool list = r.aux == 10;
      for (int k = 0; k < n; ++k) {
        const Rect o(rc.left, rc.top + 17 * k, rc.right, rc.top + 17 * k + 17);
        DrawOptionLine(d, r, k, LabelItem(r.label, k), o, markFrame, list, enabled);
      }
      if (list && rc.Height() > 5) d.FrameRect(rc, RGB(90, 90, 90));
      break;
    }
    case 24: {
      const int n = r.max < 0 ? 1 : int(r.max) + 1;
      const int w = rc.Width() / std::max(1, n);
      for (int k = 0; k < n; ++k)
        DrawOptionSegment(d, r, k, LabelItem(r.label, k), Rect(k * w, rc.top, k * w + w, rc.bottom), markFrame,
                          enabled);
      if (m_nSelected == i && r.aux >= 50 && r.aux < 70) {
        m_nArrowRow = i;
        m_nArrowTarget = int(r.aux) - 50;
      }
      break;
    }
    case 4: {
      d.DrawText(r.label, rc, one);
      const Colorref c = enabled ? static_cast<Colorref>(r.value) & 0xFFFFFF : kGreyed;
      // A swatch rounded at both ends by discs of the row's height.
      const int h = rc.Height();
      const int cy = rc.top + h / 2;
      d.FillSolidRect(Rect(rc.right - 70, rc.top, rc.right - 15, rc.bottom), c);
      FillDisc(d, h, rc.right - 70, cy, c);
      FillDisc(d, h, rc.right - 15, cy, c);
      break;
    }
    case 23: {
      const Rect grid(rc.left, rc.top, rc.right, rc.bottom - 20);
      DrawImageGrid(d, i, grid, enabled);
      const Rect bar(0, rc.bottom - 15, rc.right - 24, rc.bottom);
      if (enabled) d.FillSolidRect(bar, RGB(205, 208, 214));
      d.FrameRect(bar, enabled ? kFrame : kGreyed);
      std::string name = r.label;
      const size_t cut = name.find_last_of("/\\");
      if (cut != std::string::npos) name = name.substr(cut + 1);
      d.SetTextColor(enabled ? RGB(0, 0, 0) : kGreyed);
      d.DrawText(name, Rect(bar.left + 5, bar.top, bar.right - 5, bar.bottom), one | dt::kEndEllipsis);
      const Rect button(rc.right - 20, rc.bottom - 15, rc.right, rc.bottom);
      const bool pressed = m_nPressedBrowse == i;
      d.FillSolidRect(button, pressed ? RGB(154, 157, 163) : RGB(132, 137, 150));
      if (pressed) d.Draw3dRect(button, RGB(32, 32, 32), RGB(150, 150, 150));
      else d.Draw3dRect(button, RGB(150, 150, 150), RGB(32, 32, 32));
      if (!enabled) d.FrameRect(button, kGreyed);
      d.SetTextColor(RGB(0, 0, 0));
      d.DrawText("...", button, one | dt::kCenter);
      break;
    }
    case 5: {
      const Rect b(rc.left, rc.top, rc.right - 24, rc.bottom);
      if (enabled && int(r.aux) == 1) d.FillSolidRect(b, RGB(212, 151, 153));
      d.FrameRect(b, frame);
      std::string name = r.label;
      const size_t cut = name.find_last_of('\\');
      if (cut != std::string::npos) name = name.substr(cut + 1);
      d.DrawText(name, Rect(b.left + 5, b.top, b.right - 5, b.bottom), one | dt::kPathEllipsis);
      const Rect button(rc.right - 20, rc.top, rc.right, rc.bottom);
      const bool pressed = m_nPressedBrowse == i;
      d.FillSolidRect(button, RGB(132, 137, 150));
      if (pressed) d.Draw3dRect(button, RGB(32, 32, 32), RGB(150, 150, 150));
      else d.Draw3dRect(button, RGB(150, 150, 150), RGB(32, 32, 32));
      if (!enabled) d.FrameRect(button, kGreyed);
      d.SetTextColor(RGB(0, 0, 0));
      d.DrawText("...", button, one | dt::kCenter);
      break;
    }
    case 7: case 16: {
      const Rect b(rc.left, rc.top - 2, rc.right, rc.bottom + 2);
      box(b, true);
      std::string shown = r.label;
      if (t == 16) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d", int(r.value));
        shown = buf;
      }
      d.DrawText(shown, Rect(b.left + 5, b.top, b.right - 5, b.bottom), one);
      if (t == 16) d.DrawText(r.label, Rect(0, b.top, 95, b.bottom), one);
      if (t == 7 && r.aux != 10) d.DrawText("Label", Rect(0, b.top, 55, b.bottom), one);
      break;
    }
    case 8: case 9: {
      if (t == 9 && !enabled) {
        d.FrameRect(rc, kGreyed);
        break;
      }
      const int sb = Metrics::ScrollBarWidth();
      const Rect b(rc.left, rc.top, rc.right - sb, rc.bottom);
      box(b, true);
      const std::string shown = t == 8 ? LabelItem(r.label, int(r.value)) : r.label;
      d.DrawText(shown, Rect(b.left + 4, b.top + 1, b.right - 5, b.bottom + 1), one);
      const Rect arrow(b.right - 1, rc.top, rc.right, rc.bottom);
      if (enabled) d.FillSolidRect(arrow, RGB(86, 152, 233));
      d.FrameRect(arrow, frame);
      if (t == 8 && int(r.aux) == 1) {
        // The stepper left of the arrow button: its halves lower and raise.
        const Rect st(arrow.left - arrow.Width() - 11, arrow.top, arrow.left + 1, arrow.bottom);
        const int half = st.left + st.Width() / 2;
        if (enabled) {
          d.FillSolidRect(st, RGB(172, 174, 182));
          if (m_nStepperHalf == 1 && m_nSelected == i) d.FillSolidRect(Rect(st.left, st.top, half, st.bottom), RGB(132, 168, 199));
          if (m_nStepperHalf == 2 && m_nSelected == i) d.FillSolidRect(Rect(half, st.top, st.right, st.bottom), RGB(132, 168, 199));
        }
        d.Draw3dRect(st, RGB(64, 65, 65), RGB(64, 64, 64));
        const int yc = (st.top + st.bottom - 2) / 2;
        const int x1 = st.left + st.Width() / 4, x2 = st.left + st.Width() / 2 + st.Width() / 4 - 1;
        for (int c = 0; c < 3; ++c)
          for (int k = -c; k <= c; ++k) {
            d.SetPixel(Point(x1 - 2 + c, yc + k), RGB(64, 64, 64));
            d.SetPixel(Point(x2 + 2 - c, yc + k), RGB(64, 64, 64));
          }
        d.FillSolidRect(Rect(half - 1, st.top, half, st.bottom), RGB(120, 120, 120));
      }
      const int ax = (arrow.left + arrow.right - 4) / 2, ay = (arrow.top + arrow.bottom - 2) / 2;
      for (int k = 0; k < 3; ++k) {
        for (int x = 0; x < 5 - 2 * k; ++x) d.SetPixel(Point(ax + k + x, ay + k), enabled ? 0 : RGB(190, 192, 199));
      }
      break;
    }
    case 10: case 17: {
      d.SetTextColor(enabled ? RGB(32, 32, 32) : kGreyed);
      std::string shown = r.label;
      if (t == 10) std::replace(shown.begin(), shown.end(), '|', '\n');
      if (t == 17) box(rc, true);
      const Rect in = t == 17 ? Rect(rc.left + 5, rc.top + 2, rc.right - 5, rc.bottom) : rc;
      d.DrawText(shown, in, dt::kWordBreak | dt::kNoPrefix);
      break;
    }
    case 12: {
      const int n = std::max(1, int(r.max));
      const int w = rc.Width() / n;
      for (int k = 0; k < n; ++k) {
        const Rect b(k * w, rc.top, k * w + w - (n > 1 ? 3 : 0), rc.bottom);
        DrawButton(d, LabelItem(r.label, k), b, enabled, m_nSelected == i && int(r.value) == k + 1);
      }
      break;
    }
    case 22: {
      char buf[256];
      std::snprintf(buf, sizeof buf, "%s: %.2f, %.2f", r.label.c_str(), r.value, r.second);
      DrawButton(d, buf, rc, enabled, m_nSelected == i);
      break;
    }
    case 20: case 21: {
      CBlackXYSliderInline pad;
      pad.AddStop(0, 255, RGB(255, 0, 0));
      pad.AddStop(255, 255, RGB(0, 0, 255));
      pad.AddStop(127, 0, RGB(0, 255, 0));
      pad.m_bAutoLight = 1;
      if (t == 21) {
        pad.m_bSphere = 0;
        pad.m_bCrosshair = 1;
      }
      pad.SetSize(rc.Width(), rc.Height());
      const float span = float(r.max - r.min);
      const float fx = span != 0 ? float(r.value - r.min) / span : 0, fy = span != 0 ? float(r.second - r.min) / span : 0;
      pad.SetPosition(int(fx * 255), int(fy * 255));
      pad.Draw(d, rc.left, rc.top, rc.Width(), rc.Height());
      break;
    }
    case 15:
      DrawPad(d, i, rc, enabled);
      break;
    default: break;  // spacers and kinds the panel does not show
  }
}

int CMultiControl::HitRow(Point pt) const {
  for (int i = 0; i < GetRowCount() && i < int(m_Layout.size()); ++i) {
    const Rect& h = m_Layout[size_t(i)].hit;
    if (!h.IsRectEmpty() && h.PtInRect(pt)) return i;
  }
  return -1;
}

void CMultiControl::Notify(int code) {
  int pos = 0;
  if (m_nSelected >= 0) pos = int(GetValue(m_nSelected)) & 0xFFFF;
  PostMessageTo(m_hParent, msg::kHScroll, msg::PackWParam(code, pos), reinterpret_cast<intptr_t>(GetHandle()));
}

void CMultiControl::Changed() {
  Invalidate();
  Notify(kCodeFinished);
}

void CMultiControl::DragTo(int i, Point pt) {
  Row& r = *GetRow(i);
  const int t = BaseType(r.type);
  const Rect& rc = m_Layout[size_t(i)].rect;
  if (IsSlider(t)) {
    // Relative to the press: the bar moves by the range per bar width.
    m_nCurrentX = pt.x;
    const int d = pt.x - m_nPressX;
    const double w = std::max(1, rc.Width() + 1);
    const double span = r.max - r.min;
    double g = m_dDragStart + span / w * d;
    if (t == 0 && span >= 99) {  // coarse ranges step by 0.1, very coarse ones by 1
      const bool whole = span >= 250;
      auto cut = [&](double x) { return whole ? std::trunc(x) : std::trunc(x * 10) * 0.1; };
      g = cut(g);
      m_dDragStart = cut(m_dDragStart);
    }
    const double current = t == 0 ? r.value : r.second;
    // Set whenever it differs from what the row shows, so that a drag back
    // to the press point returns to the starting value.
    if (g == current) return;
    g = std::clamp(g, r.min, r.max);
    if (t == 0) {
      r.value = g;
      // A row whose aux is above 999 drives the sliders that follow it.
      if (r.aux > 999) {
        const int n = int(r.aux / 1000);
        for (int k = i + 1; k <= i + n && k < kMaxRows; ++k) {
          if (GetRowType(k) == 0) GetRow(k)->value = std::clamp(r.value, GetRow(k)->min, GetRow(k)->max);
        }
      }
    } else {
      r.second = g;
      r.value = ValueFromPosition(t, g, r.min, r.max);
    }
    Notify(kCodeChanging);
  } else if (IsPad(t)) {
    // Ctrl held: only the fractions follow the pointer.
    SetPad(i, pt, Application::IsKeyDown(vk::kControl));
    Notify(kCodeChanging);
  }
  Invalidate();
}

void CMultiControl::OnLButtonDown(unsigned, Point pt) {
  // No lock here: the pop-ups below are modal, and a thread refilling the
  // rows must not wait for them.
  CloseEditor(true);
  SetFocus();
  if (m_nEntryRow >= 0) {  // a press ends keyboard entry
    m_nCurrentRow = m_nEntryRow;
    m_nSelected = m_nEntryRow;
    Notify(kCodeFinished);
    EndEntry();
    m_nSelected = -1;
    Invalidate();
    return;
  }
  m_nGrab = 0;
  m_nSelected = -1;
  m_nPressedBrowse = -1;
  if (MinScroll() < 0 && pt.x >= GetClientRect().right - 12) {  // the panel's scroll bar
    m_bThumbHover = m_bThumbDrag = true;
    if (m_ThumbHit.PtInRect(pt)) m_nGrab = m_ThumbHit.top + m_ThumbHit.Height() / 2 - pt.y;
    else ScrollThumbTo(pt.y);
    SetCapture();
    Invalidate();
    return;
  }
  // The value text of a slider starts keyboard entry, even while locked.
  for (int k = 0; k < GetRowCount() && k < int(m_Layout.size()); ++k) {
    if (!IsRowEditable(k) || !IsSlider(BaseType(GetRowType(k)))) continue;
    const Rect& rc = m_Layout[size_t(k)].rect;
    if (Rect(rc.right - 40, rc.top - 17, rc.right, rc.top - 3).PtInRect(pt)) {
      StartEntry(k);
      return;
    }
  }
  const int i = HitRow(pt);
  if (i < 0) return;
  m_nCurrentRow = i;
  if (m_bLock || !IsRowEditable(i)) {  // locked: a click only selects the row
    Invalidate();
    return;
  }
  Row& r = *GetRow(i);
  const int t = BaseType(r.type);
  const Rect& rc = m_Layout[size_t(i)].rect;
  m_nSelected = i;
  if (t == 23) {
    PressImageRow(i, pt);
    return;
  }
  if (t == 22) {  // expands into a pad on release
    m_bDragging = true;
    SetCapture();
    Invalidate();
    return;
  }
  if (IsSlider(t)) {
    m_bDragging = true;
    m_nPressX = pt.x;
    m_dDragStart = t == 0 ? r.value : r.second;
    if (t == 0 && (r.aux == 20 || r.aux == 40)) {  // hue bars jump to the pointer
      r.value = std::clamp(r.min + double(pt.x - rc.left) / std::max(1, rc.Width()) * (r.max - r.min), r.min, r.max);
      m_dDragStart = r.value;
      Notify(kCodeChanging);
    }
    SetCapture();
    Invalidate();
    return;
  }
  if (IsPad(t)) {
    m_bDragging = true;
    SetCapture();
    DragTo(i, pt);
    return;
  }
  // Rows changed by the press alone stay selected: their release posts code 8.
  if (IsCheck(t)) {
    r.value = r.value == r.max ? r.min : r.max;
    ApplyEnablingRules();
    Invalidate();
  } else if (t == 3 || t == 24) {
    const int n = std::max(1, int(r.max) + 1);
    const int k = t == 3 ? (pt.y - rc.top) / 17 : (pt.x - rc.left) * n / std::max(1, rc.Width());
    r.value = std::clamp(k, 0, n - 1);
    Invalidate();
  } else if (t == 12) {
    const int n = std::max(1, int(r.max));
    r.value = std::clamp((pt.x - rc.left) * n / std::max(1, rc.Width()), 0, n - 1) + 1;
    SetCapture();
    m_bDragging = true;
    Invalidate();
  } else if (t == 8 && int(r.aux) == 1 && Rect(rc.right - 47, rc.top, rc.right - 17, rc.bottom).PtInRect(pt)) {
    // The stepper: lower or raise by one, never below 0; the row stays
    // selected and the release finishes the edit.
    const Rect stepper(rc.right - 47, rc.top, rc.right - 17, rc.bottom);
    if (pt.x < (stepper.left + stepper.right) / 2) {
      m_nStepperHalf = 1;
      r.value = std::max(0.0, r.value - 1);
    } else {
      m_nStepperHalf = 2;
      r.value = std::min(std::trunc(r.max), r.value + 1);
    }
    m_bDragging = true;
    SetCapture();
    Notify(kCodeChanging);
    Invalidate();
  } else if (t == 8) {
    std::vector<std::string> items;
    const int n = std::max(ItemCount(r.label), int(r.max) + 1);
    for (int k = 0; k < n && k <= int(r.max); ++k) items.push_back(LabelItem(r.label, k));
    OpenList(i, items, int(r.value));
  } else if (t == 9) {
    // The installed font families; the chosen name is the row's text.
    if (m_Fonts.empty()) m_Fonts = BuildFontList(GetInstalledFontFamilies());
    const std::vector<std::string>& families = m_Fonts;
    const auto at = std::find(families.begin(), families.end(), r.label);
    if (!families.empty()) OpenList(i, families, at == families.end() ? -1 : int(at - families.begin()));
  } else if (t == 4) {
    // Only the swatch area at the row's right end opens the colour pop-up.
    if (!Rect(rc.right - 85, rc.top, rc.right, rc.bottom).PtInRect(pt)) return;
    Colorref c = static_cast<Colorref>(r.value) & 0xFFFFFF;
    m_nPopupRow = i;
    m_nSelected = -1;
    if (ColorDialog::Pick(this, c, &c)) Send(kMessageColourAccepted, intptr_t(c), 0);
  } else if (t == 5) {
    // The "..." button at the row's right end; the rest of the row does nothing.
    if (!Rect(rc.right - 20, rc.top, rc.right, rc.bottom).PtInRect(pt)) return;
    m_nPressedBrowse = i;
    Invalidate();
    BrowseFile(int(std::trunc(r.aux)), i);
    m_nPressedBrowse = -1;
    m_nSelected = -1;
    Changed();  // chosen or cancelled
  } else if (t == 7 || t == 16 || t == 17) {
    m_nSelected = -1;
    OpenEditor(i);
  }
}

void CMultiControl::OnMouseMove(unsigned, Point pt) {
  std::lock_guard lock(m_Lock);
  if (m_bThumbDrag) {
    ScrollThumbTo(m_nGrab + pt.y);
    Invalidate();
    return;
  }
  if (!m_bDragging || m_nSelected < 0) {
    const bool hover = MinScroll() < 0 && pt.x >= GetClientRect().right - 12;
    if (hover != m_bThumbHover) {
      m_bThumbHover = hover;
      Invalidate();
    }
    return;
  }
  const int t = BaseType(GetRowType(m_nSelected));
  if (t == 12 || t == 22) return;
  if (t == 23) {
    if (m_bGridDrag) PressImageRow(m_nSelected, pt);
    return;
  }
  DragTo(m_nSelected, pt);
}

void CMultiControl::OnLButtonUp(unsigned, Point pt) {
  std::lock_guard lock(m_Lock);
  if (m_bThumbDrag) {
    m_bThumbDrag = m_bThumbHover = false;
    ReleaseCapture();
    Invalidate();
    if (!m_bLock) return;
  }
  if (!m_bDragging) {
    // A release after a press that selected a row finishes it; locked, a
    // press only changed the changed row and its release posts position 0.
    if (m_bLock) m_nSelected = -1;
    if (m_bLock || m_nSelected >= 0) {
      Notify(kCodeFinished);
      m_nSelected = -1;
      Invalidate();
    }
    return;
  }
  m_bDragging = false;
  ReleaseCapture();
  m_nStepperHalf = 0;
  if (m_nSelected >= 0 && m_nSelected < kMaxRows && GetRowType(m_nSelected) == 22) {
    // The button turns into a pad until the next release; nothing is posted.
    m_nExpandedPad = m_nSelected;
    GetRow(m_nSelected)->type = 15;
    m_nSelected = -1;
    Layout();
    const Rect pad = GetRowRect(m_nExpandedPad);
    const Rect client = GetClientRect();
    if (pad.bottom + 5 > client.bottom) m_nScroll += client.bottom - pad.bottom - 5;
    Invalidate();
    return;
  }
  if (m_nExpandedPad >= 0) {
    GetRow(m_nExpandedPad)->type = 22;
    m_nExpandedPad = -1;
  }
  const bool grid_drag = m_bGridDrag;
  m_bGridDrag = false;
  if (!grid_drag) Notify(kCodeFinished);
  m_nSelected = -1;
  Invalidate();
}

bool CMultiControl::OnMouseWheel(unsigned, int delta, Point) {
  CloseEditor(true);
  m_nScroll += delta / 120 * 40;
  const int minScroll = std::min(0, GetClientRect().Height() - m_nContentHeight);
  m_nScroll = std::clamp(m_nScroll, minScroll, 0);
  Invalidate();
  return true;
}

void CMultiControl::OnSize(int, int) {
  CloseEditor(true);
  Invalidate();
}

void CMultiControl::OpenEditor(int i) {
  CloseEditor(true);
  const Row& r = *GetRow(i);
  const int t = BaseType(r.type);
  Rect rc = m_Layout[size_t(i)].rect;
  rc.InflateRect(0, 2);
  auto editor = std::make_unique<CInplaceEdit>();
  // Text rows take any text; integer rows only integers, at least 0 and
  // without an upper bound (the row limits its value when it commits).
  editor->m_bNumeric = t == 16 ? 1 : 0;
  editor->m_nMaximum = 0;
  editor->m_nMinimum = 0;
  editor->m_nTextLimit = 0;
  editor->m_nOwnerId = i;
  editor->m_nSerial = ++m_nEditorSerial;
  const std::string text = t == 16 ? std::to_string(int(r.value)) : r.label;
  const bool ok = t == 17 && r.max > 0 ? editor->OpenMultiLine(rc, this, text) : editor->Open(rc, this, text);
  if (!ok) return;
  m_pEditor = std::move(editor);
  m_nEditRow = i;
}

void CMultiControl::CloseEditor(bool commit) {
  if (!m_pEditor) return;
  std::unique_ptr<CInplaceEdit> editor = std::move(m_pEditor);
  m_nEditRow = -1;
  if (commit) editor->Close();
  else editor->Cancel();
}

void CMultiControl::OpenList(int i, const std::vector<std::string>& items, int chosen) {
  if (m_pList) m_pList->Cancel();
  auto list = std::make_unique<CInPlaceComboBox>();
  list->m_nSerial = ++m_nEditorSerial;
  m_nPopupRow = i;
  m_nSelected = -1;
  const Rect rc = m_Layout[size_t(i)].rect;
  if (list->Open(this, rc, items, chosen)) m_pList = std::move(list);
}

namespace {

// An integer row's value from text: limited to at most trunc(maximum), and
// trunc(minimum) when below the minimum.
double IntegerFromText(const char* text, double min, double max) {
  const double v = double(std::strtol(text, nullptr, 10));
  if (v > std::trunc(max)) return std::trunc(max);
  if (v < min) return std::trunc(min);
  return v;
}

}  // namespace

std::vector<std::string> CMultiControl::BuildFontList(const std::vector<std::string>& families) {
  auto lower = [](std::string x) {
    for (char& c : x) c = char(std::tolower(static_cast<unsigned char>(c)));
    return x;
  };
  std::vector<std::string> out;
  for (std::string name : families) {
    name.erase(std::remove(name.begin(), name.end(), '@'), name.end());
    const std::string key = lower(name);
    if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return lower(o) == key; })) out.push_back(name);
  }
  std::sort(out.begin(), out.end());  // exact character order
  out.insert(out.begin(), "Default");
  return out;
}

void CMultiControl::TakeEditText(int row, const char* text, bool report) {
  if (row >= 0 && row < GetRowCount() && row < kMaxRows && text) {
    Row& r = *GetRow(row);
    const int t = BaseType(r.type);
    if (t == 7 || t == 17) {
      r.label = text;
    } else if (t == 16) {
      r.value = IntegerFromText(text, r.min, r.max);
    }
  }
  if (report) Changed();
}

void CMultiControl::TakeListIndex(intptr_t index) {
  const int i = m_nPopupRow;
  if (i >= 0 && i < GetRowCount()) {
    Row& r = *GetRow(i);
    const int t = BaseType(r.type);
    long k = long(index);
    if (k < long(std::trunc(r.min))) k = long(std::trunc(r.min));
    if (t == 8 && k > long(std::trunc(r.max))) k = long(std::trunc(r.max));
    if (t == 9) {
      if (m_Fonts.empty()) m_Fonts = BuildFontList(GetInstalledFontFamilies());
      const std::vector<std::string>& families = m_Fonts;
      if (k > long(families.size()) - 1) k = long(families.size()) - 1;
      // Below 0 (a negative minimum) no font exists: the first one is taken.
      if (k < 0 && !families.empty()) k = 0;
      if (k >= 0 && size_t(k) < families.size()) r.label = families[size_t(k)];
    }
    r.value = double(k);
  }
  Changed();
}

void CMultiControl::TakeColour(intptr_t colour) {
  const int i = m_nPopupRow;
  if (i >= 0 && i < GetRowCount()) GetRow(i)->value = double(uint32_t(colour) & 0xFFFFFFu);
  Changed();
}

intptr_t CMultiControl::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kRepaintMessage) {
    Invalidate();
    return 0;
  }
  if (message == kMessageEditCommitted) {
    // The committed row becomes the current one for the report.
    const int row = int(w);
    const bool valid = row >= 0 && row < GetRowCount();
    if (valid) {
      m_nSelected = row;
      m_nCurrentRow = row;
    }
    TakeEditText(row, reinterpret_cast<const char*>(l), true);
    if (valid) m_nSelected = -1;
    return 0;
  }
  if (message == kMessageEditChanged) {
    TakeEditText(int(w), reinterpret_cast<const char*>(l), false);
    return 0;
  }
  if (message == kMessageListClosed) {
    TakeListIndex(l);
    return 0;
  }
  if (message == kMessageColourAccepted) {
    TakeColour(w);
    return 0;
  }
  if (message == CInplaceEdit::kClosedMessage) {
    // An editor that has closed is freed here, outside its own handlers.
    if (m_pEditor && m_pEditor->m_nSerial == l) {
      m_pEditor.reset();
      m_nEditRow = -1;
    }
    if (m_pList && m_pList->m_nSerial == l) m_pList.reset();
    return 0;
  }
  return Window::OnMessage(message, w, l);
}

// --- keyboard entry ------------------------------------------------------------------

void CMultiControl::StartEntry(int i) {
  m_nEntryRow = i;
  m_nCurrentRow = i;
  m_dSaved = GetValue(i);
  m_sTyped = FormatValue(i);
  m_bReplace = true;
  Invalidate();
}

void CMultiControl::EndEntry() {
  m_nEntryRow = -1;
  m_sTyped.clear();
  m_bReplace = false;
}

void CMultiControl::OnKeyDown(int key, bool repeat, unsigned keys) {
  std::lock_guard lock(m_Lock);
  if (!IsWindowEnabled()) return Window::OnKeyDown(key, repeat, keys);
  char c = 0;
  if (key >= '0' && key <= '9') c = char(key);
  if (key >= 0x60 && key <= 0x69) c = char('0' + key - 0x60);  // the number pad
  if (key == vk::kOemMinus || key == vk::kSubtract) c = '-';
  if (key == 0xBE || key == 0x6E) c = '.';
  if (m_nEntryRow < 0) {
    const int i = m_nCurrentRow;
    if (key == vk::kEscape || i < 0 || i >= GetRowCount() || !IsRowEditable(i) || !IsSlider(BaseType(GetRowType(i))))
      return Window::OnKeyDown(key, repeat, keys);
    StartEntry(i);
    if (!c) return;
  }
  auto live = [&] {
    SetRowValue(m_nEntryRow, std::strtod(m_sTyped.c_str(), nullptr));
  };
  if (key == vk::kReturn) {
    m_nCurrentRow = m_nEntryRow;
    m_nSelected = m_nEntryRow;
    EndEntry();
    Notify(kCodeFinished);
    m_nSelected = -1;
  } else if (key == vk::kEscape) {
    SetRowValue(m_nEntryRow, m_dSaved);
    m_nCurrentRow = m_nEntryRow;
    m_nSelected = m_nEntryRow;
    EndEntry();
    Notify(kCodeFinished);
    m_nSelected = -1;
  } else if (key == vk::kBack) {
    if (!m_sTyped.empty()) m_sTyped.pop_back();
    m_bReplace = false;
    live();
  } else if (c) {
    if (m_bReplace) {
      m_sTyped.clear();
      m_bReplace = false;
    }
    if (m_sTyped.size() < 6) m_sTyped += c;
    live();
  }
  Invalidate();
}

// --- two-value pads ----------------------------------------------------------------------

void CMultiControl::SetPad(int i, Point pt, bool fine) {
  Row& r = *GetRow(i);
  const Rect& rc = m_Layout[size_t(i)].rect;
  double fx = double(pt.x - rc.left - 10) / std::max(1, rc.Width() - 20);
  double fy = double(pt.y - rc.top - 10) / std::max(1, rc.Height() - 20);
  const double span = r.max - r.min;
  if (fine) {
    fx = std::clamp(fx, 0.0, 0.999);
    fy = std::clamp(fy, 0.0, 0.999);
    r.value = std::clamp(std::trunc(r.value) + fx, r.min, r.max);
    r.second = std::clamp(std::trunc(r.second) + fy, r.min, r.max);
  } else {
    r.value = std::clamp(r.min + span * fx, r.min, r.max);
    r.second = std::clamp(r.min + span * fy, r.min, r.max);
  }
}

// --- image-file rows ------------------------------------------------------------------------

namespace {

std::filesystem::path UserCacheFolder() {
  namespace fs = std::filesystem;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return fs::path(x) / "wylvora" / "thumbnails";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".cache" / "wylvora" / "thumbnails";
  return fs::temp_directory_path() / "wylvora-thumbnails";
}

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::filesystem::path CMultiControl::ThumbnailPath(const std::string& image) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(Fnv1a(image)));
  return UserCacheFolder() / name;
}

bool CMultiControl::LoadThumbnail(const std::string& image, Bitmap& out) {
  namespace fs = std::filesystem;
  constexpr int w = 52, h = 35;
  if (image.empty()) return false;
  const fs::path cached = ThumbnailPath(image);
  std::error_code ec;
  // A cached picture older than its image is made again.
  const auto image_time = fs::last_write_time(fs::path(image), ec);
  if (ec) return false;
  const auto cached_time = fs::last_write_time(cached, ec);
  if (!ec && cached_time >= image_time && out.Load(cached) && out.Width() == w && out.Height() == h) return true;
  Bitmap pic;
  if (!pic.Load(fs::path(image)) || pic.Width() <= 0 || pic.Height() <= 0) return false;
  // Cover the box keeping the aspect, then keep its top-left part.
  int sw = int(double(h) * pic.Width() / pic.Height()), sh = h;
  if (sw < w) {
    sw = w;
    sh = int(double(w) * pic.Height() / pic.Width());
  }
  if (sw != pic.Width() || sh != pic.Height()) pic = pic.Scaled(sw, sh, true);
  out = pic.Copy(Rect(0, 0, w, h));
  out.MakeOpaque();
  fs::create_directories(cached.parent_path(), ec);
  const fs::path temp = cached.string() + ".part";
  if (out.SavePng(temp)) {
    fs::rename(temp, cached, ec);
    if (ec) fs::remove(temp, ec);
  }
  return true;
}

void CMultiControl::DrawImageGrid(Dc& d, int i, const Rect& grid, bool enabled) {
  const Row& r = *GetRow(i);
  const std::vector<std::string>& files = GetImageFiles();
  const int n = int(files.size());
  const int scroll = GetImageScroll();
  d.SelectFont(Font{"Arial", -9});
  m_nFirstDrawnImage = -1;
  for (int k = 0; k < n; ++k) {
    const int y = grid.top + 40 * (k - scroll);
    if (!(y < grid.bottom && grid.top < y + 40)) continue;
    if (m_nFirstDrawnImage < 0) m_nFirstDrawnImage = k;
    const Rect cell(0, y, grid.right, y + 40);
    const bool chosen = int(r.value) == k;
    Colorref fill = chosen ? RGB(109, 145, 184) : RGB(203, 207, 218);
    Colorref tc = chosen ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (!enabled) fill = RGB(132, 137, 150), tc = RGB(128, 128, 128);
    d.FillSolidRect(cell, fill);
    Bitmap thumb;
    if (LoadThumbnail(files[size_t(k)], thumb)) {
      if (!enabled) {
        for (int yy = 0; yy < thumb.Height(); ++yy)
          for (int xx = 0; xx < thumb.Width(); ++xx) {
            const Colorref c = thumb.GetColor(xx, yy);
            const int avg = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
            thumb.SetPixel(xx, yy, 0xFF000000u | (uint32_t(std::min((avg + 132) / 2, 132)) << 16) |
                                       (uint32_t(std::min((avg + 137) / 2, 137)) << 8) |
                                       uint32_t(std::min((avg + 150) / 2, 150)));
          }
      }
      d.DrawBitmap(thumb, Point(cell.left + 1, cell.top + 1));
    }
    std::string title = files[size_t(k)];
    const size_t cut = title.find_last_of("/\\");
    if (cut != std::string::npos) title = title.substr(cut + 1);
    const size_t dot = title.find_last_of('.');
    if (dot != std::string::npos) title = title.substr(0, dot);
    d.SetTextColor(tc);
    d.DrawText(" " + title + " ", Rect(57, cell.top + 1, cell.right - 1, cell.bottom - 3),
               dt::kSingleLine | dt::kVCenter | dt::kNoPrefix | dt::kEndEllipsis);
    if (!chosen && enabled) d.FillSolidRect(Rect(cell.left, cell.bottom - 1, cell.right, cell.bottom), RGB(174, 177, 183));
  }
  const int lines = int(r.aux);
  const int k = n - lines;
  if (k > 0 && n > 0) {
    Rect track(grid.right - 10, grid.top, grid.right, grid.bottom);
    d.FillSolidRect(track, RGB(82, 89, 99));
    track.DeflateRect(1, 1);
    const int m = (grid.Height()) * lines / n;
    const int c = int(scroll * double(grid.Height() - m) / k + m / 2) + track.top;
    const Rect thumb(track.left, std::max(grid.top + 1, c - m / 2), track.right, std::min(grid.bottom - 1, c + m / 2));
    d.FillSolidRect(thumb, RGB(166, 169, 175));
  }
  d.SelectFont(Font{"Arial", -11});
}

void CMultiControl::PressImageRow(int i, Point pt) {
  Row& r = *GetRow(i);
  const Rect& rc = m_Layout[size_t(i)].rect;
  const Rect grid(rc.left, rc.top, rc.right, rc.bottom - 20);
  const Rect bar(grid.right - 10, grid.top, grid.right, grid.bottom);
  const Rect browse(rc.right - 20, rc.bottom - 15, rc.right, rc.bottom);
  const int n = int(GetImageFiles().size());
  const int lines = int(r.aux);
  if (grid.PtInRect(pt) || (m_bGridDrag && m_bDragging)) {
    m_nSelected = i;
    m_nPressedBrowse = -1;
    const int k = n - lines;
    if ((bar.PtInRect(pt) || m_bGridDrag) && k > 0) {
      const int g = grid.Height();
      const int m = int(double(lines) / n * g);
      int scroll = int(double(pt.y - m / 2 - grid.top) / std::max(1, g - m) * (k + 1));
      SetImageScroll(std::clamp(scroll, 0, k));
      m_bGridDrag = true;
      m_bDragging = true;
      SetCapture();
      Invalidate();
      return;
    }
    if (m_bGridDrag) return;
    const int index = m_nFirstDrawnImage < 0 ? -1 : (pt.y - grid.top) / 40 + m_nFirstDrawnImage;
    if (index >= 0 && index < n) {
      r.value = index;
      r.label = GetImageFiles()[size_t(index)];
      Invalidate();
      Notify(kCodeFinished);
    }
    m_bDragging = true;  // the release posts code 8 once more
    SetCapture();
    return;
  }
  if (browse.PtInRect(pt)) {
    m_nSelected = i;
    m_nPressedBrowse = i;
    Invalidate();
    BrowseFile(100, i);
    r.value = -1;
    m_nPressedBrowse = -1;
    Invalidate();
    Notify(kCodeFinished);
    m_nSelected = -1;
  }
}

bool CMultiControl::BrowseFile(int kind, int i) {
  if (i < 0 || i >= GetRowCount()) return false;
  Row& r = *GetRow(i);
  const bool program = kind == 10;
  FileDialog dlg(true, program ? "*.exe" : "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd", {},
                 FileDialog::kFileMustExist,
                 program ? "Application|*.exe||"
                         : "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|PNG Files (*.PNG)|*.PNG|"
                           "JPEG Files (*.JPG)|*.JPG|All files (*.*)|*.*||",
                 this);
  dlg.SetTitle("Load image file");
  if (!m_sTexturesFolder.empty()) dlg.SetInitialFolder(m_sTexturesFolder);
  if (dlg.DoModal() != IDOK) return false;
  const std::filesystem::path path = dlg.GetPathName();
  const std::string chosen = path.string();
  if (kind != 10 && kind != 100) m_sTexturesFolder = path.parent_path().string();
  if (!program) {
    // The cached thumbnail of a chosen image is made again.
    std::error_code ec;
    std::filesystem::remove(ThumbnailPath(chosen), ec);
  }
  r.label = chosen;
  if (m_nPressedBrowse == i) r.value = kind == 100 ? -1 : 1;
  return true;
}

}  // namespace wyl::engine

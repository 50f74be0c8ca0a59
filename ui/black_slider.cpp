#include "ui/black_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gui/dc.h"
#include "ui/black_edit.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"
#include "ui/smooth_graphics.h"

namespace wyl::ui {
namespace {

Font SmallFont(int height) {
  Font f;
  f.face = kSmallFace;
  f.height = height;
  f.weight = FW_NORMAL;
  return f;
}

}  // namespace

bool CBlackSlider::OnCreate() {
  SetFont(SmallFont(kSmallHeight));
  return Control::OnCreate();
}

void CBlackSlider::NotifyParent(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, m_nPos, this);
}

void CBlackSlider::SetRange(int min, int max, int style) {
  m_nMin = min;
  m_nMax = max;
  m_nStyle = style;
}

void CBlackSlider::SetPos(int pos, int) {
  m_nPos = pos;
  if (!m_bUnclamped) m_nPos = std::clamp(m_nPos, m_nMin, std::max(m_nMin, m_nMax));
  if (m_pLinkedEdit && m_pLinkedEdit->IsCreated()) {
    const double v = (m_nPos - m_nLinkOffset) * m_dLinkScale;
    char text[64];
    if (m_bLinkFloat) std::snprintf(text, sizeof text, "%.2f", v);
    else std::snprintf(text, sizeof text, "%d", int(std::trunc(v)));
    m_pLinkedEdit->SetTextQuietly(text);
  }
  if (IsCreated()) RedrawWindow();
}

int CBlackSlider::DecodeTick(int stored, bool* marked) {
  if (stored < -9999) {
    *marked = true;
    return stored + 10000;
  }
  if (stored > 9999) {
    *marked = true;
    return stored - 10000;
  }
  *marked = false;
  return stored;
}

void CBlackSlider::AddTick(int value, bool marked) {
  m_arrTicks.push_back(!marked ? value : value >= 0 ? value + 10000 : value - 10000);
}

void CBlackSlider::ClearTicks() {
  m_arrTicks.clear();
  m_nHotTick = -1;
}

void CBlackSlider::AddValueName(const std::string& text) {
  m_arrValueNames.push_back(text);
  m_nMax = int(m_arrValueNames.size()) - 1;
}

void CBlackSlider::SetValueName(int index, const std::string& text) {
  if (index >= 0 && index < int(m_arrValueNames.size())) m_arrValueNames[size_t(index)] = text;
}

void CBlackSlider::SetEnabled(bool on) {
  if (bool(m_bEnabled) == on) return;
  if (IsCreated()) KillTimer(kSettleTimer);
  m_nSettleCount = 0;
  m_bEnabled = on;
  if (IsCreated()) Invalidate();
}

void CBlackSlider::SetBarMode(bool bar, bool unclamped, float scale) {
  m_bBarMode = bar;
  m_bUnclamped = unclamped;
  m_fDragScale = scale;
}

void CBlackSlider::LinkEdit(CBlackEdit* edit, double scale, int offset) {
  m_pLinkedEdit = edit;
  m_dLinkScale = scale;
  m_nLinkOffset = offset;
  m_bLinkFloat = 0;
}

void CBlackSlider::LinkEditReciprocal(CBlackEdit* edit, double scale, int offset) {
  m_pLinkedEdit = edit;
  m_dLinkScale = scale == 0.0 ? 1.0 : 1.0 / scale;
  m_nLinkOffset = offset;
  m_bLinkFloat = 1;
}

void CBlackSlider::SetPosFromEdit(int pos) {
  m_nPos = m_bUnclamped ? pos : std::clamp(pos, m_nMin, std::max(m_nMin, m_nMax));
  if (IsCreated()) RedrawWindow();
  NotifyParent(TB_ENDTRACK);
  m_bChanged = 0;
}

int CBlackSlider::ClampedPos() const { return std::clamp(m_nPos, m_nMin, std::max(m_nMin, m_nMax)); }

int CBlackSlider::ThumbX(int value) const {
  const int W = GetClientRect().Width();
  const int span = m_nMax - m_nMin;
  if (span == 0) return 0;
  return int(std::trunc(float(W - 19) / float(span) * float(value - m_nMin)));
}

bool CBlackSlider::PointToPos(Point pt) {
  const int W = GetClientRect().Width();
  const int n = m_nMax + 1 - m_nMin;
  if (n <= 0) return false;
  int v;
  if (m_nStyle == kStepped) v = int(std::trunc(float(pt.x) / (float(W + 1) / float(n)) + m_nMin));
  else v = int(std::trunc(float(pt.x - 10) / (float(W - 19) / float(n)) + m_nMin)) + 1;
  v = std::clamp(v, m_nMin, m_nMax + 1);
  if (v == m_nPos) return false;
  SetPos(v);
  return true;
}

bool CBlackSlider::DragByDelta(Point pt) {
  const int W = GetClientRect().Width();
  const int n = m_nMax + 1 - m_nMin;
  const int d = int(std::trunc(float(n) * m_fDragScale / float(std::max(1, W + 1)) * float(pt.x - m_ptPress.x)));
  const int v = m_nPressPos + d;
  if (v == m_nPos) return false;
  SetPos(v);
  return true;
}

int CBlackSlider::TickHit(Point pt) const {
  const int W = GetClientRect().Width();
  for (size_t i = 0; i < m_arrTicks.size(); ++i) {
    bool marked;
    const int t = DecodeTick(m_arrTicks[i], &marked);
    if (t < m_nMin || t > m_nMax) continue;
    Rect r;
    if (m_nStyle == kStepped) {
      const int span = std::max(1, m_nMax - m_nMin);
      const int x = int(std::trunc(float(W + 1) / float(span) * float(t - m_nMin)));
      r = Rect(x - 2, 0, x + 2, 6);
    } else {
      const int x = ThumbX(t);
      r = Rect(x + 8, 0, x + 12, 6);
    }
    if (r.PtInRect(pt)) return int(i);
  }
  return -1;
}

void CBlackSlider::StartSettle() {
  SetTimer(kSettleTimer, 80);
  m_nSettleCount = 0;
}

// ---- Painting -------------------------------------------------------------------

void CBlackSlider::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kBack);
  const int W = rc.Width(), H = rc.Height();
  if (m_nStyle == kValueName) PaintValueName(dc, W, H);
  else if (m_nStyle == kStepped) PaintStepped(dc, W, H);
  else if (m_bBarMode) PaintBar(dc, W, H);
  else PaintPlain(dc, W, H);
}

void CBlackSlider::PaintValueName(Dc& dc, int W, int H) {
  const Rect rc(0, 0, W, H);
  const bool en = m_bEnabled;
  dc.FillSolidRect(rc, en ? kLine : kRaised);
  dc.SelectFont(SmallFont(-11));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(en ? kText : kTextDisabled);
  if (m_nSettleCount > 0) {
    Rect r = rc;
    r.InflateRect(1, 1);
    r.OffsetRect(0, -1);
    r.right = r.left + int(std::trunc(r.Width() * std::min(m_nSettleCount, 10) / 10.0));
    dc.FillSolidRect(r, kOrange);
  }
  const int p = ClampedPos();
  char num[24];
  std::snprintf(num, sizeof num, "%d", p);
  std::string text = num;
  if (p >= 0 && p < int(m_arrValueNames.size())) text = m_arrValueNames[size_t(p)];
  dc.DrawText(text, rc, dt::kSingleLine | dt::kCenter | dt::kVCenter | dt::kNoPrefix);
  const Rect boxes[2] = {Rect(0, 0, H, H), Rect(W - H, 0, W, H)};
  for (int i = 0; i < 2; ++i) {
    Colorref fill = kBack;
    if (en) fill = m_nPressState == i + 1 ? (m_bMouseHeld ? kActive : kActiveHot) : kRaised;
    dc.FillSolidRect(boxes[i], fill);
    {
      CSmoothGraphics g(dc);
      g.DrawChevron(boxes[i], i == 0 ? kChevronRight : kChevronLeft, en ? kText : kTextDisabled, 1.4f);
    }
    dc.FrameRect(boxes[i], kLine);
  }
  dc.FrameRect(rc, kLine);
}

void CBlackSlider::PaintStepped(Dc& dc, int W, int H) {
  const int n = m_nMax + 1 - m_nMin;
  if (n < 1) return;
  const double sw = double(W) / n, sh = double(H) / n;
  double x = 0, h = std::max(1.0, sh);
  const int p = ClampedPos();
  for (int k = 0; k < n; ++k) {
    const int v = m_nMin + k;
    const int height = m_bCurrentStepOnly ? H - 4 : int(std::trunc(h));
    const Rect bar(int(x), H - height, int(std::trunc(x + sw - 1.0)), H);
    bool has_tick = false, marked = false;
    for (int s : m_arrTicks) {
      bool m;
      if (DecodeTick(s, &m) == v) {
        has_tick = true;
        marked = m;
        break;
      }
    }
    const bool lit = m_bCurrentStepOnly ? v == p : v <= p;
    Colorref c;
    if (m_bEnabled) {
      if (has_tick && marked) c = lit ? kOrange : RGB(154, 59, 51);
      else c = lit ? RGB(62, 155, 255) : kActive;
    } else {
      c = lit ? kRaised : kBand;
    }
    dc.FillSolidRect(bar, c);
    if (has_tick && !(marked && m_bEnabled)) {
      const int m = int(std::trunc((bar.right - x) / 2)) - 1 + int(x);
      Rect mk(m, bar.top - 4, m + 3, bar.top - 1);
      const bool drag = v == p && m_nPressState != 0;
      dc.FillSolidRect(mk, drag ? RGB(184, 190, 196) : kTextDisabled);
      mk.DeflateRect(1, 1);
      dc.FillSolidRect(mk, drag ? RGB(224, 230, 236) : RGB(66, 132, 213));
    }
    x = std::trunc(x + sw);
    h += sh;
  }
}

void CBlackSlider::PaintBar(Dc& dc, int W, int H) {
  const bool en = m_bEnabled;
  const Rect B = m_strLabel.empty() ? Rect(0, 4, W, H - 5) : Rect(0, 13, W, H - 1);
  dc.FillSolidRect(B, en ? kLine : kBack);
  if (en && m_nSettleCount > 0)
    dc.FillSolidRect(Rect(0, B.top, int(std::trunc(W * std::min(m_nSettleCount, 10) / 10.0)), B.top + 2), kOrange);
  const int n = m_nMax + 1 - m_nMin;
  const int x = int(std::trunc(float(W - 2) / std::max(1.0f, float(n)) * float(m_nPos - m_nMin))) + 1;
  if (en) {
    const int phase = (m_ptPress.x - m_ptDrag.x) % 10;
    for (int k = 0; k <= 16; ++k) {
      const double a = phase + 5 + 10 * k;
      const double r = a * 3.1415926535 / 180;
      const double gx = std::cos(r) * W * 0.5 + W / 2;
      const int g = std::clamp(60 + int(std::trunc(42 * std::sin(r))), 60, 255);
      dc.FillSolidRect(Rect(int(gx), B.top + 1, int(gx + 1), B.bottom - 1), RGB(g, g, g));
    }
  }
  if (x > 0 && x < B.right) {
    if (en) dc.FillSolidRect(Rect(std::max(x - 1, 0), B.top, std::min(x + 2, B.right), B.bottom), RGB(224, 42, 42));
    else dc.FillSolidRect(Rect(x, B.top + 2, x + 1, B.bottom - 2), kLine);
  }
  if (!m_strLabel.empty()) {
    dc.SelectFont(SmallFont(-10));
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(en ? kText : kTextDisabled);
    dc.DrawText(m_strLabel, Rect(0, 0, W, 13), dt::kSingleLine | dt::kLeft | dt::kTop | dt::kNoPrefix);
  }
  if (en) dc.FrameRect(Rect(B.left, B.top - 1, B.right, B.bottom + 1), RGB(28, 25, 25));
  else dc.FrameRect(B, kBand);
}

void CBlackSlider::PaintPlain(Dc& dc, int W, int H) {
  const bool en = m_bEnabled;
  dc.FillSolidRect(Rect(0, 11, W, 14), en ? kLine : kRaised);
  const int x = ThumbX(ClampedPos());
  if (en) {
    for (size_t i = 0; i < m_arrTicks.size(); ++i) {
      bool marked;
      const int t = DecodeTick(m_arrTicks[i], &marked);
      if (t < m_nMin || t > m_nMax) continue;
      const int tx = ThumbX(t);
      Rect R(tx + 8, 0, tx + 12, 6);
      if (int(i) == m_nHotTick) {
        if (marked) dc.FillSolidRect(Rect(R.left + 1, R.top, R.right - 1, R.bottom), RGB(181, 69, 59));
        else dc.FillSolidRect(Rect(R.left + 1, R.top + 1, R.right - 1, R.bottom - 1), kActiveHot);
      } else if (marked) {
        dc.FillSolidRect(Rect(R.left + 1, R.top, R.right - 1, R.bottom), RGB(154, 59, 51));
      } else {
        dc.FillSolidRect(R, kActive);
        dc.FrameRect(R, kLine);
      }
    }
    if (m_bCentreFill || m_nMin + m_nMax == 0) {
      const int mid = W / 2;
      if (x + 1 > mid) dc.FillSolidRect(Rect(mid, 11, x + 1, 14), m_crFill);
      else if (x + 1 < mid) dc.FillSolidRect(Rect(x + 1, 11, mid, 14), RGB(201, 129, 131));
    } else {
      dc.FillSolidRect(Rect(0, 11, x + 1, 14), m_crFill);
    }
  }
  const Rect T(x, 7, std::min(x + 20, W), 18);
  dc.Save();
  // The corner pixels stay out: a rounded thumb.
  dc.ExcludeClipRect(Rect(T.left, T.top, T.left + 1, T.top + 1));
  dc.ExcludeClipRect(Rect(T.right - 1, T.top, T.right, T.top + 1));
  dc.ExcludeClipRect(Rect(T.left, T.bottom - 1, T.left + 1, T.bottom));
  dc.ExcludeClipRect(Rect(T.right - 1, T.bottom - 1, T.right, T.bottom));
  if (en) {
    dc.FillSolidRect(T, RGB(200, 205, 210));
    dc.FrameRect(T, RGB(28, 25, 25));
    if (m_nSettleCount > 0) {
      Rect s = T;
      s.DeflateRect(1, 1);
      s.right = s.left + int(std::trunc(s.Width() * std::min(m_nSettleCount, 10) / 10.0));
      dc.FillSolidRect(s, kOrange);
    }
    for (int gx : {6, 9, 12}) {
      dc.FillSolidRect(Rect(x + gx, 10, x + gx + 1, 15), kTextDisabled);
      if (m_nSettleCount == 0) dc.FillSolidRect(Rect(x + gx + 1, 11, x + gx + 2, 16), RGB(184, 193, 202));
    }
  } else {
    dc.FillSolidRect(T, kRaised);
    dc.FrameRect(T, kHeavy);
    for (int gx : {6, 9, 12}) dc.FillSolidRect(Rect(x + gx, 10, x + gx + 1, 15), kHeavy);
  }
  dc.Restore();
}

// ---- Mouse ------------------------------------------------------------------------

void CBlackSlider::OnLButtonDown(unsigned keys, Point pt) {
  if (!m_bEnabled) return;
  m_bMouseHeld = false;
  const Rect rc = GetClientRect();
  const int W = rc.Width(), H = rc.Height();
  if (m_nStyle == kValueName) {
    KillTimer(kSettleTimer);
    m_nPressState = 0;
    if (Rect(0, 0, H, H).PtInRect(pt)) m_nPressState = 1;
    else if (Rect(W - H, 0, W, H).PtInRect(pt)) m_nPressState = 2;
    else return;
    m_bMouseHeld = true;
    m_ptPress = pt;
    SetCapture();
    RedrawWindow();
    return;
  }
  if (m_nPressState != 0) return;
  m_nPressState = 1;
  m_bChanged = 0;
  m_nPressPos = m_nPos;
  m_ptPress = m_ptDrag = pt;
  SetCapture();
  SetFocus();
  if (m_bBarMode) return;
  if (!m_arrTicks.empty()) {
    const int hit = TickHit(pt);
    if (hit >= 0) {
      bool marked;
      SetPos(DecodeTick(m_arrTicks[size_t(hit)], &marked));
      m_nPressState = 0;
      m_bChanged = 1;
      NotifyParent(TB_THUMBTRACK);
      m_bMouseHeld = true;
      return;
    }
  }
  if (pt.y < 7) {
    m_nPressState = 0;
    m_bMouseHeld = true;
    return;
  }
  if (PointToPos(pt)) {
    m_bChanged = 1;
    NotifyParent(TB_THUMBTRACK);
  }
  RedrawWindow();
}

void CBlackSlider::OnMouseMove(unsigned keys, Point pt) {
  if (!m_bEnabled) return;
  const Rect rc = GetClientRect();
  const int W = rc.Width(), H = rc.Height();
  if (m_nStyle == kValueName) {
    if (m_bMouseHeld) return;
    int hot = 0;
    if (Rect(0, 0, H, H).PtInRect(pt)) hot = 1;
    else if (Rect(W - H, 0, W, H).PtInRect(pt)) hot = 2;
    if (hot != m_nPressState) {
      m_nPressState = hot;
      Invalidate();
    }
    return;
  }
  if (m_nPressState != 0) {
    if (m_bBarMode) {
      m_ptDrag = pt;
      if (DragByDelta(pt)) {
        m_bChanged = 1;
        NotifyParent(TB_THUMBTRACK);
      }
      RedrawWindow();  // the grooves roll with the pointer
      return;
    }
    if (PointToPos(pt)) {
      m_bChanged = 1;
      NotifyParent(TB_THUMBTRACK);
      if (!m_arrTicks.empty()) {
        const double near = double(m_nMax - m_nMin) / std::max(1, W);
        m_nHotTick = -1;
        for (size_t i = 0; i < m_arrTicks.size(); ++i) {
          bool marked;
          if (std::abs(DecodeTick(m_arrTicks[i], &marked) - m_nPos) <= near) {
            m_nHotTick = int(i);
            break;
          }
        }
      }
      RedrawWindow();
    }
    return;
  }
  if (!m_arrTicks.empty()) {
    const int hit = TickHit(pt);
    const int old = m_nHotTick;
    m_nHotTick = hit;
    if (m_bMouseHeld && hit >= 0) {
      bool marked;
      const int t = DecodeTick(m_arrTicks[size_t(hit)], &marked);
      if (t != m_nPos) {
        SetPos(t);
        NotifyParent(TB_THUMBTRACK);
      }
    }
    if (old != m_nHotTick) Invalidate();
  }
}

void CBlackSlider::OnLButtonUp(unsigned keys, Point pt) {
  if (GetCapture() == this) ReleaseCapture();
  if (!m_bEnabled) return;
  m_bMouseHeld = false;
  m_nHotTick = -1;
  if (m_nStyle == kValueName) {
    if (m_nPressState == 1) {
      m_nPos = m_nPos - 1 < m_nMin ? m_nMax : m_nPos - 1;
    } else if (m_nPressState == 2) {
      m_nPos = m_nPos + 1 > m_nMax ? m_nMin : m_nPos + 1;
    }
    m_nSettleCount = 0;
    if (m_nMax >= 2) StartSettle();
    else NotifyParent(TB_ENDTRACK);
    Invalidate();
    return;
  }
  if (m_nPressState == 0) {
    NotifyParent(TB_ENDTRACK);
    Invalidate();
    return;
  }
  m_nPressPos = -1;
  m_ptDrag = pt;
  if (m_bBarMode) {
    m_bChanged = 1;
  } else if (PointToPos(pt)) {
    NotifyParent(TB_THUMBTRACK);
    m_bChanged = 1;
  }
  if (m_bChanged) {
    NotifyParent(TB_ENDTRACK);
    m_bChanged = 0;
  }
  m_nPressState = 0;
  RedrawWindow();
}

void CBlackSlider::OnMouseLeave() {
  if (m_nStyle == kValueName && !m_bMouseHeld && m_nPressState != 0) {
    m_nPressState = 0;
    Invalidate();
  }
  Control::OnMouseLeave();
}

bool CBlackSlider::OnMouseWheel(unsigned keys, int delta, Point screen) {
  if (GetWindowRect().PtInRect(screen)) StepByWheel(keys, delta, screen);
  else if (Window* p = GetParent()) p->SetFocus();
  return true;
}

bool CBlackSlider::StepByWheel(unsigned, int delta, Point screen) {
  if (!IsCreated() || !IsWindowVisible() || !IsWindowEnabled() || !m_bEnabled) return false;
  if (!GetWindowRect().PtInRect(screen)) return false;
  if (delta == 0) return true;
  const int step = delta > 0 ? -1 : 1;
  int v = m_nPos + step;
  if (!(m_bBarMode && m_bUnclamped)) v = std::clamp(v, m_nMin, m_nMax + 1);
  SetPos(v);
  m_bChanged = 1;
  NotifyParent(TB_THUMBTRACK);
  StartSettle();
  return true;
}

void CBlackSlider::OnTimer(int id) {
  if (id != kSettleTimer) return;
  ++m_nSettleCount;
  if (m_nSettleCount > 10) {
    KillTimer(kSettleTimer);
    NotifyParent(TB_ENDTRACK);
    m_bChanged = 0;
    m_nSettleCount = 0;
  }
  Invalidate();
}

// ---- Keys ------------------------------------------------------------------------

namespace {
bool IsNavKey(int k) {
  return k == vk::kPrior || k == vk::kNext || k == vk::kEnd || k == vk::kHome || k == vk::kLeft ||
         k == vk::kUp || k == vk::kRight || k == vk::kDown;
}
}  // namespace

void CBlackSlider::OnKeyDown(int key, bool repeat, unsigned keys) {
  if (!IsNavKey(key)) {
    Control::OnKeyDown(key, repeat, keys);
    return;
  }
  if (!m_bEnabled) return;
  const int n = m_nMax + 1 - m_nMin;
  if (n <= 0) return;
  const int page = m_nPageSize > 0 ? m_nPageSize : std::max(1, (m_nMax - m_nMin) / 5);
  int v = m_nPos, code = -1;
  if (key == vk::kLeft || key == vk::kUp) {
    v -= m_nLineSize, code = TB_LINEUP;
  } else if (key == vk::kRight || key == vk::kDown) {
    v += m_nLineSize, code = TB_LINEDOWN;
  } else if (key == vk::kPrior) {
    v -= page, code = TB_PAGEUP;
  } else if (key == vk::kNext) {
    v += page, code = TB_PAGEDOWN;
  } else {
    return;  // Home and End do nothing
  }
  // Key steps wrap around the range.
  while (v < m_nMin) v += n;
  while (v > m_nMax) v -= n;
  SetPos(v);
  NotifyParent(code);
}

void CBlackSlider::OnKeyUp(int key, unsigned keys) {
  if (!IsNavKey(key)) {
    Control::OnKeyUp(key, keys);
    return;
  }
  if (!m_bEnabled || key == vk::kHome || key == vk::kEnd) return;
  NotifyParent(TB_ENDTRACK);
}

void CBlackSlider::OnSetFocus() {
  Control::OnSetFocus();
  if (!m_bFocus) {
    m_bFocus = 1;
    Invalidate();
  }
}

void CBlackSlider::OnKillFocus() {
  Control::OnKillFocus();
  if (m_bFocus) {
    m_bFocus = 0;
    Invalidate();
  }
}

}  // namespace wyl::ui

#include "ui/black_scroll_bar.h"

#include <algorithm>

#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"
#include "ui/smooth_graphics.h"

namespace wyl::ui {
namespace {

// a * b / c rounded half away from zero; -1 for c == 0.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t n = int64_t(a) * b;
  return int((2 * n + ((n >= 0) == (c > 0) ? c : -c)) / (2 * int64_t(c)));
}

enum { kMsgTimer = 0, kMsgMove = 1, kMsgDown = 2, kMsgUp = 3 };

}  // namespace

CBlackScrollBar::~CBlackScrollBar() = default;

int CBlackScrollBar::CalcLayout(const Rect& r, ScrollLayout& l) const {
  l.rcBar = r;
  l.vertical = IsVertical();
  l.nMin = m_nMin, l.nMax = m_nMax, l.nPage = m_nPage, l.nPos = m_nPos;
  if (l.vertical) {
    l.alongStart = r.top, l.alongEnd = r.bottom, l.acrossStart = r.left, l.acrossEnd = r.right;
  } else {
    l.alongStart = r.left, l.alongEnd = r.right, l.acrossStart = r.top, l.acrossEnd = r.bottom;
  }
  const int s = kArrowSize;
  const int a = std::min((l.alongEnd - l.alongStart) / 2, s);
  l.arrow1End = l.alongStart + a;
  l.arrow2Start = l.alongEnd - a;
  const int count = l.nMax - l.nMin + 1;
  l.thumbLen = 2 * s;
  if (l.nPage != 0 && count != 0) l.thumbLen = std::max(MulDiv(l.alongEnd - l.alongStart - 2 * a, l.nPage, count), s);
  l.trackStart = l.alongStart + a;
  l.travel = l.alongEnd - l.trackStart - a - l.thumbLen;
  const int offset = count == std::max(l.nPage, 1) ? -1
                                                   : MulDiv(l.nPos - l.nMin, l.travel, count - std::max(l.nPage, 1));
  l.thumbStart = l.trackStart + offset;
  l.thumbEnd = l.thumbStart + l.thumbLen;
  return offset;
}

void CBlackScrollBar::Recalc() {
  const int hot = m_layout.hotPart;
  CalcLayout(GetBarRect(), m_layout);
  m_layout.hotPart = hot;
}

int CBlackScrollBar::PosFromPixel(int px) const {
  const ScrollLayout& l = m_layout;
  const int last = l.nMax - std::max(l.nPage - 1, 0);
  if (px < l.trackStart) return l.nMin;
  if (px < l.trackStart + l.travel) {
    if (l.travel == 0) return l.nMin - 1;
    return l.nMin + MulDiv(last - l.nMin, px - l.trackStart, l.travel);
  }
  return last;
}

int CBlackScrollBar::HitTest(Point pt) const {
  const ScrollLayout& l = m_layout;
  if (!l.rcBar.PtInRect(pt)) return kHitNone;
  const int c = Along(pt);
  if (c < l.arrow1End) return kHitArrow1;
  if (c >= l.arrow2Start) return kHitArrow2;
  if (c < l.thumbStart) return kHitTrackBefore;
  if (c < l.thumbEnd) return kHitThumb;
  return kHitTrackAfter;
}

void CBlackScrollBar::NotifyParent(int code, int pos) {
  if (Window* p = GetNotifyTarget())
    p->SendScroll(IsVertical() ? Orientation::Vertical : Orientation::Horizontal, code, pos, this);
}

void CBlackScrollBar::Place(const Rect& rect, Window* parent) {
  if (IsCreated() && GetParent() != parent) DestroyWindow();
  if (IsCreated() && rect == m_rcPlaced) return;
  m_rcPlaced = rect;
  if (!IsCreated()) {
    if (!Create(parent, Rect(), 0, {}, ws::kChild | (m_bHorizontal ? 0u : ws::kVertical))) return;
    SetScrollInfo(m_nMinCache, m_nMaxCache, m_nPage, m_nPosCache, true);
  }
  Rect r = rect;
  r.DeflateRect(2, 2);
  MoveWindow(r, true);
  ShowWindow(m_bVisible != 0);
  EnableWindow(m_bBarEnabled != 0);
  Invalidate(false);
}

void CBlackScrollBar::SetScrollInfo(int min, int max, int page, int pos, bool redraw) {
  m_nMin = min;
  m_nMax = std::max(min, max);
  m_nPage = std::clamp(page, 0, m_nMax - m_nMin + 1);
  // A standard bar keeps its position within min .. max - page + 1.
  m_nPos = std::clamp(pos, m_nMin, std::max(m_nMin, m_nMax - std::max(m_nPage - 1, 0)));
  m_nPosCache = m_nPos;
  if (redraw && IsCreated()) {
    RedrawBar();
    UpdateWindow();
  }
}

void CBlackScrollBar::SetScrollRange(int min, int max, bool redraw) { SetScrollInfo(min, max, m_nPage, m_nPos, redraw); }

void CBlackScrollBar::SetScrollPos(int pos, bool redraw) {
  if (m_pTracking && IsCreated()) return;
  SetScrollInfo(m_nMin, m_nMax, m_nPage, pos, redraw);
}

std::optional<int> CBlackScrollBar::ScrolledTo(int code, int current, int pos) const {
  int p = current;
  switch (code) {
    case SB_LINEUP: p -= 5; break;
    case SB_LINEDOWN: p += 5; break;
    case SB_PAGEUP: p -= 20; break;
    case SB_PAGEDOWN: p += 20; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = pos; break;
    default: return std::nullopt;
  }
  return std::clamp(p, m_nMin, m_nMax);
}

int CBlackScrollBar::GetTrackPos() const {
  if (m_pTracking && m_pTracking->draggingThumb) return m_pTracking->newPos;
  return m_nPos;
}

// ---- Painting --------------------------------------------------------------------

void CBlackScrollBar::DrawArrowGlyph(Dc& dc, const Rect& box, int dir, bool active) {
  // Arrows as small filled triangles drawn as vector paths, in the largest
  // square centred in the box.
  const int q = std::min(box.Width(), box.Height());
  if (q < 6) return;
  const float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
  const float h = std::max(2.0f, (q - 4) * 0.22f);  // half the base of the triangle
  const float d = h * 0.55f;                         // half the height
  std::vector<PointF> pts;
  switch (dir) {
    case 0: pts = {{cx - d, cy}, {cx + d, cy - h}, {cx + d, cy + h}}; break;  // left
    case 1: pts = {{cx + d, cy}, {cx - d, cy - h}, {cx - d, cy + h}}; break;  // right
    case 2: pts = {{cx, cy - d}, {cx - h, cy + d}, {cx + h, cy + d}}; break;  // up
    default: pts = {{cx, cy + d}, {cx - h, cy - d}, {cx + h, cy - d}}; break; // down
  }
  CSmoothGraphics g(dc);
  g.g().FillPolygon(Argb::FromColorref(active ? kTextDisabled : kLine), pts);
}

void CBlackScrollBar::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  if (!m_pTracking || !m_pTracking->draggingThumb) Recalc();
  const ScrollLayout& l = m_layout;
  if (l.acrossEnd - l.acrossStart < 1) return;
  const bool active = l.nMax - l.nPage - l.nMin >= 0 && IsBarEnabled();
  dc.FillSolidRect(rc, kBack);
  auto along_rect = [&](int a0, int a1) {
    return l.vertical ? Rect(l.acrossStart, a0, l.acrossEnd, a1) : Rect(a0, l.acrossStart, a1, l.acrossEnd);
  };
  const Rect boxes[2] = {along_rect(l.alongStart, l.arrow1End), along_rect(l.arrow2Start, l.alongEnd)};
  for (int i = 0; i < 2; ++i) {
    if (active) dc.FillSolidRect(boxes[i], kRaised);
    dc.FrameRect(boxes[i], kLine);
    DrawArrowGlyph(dc, boxes[i], l.vertical ? 2 + i : i, active);
    if (active) {
      Rect in = boxes[i];
      in.DeflateRect(1, 1);
      dc.FrameRect(in, kLine);
    }
  }
  if (active && l.arrow2Start > l.arrow1End && l.thumbLen > 0 && l.travel >= 0) {
    const Rect t = along_rect(l.thumbStart, l.thumbEnd);
    if (m_pTracking && m_pTracking->draggingThumb) {
      dc.FillSolidRect(t, kTextDisabled);
    } else {
      dc.FillSolidRect(t, kHeavy);
      Rect in = t;
      in.DeflateRect(1, 1);
      dc.Draw3dRect(in, kTextDisabled, kHeavy);
    }
    dc.FrameRect(t, kLine);
    for (Point p : {Point(t.left + 1, t.top + 1), Point(t.right - 2, t.top + 1), Point(t.left + 1, t.bottom - 2),
                    Point(t.right - 2, t.bottom - 2)})
      dc.SetPixel(p, kLine);
    const int cx = t.left + t.Width() / 2, cy = t.top + t.Height() / 2;
    for (int k : {-5, -3, -1, 1, 3, 5}) {
      if (l.vertical) {
        dc.SetPixel(Point(cx - 2, cy + k), kBack);
        dc.SetPixel(Point(cx + 2, cy + k), kBack);
      } else {
        dc.SetPixel(Point(cx + k, cy - 2), kBack);
        dc.SetPixel(Point(cx + k, cy + 2), kBack);
      }
    }
  }
  dc.FrameRect(rc, kLine);
}

// ---- Mouse --------------------------------------------------------------------------

void CBlackScrollBar::OnLButtonDown(unsigned keys, Point pt) {
  if (m_pTracking) return;
  Recalc();
  ScrollLayout& l = m_layout;
  m_pTracking = std::make_unique<ScrollTracking>();
  ScrollTracking& t = *m_pTracking;
  Rect R = l.rcBar;
  const int c = Along(pt);
  auto set_along = [&](Rect& r, int a0, int a1) {
    if (l.vertical) r.top = a0, r.bottom = a1;
    else r.left = a0, r.right = a1;
  };
  if (c < l.arrow1End) {
    l.hotPart = kHitArrow1;
    t.command = SB_LINEUP;
    set_along(R, l.alongStart, l.arrow1End);
  } else if (c >= l.arrow2Start) {
    l.hotPart = kHitArrow2;
    t.command = SB_LINEDOWN;
    set_along(R, l.arrow2Start, l.alongEnd);
  } else {
    bool jumped = false;
    if (c < l.thumbStart || c >= l.thumbEnd) {
      // The thumb jumps so that it starts one thumb size before the pointer.
      const int place = std::clamp(c - kArrowSize, l.trackStart, l.trackStart + std::max(0, l.travel));
      t.lastThumbPx = l.thumbStart;
      t.lastPos = l.nPos;
      MoveThumb(place);
      jumped = true;
    }
    l.hotPart = kHitThumb;
    if (l.thumbLen < l.arrow2Start - l.arrow1End) {
      t.command = SB_THUMBPOSITION;
      const int thick = l.acrossEnd - l.acrossStart;
      t.trackRect = l.rcBar;
      if (l.vertical) t.trackRect.InflateRect(8 * thick, 2 * kArrowSize);
      else t.trackRect.InflateRect(2 * kArrowSize, 8 * thick);
      l.dragStart = t.lastThumbPx = l.thumbStart;
      t.lastPos = t.newPos = jumped ? t.newPos : l.nPos;
      t.draggingThumb = true;
      t.grabOffset = l.thumbStart - c;
      if (keys & MK_SHIFT) t.grabOffset = -l.thumbLen / 2;
      SetCapture();
      NotifyParent(SB_THUMBTRACK, t.lastPos);
    } else {
      m_pTracking.reset();
      return;
    }
  }
  SetCapture();
  if (t.command != SB_THUMBPOSITION) t.trackRect = R;
  if (t.draggingThumb) {
    TrackThumb(pt, false);
    RedrawBar();
  } else {
    TrackArrow(kMsgDown, pt);
  }
}

void CBlackScrollBar::TrackArrow(int msg, Point pt) {
  if (!m_pTracking) return;
  ScrollTracking& t = *m_pTracking;
  const bool was = t.inside;
  t.inside = t.trackRect.PtInRect(pt);
  if (t.inside != was) RedrawBar();
  const int dbl = Metrics::DoubleClickTime();
  int delay;
  if (msg == kMsgMove || msg == kMsgTimer) {
    delay = dbl / 10;
  } else if (msg == kMsgDown) {
    t.timer = 0;
    delay = dbl * 4 / 5;
  } else if (msg == kMsgUp) {
    EndTracking();
    return;
  } else {
    return;
  }
  if (t.inside && !was) {
    SetTimer(kRepeatTimer, delay);
    t.timer = kRepeatTimer;
    NotifyParent(t.command, 0);
  }
}

void CBlackScrollBar::OnTimer(int id) {
  if (id != kRepeatTimer || !m_pTracking || m_pTracking->draggingThumb) return;
  const Point pt = ScreenToClient(GetCursorPos());
  ScrollTracking& t = *m_pTracking;
  const bool was = t.inside;
  t.inside = t.trackRect.PtInRect(pt);
  if (t.inside != was) RedrawBar();
  if (t.inside) {
    SetTimer(kRepeatTimer, Metrics::DoubleClickTime() / 10);
    NotifyParent(t.command, 0);
  } else {
    KillTimer(kRepeatTimer);
    t.timer = 0;
  }
}

void CBlackScrollBar::TrackThumb(Point pt, bool released) {
  if (!m_pTracking) return;
  ScrollTracking& t = *m_pTracking;
  const ScrollLayout& l = m_layout;
  int place;
  if (t.trackRect.PtInRect(pt)) place = std::clamp(t.grabOffset + Along(pt), l.trackStart, l.trackStart + std::max(0, l.travel));
  else place = l.dragStart;  // far off to the side the thumb returns
  MoveThumb(place);
  if (released) EndTracking();
}

void CBlackScrollBar::MoveThumb(int px) {
  if (!m_pTracking) return;
  ScrollTracking& t = *m_pTracking;
  if (px == t.lastThumbPx) return;
  t.newPos = PosFromPixel(px);
  if (t.newPos != t.lastPos) {
    t.lastPos = t.newPos;
    NotifyParent(SB_THUMBTRACK, t.newPos);
  }
  m_layout.thumbStart = px;
  m_layout.thumbEnd = px + m_layout.thumbLen;
  t.lastThumbPx = px;
  RedrawBar();
}

void CBlackScrollBar::EndTracking() {
  if (!m_pTracking) return;
  std::unique_ptr<ScrollTracking> t = std::move(m_pTracking);
  if (GetCapture() == this) ReleaseCapture();
  if (t->draggingThumb) {
    NotifyParent(SB_THUMBPOSITION, t->lastPos);
    RedrawBar();
  } else {
    KillTimer(kRepeatTimer);
  }
  NotifyParent(SB_ENDSCROLL, 0);
  if (IsCreated()) {
    Recalc();
    m_layout.hotPart = HitTest(ScreenToClient(GetCursorPos()));
    RedrawBar();
  }
}

void CBlackScrollBar::OnLButtonUp(unsigned keys, Point pt) {
  if (!m_pTracking) return;
  if (m_pTracking->draggingThumb) TrackThumb(pt, true);
  else TrackArrow(kMsgUp, pt);
}

void CBlackScrollBar::OnMouseMove(unsigned keys, Point pt) {
  if (m_pTracking) {
    if (m_pTracking->draggingThumb) TrackThumb(pt, !(keys & MK_LBUTTON));
    else TrackArrow(kMsgMove, pt);
    return;
  }
  const int hot = HitTest(pt);
  if (hot != m_layout.hotPart) {
    m_layout.hotPart = hot;
    RedrawBar();
  }
}

void CBlackScrollBar::OnMouseLeave() {
  if (!m_pTracking && m_layout.hotPart != kHitNone) {
    m_layout.hotPart = kHitNone;
    RedrawBar();
  }
}

void CBlackScrollBar::OnEnable(bool enabled) {
  Control::OnEnable(enabled);
  RedrawBar();
}

}  // namespace wyl::ui

// The knob panel's look: plain fills, frames and texts on the Dc; rounded
// shapes, pies and discs through an anti-aliased Graphics per element.
#include "painting/windows/knob_panel_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "painting/knob_panel_look.h"
#include "platform/gui/graphics.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/metrics.h"

namespace wyl {

namespace {

using namespace knob_colors;

Argb A(Colorref c) { return Argb::FromColorref(c); }

Font MenuFont(int height) {
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  if (height != 0) f.height = -std::max(1, height);
  f.weight = FW_NORMAL;
  return f;
}

struct Palette {
  Colorref back, fore, text, track;
};

Palette ItemColors(const CKnobItem& it, int live) {
  Palette p{it.m_crBack, it.m_crFore, it.m_crText, kTrack};
  if (!live) {
    p = {DisabledColor(p.back), DisabledColor(p.fore), DisabledColor(p.text), DisabledColor(p.track)};
  } else if (it.m_bBypassed) {
    p = {BypassTint(p.back), BypassTint(p.fore), BypassTint(p.text), BypassTint(p.track)};
  }
  return p;
}

Rect Shrink(Rect r, int d) { return Rect(r.left + d, r.top + d, r.right - d, r.bottom - d); }

void Text(Dc& dc, const std::string& s, const Rect& r, Colorref c, unsigned flags) {
  dc.SetTextColor(c);
  dc.DrawText(s, r, flags | dt::kNoPrefix);
}

// A bar's fill over `fraction` of the active area.
void FillPart(Dc& dc, const Rect& active, double fraction, Colorref c) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  Rect f = active;
  f.right = active.left + static_cast<int>(fraction * active.Width());
  if (f.right > f.left) dc.FillSolidRect(f, c);
}

void DrawMonitorBody(CKnobItem& it, Dc& dc, const Rect& R, int u, int side) {
  const int top = R.top + u;
  Rect area(R.left + (R.Width() - side) / 2, top + (R.bottom - top - side) / 2, 0, 0);
  area.right = area.left + side;
  area.bottom = area.top + side;
  dc.FillSolidRect(area, kMonitorArea);
  if (side != 200) return;
  const KnobMonitorImage& img = it.m_imgMonitor;  // DrawPanel holds the panel's lock
  if (!img.HasPixels() || img.rgb.size() < static_cast<size_t>(img.width) * img.height * 3) {
    Text(dc, "Monitor will be available during painting", Shrink(area, u / 2), it.m_crText,
         dt::kCenter | dt::kWordBreak);
    return;
  }
  const double ratio = static_cast<double>(img.height) / img.width;
  int w = 200, h = static_cast<int>(200 * ratio);
  if (h > 200) {
    h = 200;
    w = static_cast<int>(200 / ratio);
  }
  std::vector<uint8_t> bgra(static_cast<size_t>(img.width) * img.height * 4);
  for (size_t i = 0, n = static_cast<size_t>(img.width) * img.height; i < n; ++i) {
    bgra[i * 4] = img.rgb[i * 3 + 2];
    bgra[i * 4 + 1] = img.rgb[i * 3 + 1];
    bgra[i * 4 + 2] = img.rgb[i * 3];
    bgra[i * 4 + 3] = 255;
  }
  const Rect dst(area.left + (200 - w) / 2, area.top + (200 - h) / 2, area.left + (200 - w) / 2 + w,
                 area.top + (200 - h) / 2 + h);
  dc.DrawTopDownRows(bgra.data(), img.width, img.height, img.width * 4, dst,
                     Rect(0, 0, img.width, img.height));
}

// From/To rows of a modulator or randomizer.
void DrawBoundRow(Dc& dc, const Rect& row, double percent, const char* format, const Palette& p) {
  const Colorref mix = RGB((GetRValue(p.track) * 195 + GetRValue(p.fore) * 60) >> 8,
                           (GetGValue(p.track) * 195 + GetGValue(p.fore) * 60) >> 8,
                           (GetBValue(p.track) * 195 + GetBValue(p.fore) * 60) >> 8);
  dc.FillSolidRect(row, mix);
  const Rect active = Shrink(row, 2);
  FillPart(dc, active, percent / 100.0, p.fore);
  char buf[64];
  std::snprintf(buf, sizeof buf, format, static_cast<int>(percent));
  Text(dc, buf, active, p.back, dt::kCenter | dt::kVCenter | dt::kSingleLine);
}

}  // namespace

void FillGradientRect(Dc& dc, const Rect& r, Colorref a, Colorref b, int horizontal) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (a == b) {
    dc.FillSolidRect(r, a);
    return;
  }
  const Rect clip = dc.GetClipBox();
  const int n = std::max(1, horizontal ? r.Width() : r.Height());
  for (int k = 0; k < n; ++k) {
    const Colorref c = BlendColors(a, b, 1.0 - static_cast<double>(k) / n);
    Rect line = horizontal ? Rect(r.left + k, r.top, r.left + k + 1, r.bottom)
                           : Rect(r.left, r.top + k, r.right, r.top + k + 1);
    if (line.right <= clip.left || line.left >= clip.right || line.bottom <= clip.top ||
        line.top >= clip.bottom)
      continue;
    dc.FillSolidRect(line, c);
  }
}

void DrawThumbWheel(Dc& dc, int left, int top, int width, int height, double value, double min,
                    double max, Colorref c) {
  if (width <= 2 || height <= 0) return;
  const int right = left + width, bottom = top + height;
  dc.FillSolidRect(Rect(left, top, right, bottom), c);
  const bool symmetric = (max == -min);
  double span = max - min;
  if (span == 0) span = 1;
  const double s = (width - 2) / span;
  int marker = static_cast<int>((value - min) * s) + left + 1;
  const int half = width / 2;
  const Colorref black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  auto shade = [&](int y0, int y1, Colorref edge, Colorref mid) {
    FillGradientRect(dc, Rect(left, y0, left + half, y1), edge, mid, 1);
    FillGradientRect(dc, Rect(left + half, y0, right, y1), mid, edge, 1);
  };
  shade(top, bottom, BlendColors(c, black, 0.5), c);
  shade(top, std::min(bottom, top + 2), BlendColors(c, black, 0.3), BlendColors(c, white, 0.2));
  shade(bottom - 1, bottom, BlendColors(c, black, 0.6), BlendColors(c, black, 0.2));
  const int b = 5 - (static_cast<int>(s * value) % 10);
  for (int k = 0; k <= 16; ++k) {
    const double a = (b + 10.0 * k) * M_PI / 180.0;
    const int x = static_cast<int>(std::cos(a) * width * 0.5 + width / 2.0 + left);
    if (x <= left || x >= right) continue;
    dc.FillSolidRect(Rect(x, top + 1, x + 1, bottom - 1), BlendColors(c, black, 0.8 * std::sin(a)));
  }
  marker = std::clamp(marker, left + 1, right - 2);
  dc.FillSolidRect(Rect(marker - 1, top + 1, marker + 2, bottom), BlendColors(c, black, 0.8));
  dc.FillSolidRect(Rect(marker, top + 1, marker + 1, bottom), RGB(255, 0, 0));
  if (symmetric) {
    const int centre = left + width / 2;
    const Colorref bar = marker < centre ? RGB(116, 97, 97) : marker > centre ? RGB(100, 116, 82) : kTrack;
    dc.FillSolidRect(Rect(std::min(centre, marker), top - 4, std::max(centre, marker) + 1, top - 2), bar);
    dc.FillSolidRect(Rect(centre, top - 5, centre + 1, top - 2), RGB(62, 69, 85));
  }
  dc.FrameRect(Rect(left - 1, top - 1, right + 1, bottom + 1), RGB(28, 25, 25));
}

void DrawLink(Dc& dc, Point start, Point end) {
  if (std::abs(end.x - start.x) < 2 && std::abs(end.y - start.y) < 2) return;
  const double m = std::min(std::abs(end.x - start.x), std::abs(end.y - start.y)) / 2.0;
  double c1x, c1y, c2x, c2y;
  if (end.x >= start.x) {
    const double mid = start.x + (end.x - start.x) / 2.0;
    c1x = mid, c1y = start.y, c2x = mid, c2y = end.y;
  } else {
    c1x = start.x + m, c1y = end.y, c2x = end.x - m, c2y = start.y;
  }
  std::vector<Point> pts;
  pts.reserve(100);
  for (int k = 0; k < 100; ++k) {
    const double t = k / 99.0, mt = 1 - t;
    const double x = mt * mt * mt * start.x + 3 * mt * mt * t * c1x + 3 * mt * t * t * c2x + t * t * t * end.x;
    const double y = mt * mt * mt * start.y + 3 * mt * mt * t * c1y + 3 * mt * t * t * c2y + t * t * t * end.y;
    pts.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
  Pen old = dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(0, 0, 0)));
  dc.Polyline(pts);
  dc.SelectPen(old);
  Graphics g(dc);
  const double want = 10.0 / (2.0 * std::tan(0.35));
  int best = 98;
  double bestErr = 1e30;
  for (int k = 98; k >= 0; --k) {
    const double d = std::hypot(pts[k].x - end.x, pts[k].y - end.y);
    if (std::fabs(d - want) < bestErr) bestErr = std::fabs(d - want), best = k;
  }
  const double bx = pts[best].x, by = pts[best].y;
  double dx = end.x - bx, dy = end.y - by;
  const double len = std::hypot(dx, dy);
  if (len > 0) {
    dx /= len, dy /= len;
    const float px = static_cast<float>(-dy * 5), py = static_cast<float>(dx * 5);
    g.FillPolygon(Argb(255, 0, 0, 0), {PointF{static_cast<float>(end.x), static_cast<float>(end.y)},
                                        PointF{static_cast<float>(bx) + px, static_cast<float>(by) + py},
                                        PointF{static_cast<float>(bx) - px, static_cast<float>(by) - py}});
  }
  g.FillEllipse(Argb(255, 0, 0, 0), RectF(start.x - 5.0f, start.y - 5.0f, 10.0f, 10.0f));
}

void DrawItem(CKnobItem& it, Dc& dc, int x0, int y0, int u, int h, int live, int held) {
  const KnobType type = it.Type();
  const bool labelLike = type == KnobType::Label || type == KnobType::Text;
  Font labelFont = dc.GetFont();
  if (labelLike) {
    // A file's multiplier beyond any sensible size stops at ten times the text.
    if (it.m_fValue > 1) labelFont = MenuFont(static_cast<int>(h * std::min(it.m_fValue, 10.0f)));
    Font old = dc.SelectFont(labelFont);
    Rect m(0, 0, 0, 0);
    dc.DrawText(it.m_sShortLabel.empty() ? std::string(" ") : it.m_sShortLabel, m, dt::kCalcRect | dt::kNoPrefix);
    dc.SelectFont(old);
    it.m_nWidth = m.Width() + u;
    it.m_nHeight = m.Height() + u / 2;
  } else if (!SetKnobSize(it, u)) {
    return;
  }
  const Palette p = ItemColors(it, live);
  const Rect R = it.GetRect(x0, y0, 1.0f);
  const Rect valueRow(R.left + 4, R.top + u, R.right - 4, R.top + 2 * u);
  const unsigned oneLine = dt::kCenter | dt::kVCenter | dt::kSingleLine;
  Graphics g(dc);
  g.SetSmoothing(true);

  if (labelLike) {
    it.m_rcActive = R;
    if (type == KnobType::Label)
      g.FillRoundedRect(A(p.back), RectF(R), 10);
    else
      dc.FillSolidRect(R, p.back);
    Font old = dc.SelectFont(labelFont);
    Rect tr(R.left + u / 2, R.top + u / 4, R.right, R.bottom);
    Text(dc, it.m_sShortLabel, tr, p.text, dt::kLeft | dt::kTop);
    dc.SelectFont(old);
    return;
  }

  // Frame and caption band.
  g.FillRoundedRect(A(p.back), RectF(R), 6);
  {
    GraphicsPath frame;
    frame.AddRoundedRect(RectF(R), 6);
    g.DrawPath(A(kFrameDark), 2.5f, frame);
  }
  if (type == KnobType::Knob) dc.FillSolidRect(Rect(R.left, R.top + u, R.right, R.top + u + 1), kFrameDark);
  std::string caption = it.m_sShortLabel;
  if (type == KnobType::Selector) {
    caption = SelectorOption(it.m_sShortLabel, static_cast<int>(it.m_fValue - it.m_fMin));
  } else if (type == KnobType::GlobMod) {
    caption = GlobModCaption(it);
  }
  Text(dc, caption, Rect(R.left + 3, R.top, R.right - 3, R.top + u), p.text, oneLine | dt::kEndEllipsis);

  switch (type) {
    case KnobType::Slider:
    case KnobType::SliderLog: {
      dc.FillSolidRect(valueRow, p.track);
      const Rect active = Shrink(valueRow, 2);
      it.m_rcActive = active;
      const double pos = it.GetPosition();
      FillPart(dc, active, type == KnobType::SliderLog ? LogPosition(pos) : pos, p.fore);
      Text(dc, KnobValueText(it), active, p.back, oneLine);
      break;
    }
    case KnobType::Knob: {
      const Rect sq(R.left, R.top + u, R.right, R.top + u + R.Width());
      it.m_rcActive = sq;
      g.FillRoundedRect(A(p.back), RectF(sq), 6);
      const Rect dial = Shrink(sq, 5);
      auto pie = [&](float sweep, Colorref c) {
        GraphicsPath path;
        const RectF rf(dial);
        path.MoveTo(PointF{rf.x + rf.width / 2, rf.y + rf.height / 2});
        path.AddArc(rf, 120.0f, sweep);
        path.CloseFigure();
        g.FillPath(A(c), path);
      };
      pie(300.0f, p.track);
      const double pos = it.GetPosition();
      if (pos > 0) pie(static_cast<float>(std::max(1.0, 300.0 * pos)), p.fore);
      g.FillEllipse(A(p.back), RectF(Shrink(sq, 25)));
      Text(dc, KnobValueText(it), sq, p.text, oneLine);
      break;
    }
    case KnobType::Switch:
    case KnobType::Bypass: {
      const Rect pill(R.left + u, R.top + u, R.right - u, R.top + 2 * u);
      it.m_rcActive = pill;
      const bool on = it.GetPosition() == 1.0;
      const float radius = std::min(10.0f, pill.Height() / 2.0f);
      g.FillRoundedRect(A(on ? p.fore : p.track), RectF(pill), radius);
      {
        GraphicsPath outline;
        outline.AddRoundedRect(RectF(pill), radius);
        g.DrawPath(A(kFrameDark), 1.5f, outline);
      }
      Font old = dc.SelectFont(MenuFont(static_cast<int>(0.8 * h)));
      Rect tr(pill.left + 5, pill.top - 1, pill.right - 5, pill.bottom - 1);
      Text(dc, on ? "ON" : "OFF", tr, p.back, (on ? dt::kLeft : dt::kRight) | dt::kVCenter | dt::kSingleLine);
      dc.SelectFont(old);
      const Rect inner = Shrink(pill, 2);
      const int d = inner.Height();
      const Rect thumb = on ? Rect(inner.right - d, inner.top, inner.right, inner.bottom)
                            : Rect(inner.left, inner.top, inner.left + d, inner.bottom);
      const Colorref tc = live ? kThumb : DisabledColor(kThumb);
      g.FillEllipse(A(tc), RectF(thumb));
      g.DrawEllipse(A(kFrameDark), 1.5f, RectF(thumb));
      break;
    }
    case KnobType::Level:
    case KnobType::Selector: {
      dc.FillSolidRect(valueRow, p.track);
      const Rect active = Shrink(valueRow, 2);
      it.m_rcActive = active;
      const double span = static_cast<double>(it.m_fMax) - it.m_fMin + 1.0;
      const int n = std::max(1, std::isfinite(span) && span < 1e6 ? static_cast<int>(span) : 1);
      const int cw = active.Width() / n;
      const int lit = static_cast<int>(it.m_fValue - it.m_fMin);
      for (int k = 0; k < n && cw > 0; ++k) {
        const Rect cell = Shrink(Rect(active.left + k * cw, active.top, active.left + (k + 1) * cw, active.bottom), 1);
        const bool on = type == KnobType::Level ? k <= lit : k == lit;
        dc.FillSolidRect(cell, on ? p.fore : p.back);
      }
      break;
    }
    case KnobType::Effect:
    case KnobType::Palette:
    case KnobType::Color: {
      const bool filled = type == KnobType::Color ? it.m_fValue >= 1 : !it.m_sChoice.empty();
      Colorref face = filled ? p.fore : p.track;
      if (held) face = LightenColor(face, 50);
      dc.FillSolidRect(valueRow, face);
      dc.Draw3dRect(valueRow, kEdge, RGB(0, 0, 0));
      const Rect active = Shrink(valueRow, 2);
      it.m_rcActive = active;
      if (type == KnobType::Color) {
        if (it.m_fValue < 1) Text(dc, "Disabled", active, p.back, oneLine);
      } else {
        FillPart(dc, active, it.GetPosition(), p.fore);
        Text(dc, it.m_sChoice.empty() ? std::string("No Effect") : it.m_sChoice, active, p.back,
             oneLine | dt::kEndEllipsis);
      }
      break;
    }
    case KnobType::Monitor: it.m_rcActive = R; DrawMonitorBody(it, dc, R, u, 200); break;
    case KnobType::MainMonitor: it.m_rcActive = R; DrawMonitorBody(it, dc, R, u, 300); break;
    case KnobType::Mod:
    case KnobType::Rnd: {
      DrawBoundRow(dc, valueRow, it.m_fMin, "From %d %%", p);
      it.m_rcActive = Shrink(valueRow, 2);
      Rect to = valueRow;
      to.top += valueRow.Height() + 4;
      to.bottom += valueRow.Height() + 4;
      DrawBoundRow(dc, to, it.m_fMax, "To %d %%", p);
      break;
    }
    case KnobType::GlobMod: {
      dc.FillSolidRect(valueRow, p.track);
      const Rect active = Shrink(valueRow, 2);
      it.m_rcActive = active;
      DrawThumbWheel(dc, active.left, active.top, active.Width(), active.Height(), it.m_fValue, it.m_fMin,
                     it.m_fMax, p.fore);
      break;
    }
    default: break;
  }
}

void DrawPanel(CKnobPanel& panel, Dc& dc, int x0, int y0, int u, int h, int& extentW, int& extentH,
               int live) {
  extentW = extentH = 100;
  dc.SetBkMode(BkMode::Transparent);
  for (int i = 0; i < panel.GetCount(); ++i) {
    CKnobItem& it = *panel.GetItem(i);
    if (it.m_nId == panel.m_nSelectedId) {
      Graphics g(dc);
      GraphicsPath sel;
      const Rect R = it.GetRect(x0, y0, 1.0f);
      sel.AddRoundedRect(RectF(Rect(R.left - 2, R.top - 2, R.right + 2, R.bottom + 2)), 6);
      g.DrawPath(A(kSelection), 1.0f, sel);
    }
    if (it.Type() == KnobType::Monitor) {
      auto guard = panel.LockGuard();  // the worker replaces thumbnails during a run
      DrawItem(it, dc, x0, y0, u, h, live, panel.m_bButtonHeld);
    } else {
      DrawItem(it, dc, x0, y0, u, h, live, panel.m_bButtonHeld);
    }
    if (!it.m_sLink.empty()) {
      if (const CKnobItem* target = panel.FindByKey(it.m_sLink)) {
        const Rect t = target->GetRect(x0, y0, 1.0f), c = it.GetRect(x0, y0, 1.0f);
        DrawLink(dc, Point(t.right, t.top + t.Height() / 2), Point(c.left, c.top + c.Height() / 2));
      }
    }
    extentW = std::max(extentW, it.m_nX + it.m_nWidth + u);
    extentH = std::max(extentH, it.m_nY + it.m_nHeight + u);
    if (it.m_nId == panel.m_nDropTargetId) {
      const Rect R = it.GetRect(x0, y0, 1.0f);
      const int cx = R.left + R.Width() / 2, top = R.top - 30, bottom = top + 40;
      const int headTop = bottom - 25, shaft = 10;
      std::vector<Point> arrow = {{cx - shaft, top},      {cx + shaft, top},      {cx + shaft, headTop},
                                  {cx + 25, headTop},     {cx, bottom},           {cx - 25, headTop},
                                  {cx - shaft, headTop}};
      Pen oldPen = dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(255, 0, 0)));
      Brush oldBrush = dc.SelectBrush(Brush(RGB(255, 0, 0)));
      dc.Polygon(arrow);
      dc.SelectBrush(oldBrush);
      dc.SelectPen(oldPen);
    }
  }
}

}  // namespace wyl

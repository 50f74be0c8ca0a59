// The parameter panel's drawing elements: the slider bar and its looks, the
// gradient push buttons, check and option boxes, the rounded pad boxes and
// the colour functions behind them. Everything is drawn pixel by pixel or in
// 1-pixel columns so that the panel looks the same on every display.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/hls_color.h"
#include "engine/windows/multi_control.h"
#include "painting/panel_row_math.h"
#include "platform/gui/application.h"
#include "platform/gui/dc.h"

namespace wyl::engine {

namespace {

constexpr Colorref kGreyed = RGB(162, 167, 180);

int Red(Colorref c) { return int(c & 0xFF); }
int Green(Colorref c) { return int((c >> 8) & 0xFF); }
int Blue(Colorref c) { return int((c >> 16) & 0xFF); }

// The box of a check or radio mark, 12 x 12 at the rectangle's left.
Rect MarkBox(const Rect& rc) { return Rect(rc.left, rc.top + 2, rc.left + 12, rc.top + 14); }

// A box without its four corner pixels: filled with a vertical gradient
// (when fill) and framed.
void CornerlessBox(Dc& d, const Rect& b, bool fill, Colorref top, Colorref bottom, Colorref frame) {
  if (b.Width() <= 0 || b.Height() <= 0) return;
  const int extent = std::max(1, b.Height());
  for (int y = b.top; y < b.bottom; ++y) {
    const bool edge = y == b.top || y == b.bottom - 1;
    const int x0 = edge ? b.left + 1 : b.left, x1 = edge ? b.right - 1 : b.right;
    if (edge) {
      for (int x = x0; x < x1; ++x) d.SetPixel(Point(x, y), frame);
      continue;
    }
    if (fill) {
      const Colorref c = CMultiControl::BlendColors(top, bottom, 1.0 - double(y - b.top) / extent);
      for (int x = b.left + 1; x < b.right - 1; ++x) d.SetPixel(Point(x, y), c);
    }
    d.SetPixel(Point(b.left, y), frame);
    d.SetPixel(Point(b.right - 1, y), frame);
  }
}

void FillCornerless(Dc& d, const Rect& b, Colorref c) {
  for (int y = b.top; y < b.bottom; ++y) {
    const bool edge = y == b.top || y == b.bottom - 1;
    for (int x = edge ? b.left + 1 : b.left; x < (edge ? b.right - 1 : b.right); ++x) d.SetPixel(Point(x, y), c);
  }
}

}  // namespace

void CMultiControl::FillDisc(Dc& d, int diameter, int cx, int cy, Colorref c) {
  const double r = diameter / 2.0;
  for (int y = int(cy - r); y <= int(cy + r); ++y)
    for (int x = int(cx - r); x <= int(cx + r); ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) d.SetPixel(Point(x, y), c);
}

Colorref CMultiControl::BlendColors(Colorref a, Colorref b, double t) {
  auto mix = [t](int x, int y) { return std::min(255, int(x * t + y * (1 - t))); };
  return RGB(mix(Red(a), Red(b)), mix(Green(a), Green(b)), mix(Blue(a), Blue(b)));
}

Colorref CMultiControl::HlsToRgb(float h, float l, float s) { return engine::HlsToRgb(h, l, s); }

void CMultiControl::FillGradient(Dc& d, const Rect& r, Colorref a, Colorref b, bool horizontal) {
  Rect area = r;
  const Rect clip = d.GetClipBox();
  area.left = std::max(area.left, clip.left);
  area.top = std::max(area.top, clip.top);
  area.right = std::min(area.right, clip.right);
  area.bottom = std::min(area.bottom, clip.bottom);
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const int extent = std::max(1, horizontal ? r.Width() : r.Height());
  if (horizontal) {
    for (int x = area.left; x < area.right; ++x)
      d.FillSolidRect(Rect(x, area.top, x + 1, area.bottom), BlendColors(a, b, 1.0 - double(x - r.left) / extent));
  } else {
    for (int y = area.top; y < area.bottom; ++y)
      d.FillSolidRect(Rect(area.left, y, area.right, y + 1), BlendColors(a, b, 1.0 - double(y - r.top) / extent));
  }
}

const std::vector<Colorref>& CMultiControl::HueTable(int width) {
  if (int(m_Hue.size()) == width) return m_Hue;
  m_Hue.clear();
  if (width < 10) return m_Hue;
  m_Hue.resize(size_t(width));
  for (int i = 0; i < width; ++i) {
    const Colorref c = HlsToRgb(360.0f * float(i) / float(width), 220, 300);
    m_Hue[size_t(i)] = RGB(int(0.6 * Red(c) + 52.8), int(0.6 * Green(c) + 54.8), int(0.6 * Blue(c) + 60));
  }
  return m_Hue;
}

Rect CMultiControl::DrawSliderBar(Dc& d, const Rect& bar, double v, double a, double b, bool enabled, int style) {
  const int left = bar.left, top = bar.top, right = bar.right, bottom = bar.bottom;
  const int width = bar.Width(), height = bar.Height();
  d.FillSolidRect(bar, RGB(132, 137, 150));
  if (enabled) {
    const int half = width / 2;
    if (style == 2 || style == 4) {
      const std::vector<Colorref>& hue = HueTable(width);
      const int n = int(hue.size());
      if (n > 0) {
        const int shift = style == 4 ? int(-v / 180 * (width / 2)) : 0;
        for (int row = 0; row < height; ++row) {
          for (int j = 0; j < width; ++j) {
            Colorref c = hue[size_t(j)];
            if (style == 4 && row == height / 2) c = RGB(80, 85, 100);
            else if (style == 4 && row < height / 2) c = hue[size_t(((j + n + shift) % n + n) % n)];
            d.SetPixel(Point(left + j, top + row), c);
          }
        }
      }
    } else {
      const Colorref c1 = style == 0 ? RGB(78, 85, 101) : RGB(100, 135, 177);
      const Colorref c2 = style == 0 ? RGB(185, 188, 200) : RGB(185, 188, 220);
      auto halves = [&](const Rect& r, Colorref edge, Colorref centre) {
        FillGradient(d, Rect(r.left, r.top, r.left + half, r.bottom), edge, centre, true);
        FillGradient(d, Rect(r.left + half, r.top, r.right, r.bottom), centre, edge, true);
      };
      halves(bar, c1, c2);
      halves(Rect(left, top, right, top + 2), RGB(118, 125, 141), RGB(205, 208, 220));
      halves(Rect(left, bottom - 1, right, bottom), RGB(58, 65, 81), RGB(145, 148, 160));
      // Ridges of a turned cylinder: dragging rolls them with the pointer.
      const int phase = m_bDragging ? (m_nPressX - m_nCurrentX) % 10 : 0;
      for (int k = 5; k <= 165; k += 10) {
        const double angle = (k + phase) * 3.14159265358979323846 / 180.0;
        const int x = int(left + std::cos(angle) * width / 2 + half);
        if (x > left && x < right) {
          const int g = std::max(0, int(std::sin(angle) * 128));
          d.FillSolidRect(Rect(x, top + 1, x + 1, bottom - 1), RGB(g, g, g));
        }
      }
    }
  }
  const double span = b - a == 0 ? 1 : b - a;
  const int hx = std::clamp(left + 1 + int((width - 2) / span * (v - a)), left + 1, right - 2);
  d.FillSolidRect(Rect(hx, top + 1, hx + 1, bottom), enabled ? RGB(255, 0, 0) : RGB(98, 105, 121));
  if (a == -b && style != 2) {
    // The centre-zero strip above the bar, coloured by the side the handle is on.
    const int c = left + width / 2;
    const int h = hx == c + 1 ? c + 2 : hx;
    const Colorref colour = !enabled ? RGB(98, 105, 121)
                            : h == c ? RGB(82, 89, 105)
                            : h < c  ? RGB(116, 97, 97)
                                     : RGB(100, 116, 82);
    d.FillSolidRect(Rect(std::min(c, h), top - 4, std::max(c, h), top - 2), colour);
    d.FillSolidRect(Rect(c, top - 5, c + 1, top - 2), RGB(62, 69, 85));
  }
  if (enabled) d.FrameRect(Rect(left, top - 1, right, bottom + 1), RGB(28, 25, 25));
  else d.FrameRect(bar, RGB(155, 158, 170));
  return bar;
}

void CMultiControl::DrawButton(Dc& d, std::string caption, const Rect& r, bool enabled, bool pressed) {
  enum { kPlain, kRed, kBlue } set = kPlain;
  auto last = [&](char ch) {
    const size_t at = caption.find(ch);
    return at != std::string::npos && at + 1 == caption.size();
  };
  if (last('*')) {
    set = kRed;
    caption.pop_back();
  } else if (last('~') || last('&')) {
    set = kBlue;
    caption.pop_back();
  }
  struct Look {
    Colorref top, bottom, outer, inner;
    bool has_inner;
  };
  Look look{};
  if (!enabled) look = {RGB(151, 155, 167), RGB(111, 116, 130), RGB(63, 67, 76), RGB(128, 133, 148), true};
  else if (!pressed && set == kBlue) look = {RGB(192, 216, 239), RGB(98, 140, 176), RGB(30, 31, 32), RGB(140, 188, 230), true};
  else if (!pressed && set == kRed) look = {RGB(231, 181, 182), RGB(189, 115, 118), RGB(30, 31, 32), RGB(231, 143, 140), true};
  else if (!pressed) look = {RGB(205, 207, 213), RGB(125, 129, 139), RGB(30, 31, 32), RGB(159, 163, 176), true};
  else if (set == kBlue) look = {RGB(174, 205, 224), RGB(68, 120, 183), RGB(30, 31, 32), RGB(106, 165, 236), true};
  else if (set == kRed) look = {RGB(222, 169, 165), RGB(189, 82, 89), RGB(30, 31, 32), RGB(239, 109, 107), true};
  else look = {RGB(192, 216, 239), RGB(98, 140, 176), RGB(30, 31, 32), 0, false};
  FillGradient(d, r, look.top, look.bottom, false);
  d.FrameRect(r, look.outer);
  if (look.has_inner && r.Width() > 2 && r.Height() > 2)
    d.FrameRect(Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), look.inner);
  const Colorref previous = d.SetTextColor(enabled ? RGB(0, 0, 0) : RGB(156, 160, 170));
  d.DrawText(caption, r, dt::kSingleLine | dt::kCenter | dt::kVCenter | dt::kNoPrefix);
  d.SetTextColor(previous);
}

void CMultiControl::DrawCheckBox(Dc& d, const Row& row, const Rect& r, Colorref frame, bool enabled) {
  const Rect box = MarkBox(r);
  const bool ticked = row.value == row.max;
  if (enabled) {
    if (ticked) FillGradient(d, box, RGB(169, 202, 243), RGB(68, 121, 183), false);
    else FillGradient(d, box, RGB(179, 182, 191), RGB(132, 136, 148), false);
  }
  d.FrameRect(box, frame);
  if (ticked) {
    static const int kTick[21][2] = {{2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {3, 6}, {4, 5}, {4, 6}, {4, 7}, {5, 4}, {5, 5},
                                     {5, 6}, {6, 3}, {6, 4}, {6, 5}, {7, 2}, {7, 3}, {7, 4}, {8, 1}, {8, 2}, {8, 3}};
    for (const auto& p : kTick) d.SetPixel(Point(r.left + 1 + p[0], r.top + 3 + p[1]), frame);
  }
  d.DrawText(row.label, Rect(24, r.top + 1, r.right - 5, r.bottom), dt::kSingleLine | dt::kNoPrefix);
}

void CMultiControl::DrawRadioMark(Dc& d, const Rect& r, bool on, Colorref frame, bool enabled) {
  Rect box = MarkBox(r);
  box.DeflateRect(1, 1);
  CornerlessBox(d, box, enabled, on ? RGB(169, 202, 243) : RGB(179, 182, 191), on ? RGB(68, 121, 183) : RGB(132, 136, 148),
                frame);
  if (on) {
    box.DeflateRect(3, 3);
    FillCornerless(d, box, frame);
  }
}

void CMultiControl::DrawOptionLine(Dc& d, const Row& row, int k, const std::string& text, const Rect& r, Colorref frame,
                                   bool list, bool enabled) {
  const unsigned one = dt::kSingleLine | dt::kVCenter | dt::kNoPrefix;
  const bool on = int(row.value) == k;
  if (list) {
    if (!enabled) {
      d.FrameRect(r, frame);
      d.DrawText(text, r, one);
      return;
    }
    d.FillSolidRect(r, on ? RGB(75, 123, 178) : RGB(212, 217, 230));
    const Colorref previous = d.SetTextColor(on ? RGB(255, 255, 255) : RGB(0, 0, 0));
    d.DrawText(text, Rect(r.left + 5, r.top, r.right, r.bottom), one);
    d.SetTextColor(previous);
    return;
  }
  DrawRadioMark(d, r, on, frame, enabled);
  d.DrawText(text, Rect(24, r.top + 1, r.right - 5, r.bottom), dt::kSingleLine | dt::kNoPrefix);
}

void CMultiControl::DrawOptionSegment(Dc& d, const Row& row, int k, const std::string& text, const Rect& r,
                                      Colorref frame, bool enabled) {
  DrawRadioMark(d, r, int(row.value) == k, frame, enabled);
  d.DrawText(text, Rect(r.left + 14, r.top + 1, r.right, r.bottom), dt::kSingleLine | dt::kNoPrefix);
}

void CMultiControl::DrawRoundBox(Dc& d, const Rect& r, Colorref fill, Colorref outline) {
  d.SelectPen(Pen(PenStyle::Solid, 1, outline));
  d.SelectBrush(Brush(fill));
  d.RoundRect(r, 15, 15);
}

void CMultiControl::DrawPad(Dc& d, int i, const Rect& r, bool enabled) {
  const Row& row = *GetRow(i);
  const bool selected = m_nSelected == i;
  const Colorref outline = enabled ? RGB(18, 44, 70) : kGreyed;
  DrawRoundBox(d, r, enabled ? (selected ? RGB(114, 140, 166) : RGB(104, 130, 156)) : kGreyed, outline);
  if (!enabled) return;
  const float span = float(row.max - row.min);
  const float fx = span != 0 ? float(row.value - row.min) / span : 0;
  const float fy = span != 0 ? float(row.second - row.min) / span : 0;
  const int cx = r.left + 10 + int(float(r.Width() - 20) * fx);
  const int cy = r.top + 10 + int(float(r.Height() - 20) * fy);
  d.SelectPen(Pen(PenStyle::Dot, 1, RGB(54, 54, 54)));
  d.Line(Point(cx, r.top), Point(cx, r.bottom));
  d.Line(Point(r.left, cy), Point(r.right, cy));
  const bool ctrl = Application::IsKeyDown(vk::kControl);
  if (selected) {
    const Colorref previous = d.SetTextColor(ctrl ? RGB(74, 40, 48) : d.GetTextColor());
    char buf[64];
    const unsigned one = dt::kSingleLine | dt::kVCenter | dt::kNoPrefix;
    std::snprintf(buf, sizeof buf, "%.2f", row.value);
    d.DrawText(buf, fy < 0.2f ? Rect(r.left + 10, cy + 5, r.right, cy + 25) : Rect(r.left + 10, cy - 25, r.right, cy - 5),
               one);
    std::snprintf(buf, sizeof buf, "%.2f", row.second);
    d.DrawText(buf, Rect(fx > 0.85f ? cx - 35 : cx + 10, r.top + 5, r.right, r.top + 25), one);
    if (fy < 0.85f && row.max > 1 && !ctrl) {
      d.SetTextColor(RGB(77, 95, 113));
      d.DrawText("Ctrl - Edit Fractions", Rect(r.left, r.bottom - 20, r.right, r.bottom), one | dt::kCenter);
    }
    d.SetTextColor(previous);
  }
  if (ctrl) {
    const double ix = row.value - std::floor(row.value), iy = row.second - std::floor(row.second);
    const int fxp = r.left + 10 + int((r.Width() - 20) * ix), fyp = r.top + 10 + int((r.Height() - 20) * iy);
    DrawRoundBox(d, Rect(fxp - 8, fyp - 8, fxp + 9, fyp + 9), RGB(89, 130, 156), outline);
  }
  DrawRoundBox(d, Rect(cx - 8, cy - 8, cx + 9, cy + 9), RGB(189, 130, 156), outline);
}

void CMultiControl::DrawLinkArrow(Dc& d, const Rect& client) {
  if (m_nArrowRow < 0 || m_nArrowTarget < 0 || m_nArrowTarget >= int(m_Layout.size())) return;
  const Rect& source = m_Layout[size_t(m_nArrowRow)].rect;
  Rect target = m_Layout[size_t(m_nArrowTarget)].rect;
  if (target.IsRectEmpty()) return;
  const int ys = (source.top + source.bottom) / 2, yt = (target.top + target.bottom) / 2;
  const int x = client.right;
  d.SelectPen(Pen(PenStyle::Solid, 1, RGB(31, 34, 200)));
  d.MoveTo(Point(x - 14, ys));
  d.LineTo(Point(x - 6, ys));
  d.LineTo(Point(x - 6, yt));
  d.LineTo(Point(x - 14, yt));
  d.FillSolidRect(Rect(x - 12, yt - 1, x - 11, yt + 3), RGB(31, 34, 200));
  d.FillSolidRect(Rect(x - 11, yt - 2, x - 10, yt + 4), RGB(31, 34, 200));
  // The target row takes a blue tint.
  target.InflateRect(2, 2);
  for (int y = std::max(target.top, client.top); y < std::min(target.bottom, client.bottom); ++y)
    for (int px = std::max(target.left, client.left); px < std::min(target.right, client.right); ++px) {
      const Colorref c = d.GetPixel(Point(px, y));
      if (c == 0xFFFFFFFFu) continue;
      d.SetPixel(Point(px, y), RGB(Red(c), Green(c), (Blue(c) * 180 + 19125) / 256));
    }
}

}  // namespace wyl::engine

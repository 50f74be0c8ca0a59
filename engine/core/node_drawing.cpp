// How a node looks on the graph canvas: body, caption, module icon, pins,
// selection frame, status badges and tags, and the bypassed and simplified
// forms. Coordinates: a graph point p is drawn at (p + origin) * zoom.
#include <algorithm>
#include <cstdio>

#include "engine/core/graph_node.h"
#include "engine/core/graph_painter.h"
#include "engine/core/histo_wnd2.h"
#include "engine/core/image_record.h"
#include "platform/core/crt_rand.h"

namespace wyl::engine {

namespace {

constexpr Colorref kBorder = 0x202020;

int Z(double v) { return static_cast<int>(v); }

Font CaptionFont(float z) { return Font{std::max(1, Z(12 * z)), false}; }
Font TagFont(float z, bool bold = false) { return Font{std::max(1, Z(11 * z)), bold}; }

}  // namespace

void CGraphNode::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  if (m_nTypeId != kTypeMainImage && m_nTypeId != kTypeOutput) {
    DrawWithIcon(dc, ox, oy, selected_id, z);
    return;
  }
  const bool sel = selected_id == m_nId;
  DrawBody(dc, ox, oy, sel ? LightenColor(m_crBody) : m_crBody, sel ? LightenColor(m_crCaption) : m_crCaption, z);
  if (sel) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, z);
  DrawPins(dc, ox, oy, z);
  if (z > 1 && m_Icon.IsValid()) {
    const Rect r = GetCanvasRect(ox, oy, z);
    const int w = Z(m_Icon.GetWidth() * z), h = Z(m_Icon.GetHeight() * z);
    const int left = (r.left + r.right) / 2 - w / 2;
    const int top = r.bottom - h / 2;
    const Rect pic{left, top, left + w, top + h};
    Rect back = pic;
    back.InflateRect(Z(2 * z), Z(2 * z));
    dc.RoundRect(back, 10 * z, SolidBrush(0x303030), kNoPen);
    dc.DrawImage(m_Icon, pic);
    if (GetParam(0) != 0) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(GetParam(1)));
      DrawLabelTag(dc, buf, ox, oy + m_Icon.GetHeight() / 2 + 5, 0xDCDCDC, 0x202020, z);
    }
  }
  DrawStatusBadge(dc, ox, oy, z);
}

void CGraphNode::DrawStandard(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  const bool sel = selected_id == m_nId;
  DrawBody(dc, ox, oy, sel ? LightenColor(m_crBody) : m_crBody, sel ? LightenColor(m_crCaption) : m_crCaption, z);
  if (sel) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, z);
  DrawPins(dc, ox, oy, z);
  DrawStatusBadge(dc, ox, oy, z);
}

void CGraphNode::DrawWithPicture(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  const bool sel = selected_id == m_nId;
  DrawBody(dc, ox, oy, sel ? LightenColor(m_crBody) : m_crBody, sel ? LightenColor(m_crCaption) : m_crCaption, z);
  if (sel) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, z);
  DrawIcon(dc, ox, oy, z);
  DrawPins(dc, ox, oy, z);
  DrawStatusBadge(dc, ox, oy, z);
}

void CGraphNode::DrawWithIcon(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  const bool sel = selected_id == m_nId;
  const Colorref body = sel ? LightenColor(m_crBody) : m_crBody;
  DrawBody(dc, ox, oy, body, sel ? LightenColor(m_crCaption) : m_crCaption, z);
  DrawModuleIcon(dc, ox, oy, body, z);
  if (sel) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, z);
  DrawPins(dc, ox, oy, z);
  DrawStatusBadge(dc, ox, oy, z);
}

void CGraphNode::DrawBody(GraphPainter& dc, int ox, int oy, Colorref fill, Colorref text, float z, bool header) {
  const Rect r = GetCanvasRect(ox, oy, z);
  const Pen pen = SolidPen(kBorder, 2.5 * z);
  dc.RoundRect(r, 12 * z, SolidBrush(fill), pen);
  if (header) dc.Line({r.left, r.top + Z(18 * z)}, {r.right - 1, r.top + Z(18 * z)}, pen);
  if (m_bShowCaption) {
    const Rect band{r.left + Z(3 * z), r.top, r.right - Z(3 * z), r.top + Z(16 * z)};
    dc.Text(band, m_sName, text, CaptionFont(z), kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
  }
}

void CGraphNode::FillBelowHeader(GraphPainter& dc, int ox, int oy, Colorref c, float z) {
  Rect r = GetCanvasRect(ox, oy, z);
  r.DeflateRect(Z(z), Z(z));
  r.top += Z(19 * z);
  dc.RoundRect(r, 10 * z, SolidBrush(c), kNoPen);
  dc.Line({r.left, r.top + Z(1.5 * z)}, {r.right, r.top + Z(1.5 * z)}, SolidPen(c, 3 * z));
}

void CGraphNode::DrawCaptionText(GraphPainter& dc, const std::string& text, int ox, int oy, Colorref c, float z) {
  const Rect r = GetCanvasRect(ox, oy, z);
  dc.Text({r.left, r.top, r.right, r.top + Z(14 * z)}, text, c, CaptionFont(z),
          kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
}

void CGraphNode::DrawModuleIcon(GraphPainter& dc, int ox, int oy, Colorref background, float z) {
  if (!m_Icon.IsValid() && !m_sKeyword.empty()) {
    if (!LoadPictureFile(GetModulePath(), m_Icon)) m_sKeyword.clear();  // never tried again
  }
  if (!m_Icon.IsValid()) return;
  const Rect r = GetCanvasRect(ox, oy, z);
  const int margin = z == 1.0f ? 4 : Z(3 * z);
  const int top = r.top + Z(20 * z);
  const int bottom = r.bottom - margin;
  int h = bottom - top;
  if (h <= 0) return;
  const double ratio = static_cast<double>(m_Icon.GetWidth()) / m_Icon.GetHeight();
  int w = static_cast<int>(h * ratio);
  const int max_w = r.Width() - margin;
  int y = top;
  if (w > max_w) {
    w = max_w;
    const int nh = static_cast<int>(w / ratio);
    y = top + (h - nh) / 2;
    h = nh;
  }
  const int x = (r.left + r.right) / 2 - w / 2;
  dc.DrawImage(m_Icon, {x, y, x + w, y + h}, true, background);
}

void CGraphNode::DrawIcon(GraphPainter& dc, int ox, int oy, float z) {
  if (!m_Icon.IsValid() && !m_sKeyword.empty()) {
    if (!LoadPictureFile(GetModulePath(), m_Icon)) m_sKeyword.clear();
  }
  if (!m_Icon.IsValid()) return;
  const Rect r = GetCanvasRect(ox, oy, z);
  const Rect pic{r.left + Z(2 * z), r.top + Z(20 * z), r.right - Z(2 * z), r.bottom - Z(2 * z)};
  dc.DrawImage(m_Icon, pic);
  dc.RoundRect(pic, 0, kNoBrush, SolidPen(kBorder, 1));
}

void CGraphNode::DrawPins(GraphPainter& dc, int ox, int oy, float z, Colorref border) {
  if (m_bPinsHiddenWhileDrawing) return;
  const Pen pen = SolidPen(border, 2.5 * z);
  auto circle = [&](Point a) {
    dc.Ellipse({Z((a.x + ox - 3) * z), Z((a.y + oy - 3) * z), Z((a.x + ox + 3) * z), Z((a.y + oy + 3) * z)},
               SolidBrush(0x828282), pen);
  };
  if (m_nOutputs > 0 && m_nHiddenPins != 2 && m_nHiddenPins != 3) circle(GetOutputPinPoint());
  if (m_nInputs == 1 && m_nHiddenPins != 1 && m_nHiddenPins != 3) circle(GetInputPinPoint(1));
  if (m_nInputs == 2) {
    circle(GetInputPinPoint(1));
    if (m_nHiddenPins != 1 && m_nHiddenPins != 3) circle(GetInputPinPoint(2));
  }
}

void CGraphNode::DrawSelectionFrame(GraphPainter& dc, int ox, int oy, Colorref c, float z) {
  Rect r = GetCanvasRect(ox, oy, z);
  r.DeflateRect(3, 3);
  dc.RoundRect(r, 12 * z, kNoBrush, DotPen(c));
}

void CGraphNode::DrawStatusBadge(GraphPainter& dc, int ox, int oy, float z) {
  const Rect r = GetCanvasRect(ox, oy, z);
  Rect b{r.left - Z(4 * z), r.bottom - Z(10 * z), 0, 0};
  b.right = b.left + Z(24 * z);
  b.bottom = b.top + Z(16 * z);
  const Pen pen = SolidPen(kBorder, z);
  if (m_nErrorStatus == 0) {
    if (m_nLastRunTime > 1000 || m_bSlow || m_bMemoryHeavy) {
      Rect t = b;
      const int grow = Z((m_bMemoryHeavy ? 20 : 10) * z);
      t.InflateRect(grow, 0);
      dc.RoundRect(t, 12 * z, SolidBrush(0x062B9A), pen);
      Rect tt = b;
      tt.InflateRect(Z(50 * z), 0);
      dc.Text(tt, m_bMemoryHeavy ? "MEMORY" : "TIME", 0xFFFFFF, TagFont(z, true),
              kTextCenter | kTextVCenter | kTextSingleLine);
    }
    return;
  }
  const Colorref fill = m_nErrorStatus == kErrorLoop ? 0x2763C9 : m_nErrorStatus == kErrorSize ? 0x0785BB : 0x0000FF;
  if (m_nErrorStatus == kErrorSize) {
    const int cx = (r.left + r.right) / 2;
    const Rect box{cx - Z(40 * z), r.bottom - Z(3 * z), cx + Z(40 * z), r.bottom - Z(3 * z) + Z(17 * z)};
    dc.RoundRect(box, 12 * z, SolidBrush(fill), pen);
    dc.Text(box, "Size Mismatch", 0xFFFFFF, TagFont(z), kTextCenter | kTextVCenter | kTextSingleLine);
  } else {
    if (m_nErrorStatus == kErrorAborted) {
      Rect a = b;
      a.OffsetRect(Z(50 * z), 0);
      a.InflateRect(Z(20 * z), 0);
      dc.RoundRect(a, 12 * z, SolidBrush(fill), pen);
      Rect at = b;
      at.OffsetRect(Z(50 * z), 0);
      at.InflateRect(Z(50 * z), 0);
      dc.Text(at, "Aborted", 0, TagFont(z), kTextCenter | kTextVCenter | kTextSingleLine);
    }
    dc.RoundRect(b, 12 * z, SolidBrush(fill), pen);
    dc.Text(b, "Err", 0xFFFFFF, TagFont(z, true), kTextCenter | kTextVCenter | kTextSingleLine);
  }
  if (m_nInputs == 2 && !IsSecondPinAtBottom()) {
    const bool has1 = m_nSource1 != 0, has2 = m_nSource2 != 0;
    if (has1 && !has2) DrawLabelTag(dc, "2nd", ox, oy, 0x26B4CC, 0x404040, z);
    if (has2 && !has1) DrawLabelTag(dc, "1st", ox, oy, 0x26B4CC, 0x404040, z);
  }
}

void CGraphNode::DrawLabelTag(GraphPainter& dc, const std::string& text, int ox, int oy, Colorref fill,
                              Colorref tc, float z) {
  const Font f = TagFont(z);
  const int tw = dc.TextWidth(text, f);
  const Rect r = GetCanvasRect(ox, oy, z);
  const int cx = (r.left + r.right) / 2;
  const int half = tw / 2 + Z(5 * z);
  const Rect tag{cx - half, r.top - Z(10 * z), cx + half, r.top - Z(10 * z) + Z(16 * z)};
  dc.RoundRect(tag, 12 * z, SolidBrush(fill), SolidPen(kBorder, z));
  dc.Text(tag, text, tc, f, kTextCenter | kTextVCenter | kTextSingleLine);
}

void CGraphNode::DrawErrorTag(GraphPainter& dc, const std::string& text, int ox, int oy, float z) {
  const Font f = TagFont(z, true);
  const int tw = dc.TextWidth(text, f);
  const Rect r = GetCanvasRect(ox, oy, z);
  const int left = r.left - (tw / 2 + Z(4 * z));
  const Rect tag{left, r.top - Z(10 * z), left + tw + Z(5 * z), r.top - Z(10 * z) + Z(16 * z)};
  dc.RoundRect(tag, 12 * z, SolidBrush(0x0000FF), SolidPen(kBorder, z));
  dc.Text(tag, text, 0xFFFFFF, f, kTextCenter | kTextVCenter | kTextSingleLine);
}

void CGraphNode::DrawBypassed(GraphPainter& dc, int ox, int oy, int selected_id, float z, bool no_bypass_text) {
  const Rect r = GetCanvasRect(ox, oy, z);
  const Pen pen = SolidPen(0xA0A0A0, 2.5 * z);
  dc.RoundRect(r, 12 * z, SolidBrush(0xC0C0C0), pen);
  if (!no_bypass_text && m_nInputs >= 1 && m_nOutputs >= 1) {
    const Point a = GetInputPinPoint(1), b = GetOutputPinPoint();
    dc.Line({Z((a.x + ox) * z), Z((a.y + oy) * z)}, {Z((b.x + ox) * z), Z((b.y + oy) * z)}, pen);
  }
  const unsigned flags = kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis;
  if (m_bShowCaption) dc.Text({r.left, r.top, r.right, r.top + Z(16 * z)}, m_sName, 0xA0A0A0, CaptionFont(z), flags);
  if (!no_bypass_text) dc.Text({r.left, r.bottom - Z(20 * z), r.right, r.bottom}, "Bypass", 0xA0A0A0, CaptionFont(z), flags);
  if (selected_id == m_nId) DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, z);
  if (!m_bPinsHiddenWhileDrawing) {
    DrawPins(dc, ox, oy, z, 0xAAAAAA);
    DrawStatusBadge(dc, ox, oy, z);
  }
}

void CGraphNode::DrawSimplified(GraphPainter& dc, int ox, int oy, int selected_id, float z, bool wires, bool chip) {
  const Pen pen = SolidPen(0x487773, 2.5 * z);
  const double t = crt_rand() / 32767.0 * 0.8 + 0.1;
  auto P = [&](int x, int y) { return Point{Z((x + ox) * z), Z((y + oy) * z)}; };
  if (wires) {
    const Point out = GetOutputPinPoint();
    for (int pin = 1; pin <= std::min(m_nInputs, 2); ++pin) {
      const Point in = GetInputPinPoint(pin);
      const int mx = in.x + static_cast<int>((out.x - in.x) * t);
      dc.Polyline({P(in.x, in.y), P(mx, in.y), P(mx, out.y), P(out.x, out.y)}, pen);
    }
  }
  if (chip) {
    const double cy = m_nY + m_nHeight * (crt_rand() / 32767.0 * 0.5 + 0.3);
    const double cx = m_nX + m_nWidth * t;
    const Rect c{Z((cx + ox) * z - 9 * z), Z((cy + oy) * z - 5 * z), Z((cx + ox) * z + 9 * z), Z((cy + oy) * z + 5 * z)};
    dc.FillRect(c, 0x23231A);
    for (int i = 0; i < 4; ++i) {
      const int lx = c.left + Z(2 * z) + Z(4 * z) * i;
      dc.FillRect({lx, c.top - Z(2 * z), lx + Z(2 * z), c.top}, 0x677978);
      dc.FillRect({lx, c.bottom - Z(2 * z), lx + Z(2 * z), c.bottom}, 0x677978);
    }
    const Pen light = SolidPen(0x879494, 1), dark = SolidPen(0x13150D, 1);
    dc.Line({c.left, c.bottom}, {c.left, c.top}, light);
    dc.Line({c.left, c.top}, {c.right, c.top}, light);
    dc.Line({c.right, c.top}, {c.right, c.bottom}, dark);
    dc.Line({c.right, c.bottom}, {c.left, c.bottom}, dark);
  }
  DrawPins(dc, ox, oy, z);
}

void CGraphNode::DrawHistogramIcon(const CQuickBitmap& image, int width, int height) {
  if (!image.IsValid() || width <= 0 || height <= 0) return;
  // Counts per byte value: red, green, blue and their mean; one more entry
  // than the bins drawn, as the picture takes n + 1 counts.
  uint32_t red[257] = {}, green[257] = {}, blue[257] = {}, mean[257] = {};
  const int w = image.GetWidth(), h = image.GetHeight();
  const uint8_t* d = image.GetData();
  for (int y = 0; y < h; y += 4) {
    const uint8_t* row = d + int64_t(y) * w * 4;
    for (int x = 0; x < w; x += 4) {
      const uint8_t* p = row + int64_t(x) * 4;
      ++blue[p[0]];
      ++green[p[1]];
      ++red[p[2]];
      ++mean[(p[0] + p[1] + p[2]) / 3];
    }
  }
  CHistoWnd2 histo;
  histo.SetSize(width, height);
  histo.SetMarks(m_HistoMarks[0], m_HistoMarks[1], m_HistoMarks[2], m_HistoMarks[3]);
  histo.SetHistogram(red, green, blue, mean, 255);
  m_Icon.CopyFrom(histo.GetView());
}

}  // namespace wyl::engine

// The graph drawing surface over the window layer's Dc.
#include "engine/windows/dc_graph_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/quick_bitmap.h"

namespace wyl::engine {

namespace {

wyl::Pen ToPen(const Pen& p) {
  if (p.style == PenStyle::kNone) return wyl::Pen::Null();
  const int w = std::max(1, static_cast<int>(std::lround(p.width)));
  switch (p.style) {
    case PenStyle::kDot: return wyl::Pen(wyl::PenStyle::Dot, 1, p.color);
    case PenStyle::kDash: return wyl::Pen(wyl::PenStyle::Dash, 1, p.color);
    default: return wyl::Pen(wyl::PenStyle::Solid, w, p.color);
  }
}

wyl::Brush ToBrush(const Brush& b) { return b.none ? wyl::Brush::Null() : wyl::Brush::Solid(b.color); }

unsigned ToDt(unsigned flags) {
  unsigned dt = dt::kLeft;
  if (flags & kTextCenter) dt |= dt::kCenter;
  if (flags & kTextRight) dt |= dt::kRight;
  if (flags & kTextVCenter) dt |= dt::kVCenter;
  if (flags & kTextSingleLine) dt |= dt::kSingleLine;
  if (flags & kTextWordBreak) dt |= dt::kWordBreak;
  if (flags & kTextEndEllipsis) dt |= dt::kEndEllipsis;
  return dt;
}

}  // namespace

wyl::Font GraphFont(const Font& f) {
  wyl::Font font;
  // A logical font's face holds at most 31 characters; longer names are cut there.
  font.face = f.face.empty() ? std::string("Tahoma") : f.face.substr(0, 31);
  font.height = -std::max(1, f.height);
  font.weight = f.bold ? FW_BOLD : FW_NORMAL;
  font.italic = f.italic;
  return font;
}

DcGraphPainter::DcGraphPainter(int width, int height) : m_bmp(std::max(1, width), std::max(1, height)) {
  m_dc = std::make_unique<Dc>(m_bmp);
  m_dc->SetBkMode(BkMode::Transparent);
}

DcGraphPainter::DcGraphPainter(const uint8_t* bits, int width, int height, int stride) {
  m_bmp.FromTopDownRows(bits, width, height, stride);
  m_dc = std::make_unique<Dc>(m_bmp);
  m_dc->SetBkMode(BkMode::Transparent);
}

DcGraphPainter::~DcGraphPainter() { m_dc.reset(); }

void DcGraphPainter::Select(const Brush& b, const Pen& p) {
  m_dc->SelectBrush(ToBrush(b));
  m_dc->SelectPen(ToPen(p));
}

void DcGraphPainter::FillRect(const Rect& r, Colorref c) { m_dc->FillSolidRect(r, c); }

void DcGraphPainter::RoundRect(const Rect& r, double corner, const Brush& b, const Pen& p) {
  Select(b, p);
  const int c = static_cast<int>(corner);
  if (c <= 0)
    m_dc->Rectangle(r);
  else
    m_dc->RoundRect(r, c, c);
}

void DcGraphPainter::Ellipse(const Rect& r, const Brush& b, const Pen& p) {
  Select(b, p);
  m_dc->Ellipse(r);
}

void DcGraphPainter::Line(Point a, Point b, const Pen& p) {
  m_dc->SelectPen(ToPen(p));
  m_dc->Line(a, b);
}

void DcGraphPainter::Polyline(const std::vector<Point>& pts, const Pen& p) {
  m_dc->SelectPen(ToPen(p));
  m_dc->Polyline(pts);
}

void DcGraphPainter::Polygon(const std::vector<Point>& pts, const Brush& b, const Pen& p) {
  Select(b, p);
  m_dc->Polygon(pts);
}

void DcGraphPainter::Text(const Rect& r, const std::string& text, Colorref c, const Font& f, unsigned flags) {
  m_dc->SelectFont(GraphFont(f));
  m_dc->SetTextColor(c);
  m_dc->SetBkMode(BkMode::Transparent);
  m_dc->DrawText(text, r, ToDt(flags));
}

int DcGraphPainter::TextWidth(const std::string& text, const Font& f) {
  m_dc->SelectFont(GraphFont(f));
  return m_dc->GetTextExtent(text).cx;
}

void DcGraphPainter::DrawImage(const CQuickBitmap& img, const Rect& r, bool tinted, Colorref tint) {
  if (!img.IsValid() || r.IsRectEmpty()) return;
  const int w = img.GetWidth(), h = img.GetHeight();
  if (!tinted) {
    m_dc->DrawBottomUpRows(img.GetData(), w, h, w * 4, r, Rect(0, 0, w, h), StretchMode::Smooth, false);
    return;
  }
  // Dark parts of an icon take the background: each channel gets the tint
  // added, limited to 255.
  std::vector<uint8_t> px(img.GetData(), img.GetData() + static_cast<size_t>(w) * h * 4);
  const int add[3] = {GetBValue(tint), GetGValue(tint), GetRValue(tint)};
  for (size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(std::min(255, px[i + c] + add[c]));
  m_dc->DrawBottomUpRows(px.data(), w, h, w * 4, r, Rect(0, 0, w, h), StretchMode::Smooth, false);
}

std::unique_ptr<GraphPainter> DcGraphPainter::CreateOffscreen(int width, int height) {
  return std::make_unique<DcGraphPainter>(width, height);
}

void DcGraphPainter::DrawFrom(GraphPainter& src, const Rect& r) {
  auto* s = dynamic_cast<DcGraphPainter*>(&src);
  if (!s) return;
  const Bitmap& b = s->m_bmp;
  if (r.Width() == b.Width() && r.Height() == b.Height()) {
    m_dc->DrawBitmap(b, r.TopLeft(), false);
    return;
  }
  // The halftone reduction: an area average of the supersampled picture.
  m_dc->StretchBitmap(b, r, Rect(0, 0, b.Width(), b.Height()), StretchMode::Smooth, false);
}

void DcGraphPainter::CopyToTopDown(uint8_t* bits, int width, int height, int stride) const {
  const int w = std::min(width, m_bmp.Width()), h = std::min(height, m_bmp.Height());
  for (int y = 0; y < h; ++y) std::memcpy(bits + static_cast<size_t>(y) * stride, m_bmp.Row(y), static_cast<size_t>(w) * 4);
}

void DcGraphPainter::CopyToImage(CQuickBitmap& img) const {
  img.Create(m_bmp.Width(), m_bmp.Height());
  m_bmp.ToBottomUpRows(img.GetData(), m_bmp.Width() * 4);
  img.SetAlpha(255);
}

}  // namespace wyl::engine

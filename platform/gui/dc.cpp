// Dc over a painter on a widget or on a Bitmap's image. One-pixel lines are
// walked here (Bresenham, end point left out, dash patterns in pixels) so
// that they land on the same pixels as the classic drawing rules; wider
// shapes go to the painter.
#include "platform/gui/dc.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QTextOption>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

struct DcState {
  Pen pen;
  Brush brush;
  Font font;
  Colorref text_color = RGB(0, 0, 0);
  Colorref bk_color = RGB(255, 255, 255);
  BkMode bk_mode = BkMode::Opaque;
  Rop rop = Rop::CopyPen;
  Point pos;
  Point origin;
};

struct Dc::Impl {
  QPainter* painter = nullptr;
  std::unique_ptr<QPainter> owned;
  QImage* image = nullptr;  // the target of a memory Dc
  QRect paint_area;
  DcState st;
  std::vector<DcState> saved;

  QPainter& p() { return *painter; }
  void ApplyRop() {
    switch (st.rop) {
      case Rop::CopyPen: p().setCompositionMode(QPainter::CompositionMode_SourceOver); break;
      case Rop::XorPen: p().setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
      case Rop::NotXorPen: p().setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
      case Rop::Not: p().setCompositionMode(QPainter::RasterOp_NotDestination); break;
    }
  }
  void ResetComposition() { p().setCompositionMode(QPainter::CompositionMode_SourceOver); }
  QBrush QtBrush(const Brush& b) const {
    switch (b.kind) {
      case Brush::Kind::Null: return Qt::NoBrush;
      case Brush::Kind::Solid: return QBrush(ToQColor(b.color));
      case Brush::Kind::Hatch: {
        Qt::BrushStyle s = Qt::CrossPattern;
        switch (b.hatch) {
          case HatchStyle::Horizontal: s = Qt::HorPattern; break;
          case HatchStyle::Vertical: s = Qt::VerPattern; break;
          case HatchStyle::ForwardDiagonal: s = Qt::FDiagPattern; break;
          case HatchStyle::BackwardDiagonal: s = Qt::BDiagPattern; break;
          case HatchStyle::Cross: s = Qt::CrossPattern; break;
          case HatchStyle::DiagonalCross: s = Qt::DiagCrossPattern; break;
        }
        return QBrush(ToQColor(b.color), s);
      }
    }
    return Qt::NoBrush;
  }
  QPen QtPen() const {
    if (st.pen.style == PenStyle::Null) return Qt::NoPen;
    QPen pen(ToQColor(st.pen.color));
    pen.setWidth(std::max(1, st.pen.width));
    pen.setCapStyle(st.pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (st.pen.style) {
      case PenStyle::Dash: pen.setStyle(Qt::DashLine); break;
      case PenStyle::Dot: pen.setStyle(Qt::DotLine); break;
      case PenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
      case PenStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
      default: break;
    }
    return pen;
  }
  // Pixel pattern of a one-pixel pen: alternating on and off runs.
  static const std::vector<int>& Pattern(PenStyle s) {
    static const std::vector<int> solid{};
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6},
        dashdotdot{9, 3, 3, 3, 3, 3};
    switch (s) {
      case PenStyle::Dash: return dash;
      case PenStyle::Dot: return dot;
      case PenStyle::DashDot: return dashdot;
      case PenStyle::DashDotDot: return dashdotdot;
      default: return solid;
    }
  }
  // One-pixel line from a to b, b left out.
  void ThinLine(Point a, Point b) {
    const auto& pat = Pattern(st.pen.style);
    std::vector<QPoint> on, off;
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    size_t seg = 0;
    int left = pat.empty() ? 0 : pat[0];
    while (!(x == b.x && y == b.y)) {
      if (pat.empty() || seg % 2 == 0) on.emplace_back(x, y);
      else off.emplace_back(x, y);
      if (!pat.empty() && --left == 0) {
        seg = (seg + 1) % pat.size();
        left = pat[seg];
      }
      int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x += sx; }
      if (e2 <= dx) { err += dx; y += sy; }
    }
    ApplyRop();
    p().setBrush(Qt::NoBrush);
    if (!on.empty()) {
      QPen pen(ToQColor(st.pen.color));
      pen.setWidth(0);
      p().setPen(pen);
      p().drawPoints(on.data(), int(on.size()));
    }
    if (!off.empty() && st.bk_mode == BkMode::Opaque) {
      QPen pen(ToQColor(st.bk_color));
      pen.setWidth(0);
      p().setPen(pen);
      p().drawPoints(off.data(), int(off.size()));
    }
    ResetComposition();
  }
  void Segment(Point a, Point b) {
    if (st.pen.style == PenStyle::Null) return;
    if (st.pen.width <= 1) {
      ThinLine(a, b);
      return;
    }
    ApplyRop();
    p().setPen(QtPen());
    p().drawLine(ToQ(a), ToQ(b));
    ResetComposition();
  }
  void SetupShape() {
    ApplyRop();
    p().setRenderHint(QPainter::Antialiasing, false);
    p().setPen(QtPen());
    p().setBrush(QtBrush(st.brush));
    if (st.brush.kind == Brush::Kind::Hatch) {
      p().setBackgroundMode(st.bk_mode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
      p().setBackground(ToQColor(st.bk_color));
    }
  }
};

std::unique_ptr<Dc> MakeDc(QPainter* painter, QImage* image, const QRect& area) {
  auto impl = std::make_unique<Dc::Impl>();
  impl->painter = painter;
  impl->image = image;
  impl->paint_area = area;
  return std::make_unique<Dc>(std::move(impl));
}

QPainter* DcPainter(const Dc& dc) { return LayerAccess::Of(dc)->painter; }

Dc::Dc(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->p().setRenderHint(QPainter::Antialiasing, false);
  impl_->p().setRenderHint(QPainter::TextAntialiasing, true);
}

Dc::Dc(Bitmap& target) : impl_(std::make_unique<Impl>()) {
  QImage& img = LayerAccess::Of(target)->image;
  impl_->image = &img;
  impl_->paint_area = img.rect();
  if (!img.isNull()) {
    impl_->owned = std::make_unique<QPainter>(&img);
  } else {
    // Nothing to draw on: keep a painter on a 1x1 image so every call is safe.
    static thread_local QImage dummy(1, 1, QImage::Format_ARGB32);
    impl_->owned = std::make_unique<QPainter>(&dummy);
    impl_->image = nullptr;
  }
  impl_->painter = impl_->owned.get();
  impl_->p().setRenderHint(QPainter::Antialiasing, false);
}

Dc::~Dc() {
  if (impl_->owned) impl_->owned->end();
}

Pen Dc::SelectPen(const Pen& pen) {
  Pen old = impl_->st.pen;
  impl_->st.pen = pen;
  return old;
}
Brush Dc::SelectBrush(const Brush& b) {
  Brush old = impl_->st.brush;
  impl_->st.brush = b;
  return old;
}
Font Dc::SelectFont(const Font& f) {
  Font old = impl_->st.font;
  impl_->st.font = f;
  return old;
}
const Pen& Dc::GetPen() const { return impl_->st.pen; }
const Brush& Dc::GetBrush() const { return impl_->st.brush; }
const Font& Dc::GetFont() const { return impl_->st.font; }
Colorref Dc::SetTextColor(Colorref c) {
  Colorref o = impl_->st.text_color;
  impl_->st.text_color = c;
  return o;
}
Colorref Dc::GetTextColor() const { return impl_->st.text_color; }
Colorref Dc::SetBkColor(Colorref c) {
  Colorref o = impl_->st.bk_color;
  impl_->st.bk_color = c;
  return o;
}
Colorref Dc::GetBkColor() const { return impl_->st.bk_color; }
BkMode Dc::SetBkMode(BkMode m) {
  BkMode o = impl_->st.bk_mode;
  impl_->st.bk_mode = m;
  return o;
}
Rop Dc::SetRop(Rop r) {
  Rop o = impl_->st.rop;
  impl_->st.rop = r;
  return o;
}
Point Dc::SetViewportOrg(Point p) {
  Point o = impl_->st.origin;
  impl_->p().translate(p.x - o.x, p.y - o.y);
  impl_->st.origin = p;
  return o;
}
Point Dc::GetViewportOrg() const { return impl_->st.origin; }

int Dc::Save() {
  impl_->saved.push_back(impl_->st);
  impl_->p().save();
  return int(impl_->saved.size());
}
void Dc::Restore(int level) {
  int target = level < 0 ? int(impl_->saved.size()) - 1 : level - 1;
  if (target < 0) target = 0;
  while (int(impl_->saved.size()) > target) {
    impl_->st = impl_->saved.back();
    impl_->saved.pop_back();
    impl_->p().restore();
  }
}

void Dc::IntersectClipRect(const Rect& r) { impl_->p().setClipRect(ToQ(r), Qt::IntersectClip); }
void Dc::ExcludeClipRect(const Rect& r) {
  QRegion current = impl_->p().hasClipping() ? impl_->p().clipRegion()
                                             : QRegion(impl_->p().transform().inverted().mapRect(
                                                   impl_->paint_area));
  impl_->p().setClipRegion(current.subtracted(QRegion(ToQ(r))));
}
void Dc::SetClipRect(const Rect& r) { impl_->p().setClipRect(ToQ(r), Qt::ReplaceClip); }
void Dc::ResetClip() { impl_->p().setClipping(false); }
Rect Dc::GetClipBox() const {
  QRect area = impl_->p().transform().inverted().mapRect(impl_->paint_area);
  if (impl_->p().hasClipping()) area = area.intersected(impl_->p().clipBoundingRect().toAlignedRect());
  return FromQ(area);
}

void Dc::FillSolidRect(const Rect& r, Colorref c) {
  if (r.IsRectEmpty()) return;
  impl_->p().fillRect(ToQ(r), ToQColor(c));
}
void Dc::FillRect(const Rect& r, const Brush& b) {
  if (r.IsRectEmpty() || b.kind == Brush::Kind::Null) return;
  if (b.kind == Brush::Kind::Hatch) {
    impl_->p().setBackgroundMode(impl_->st.bk_mode == BkMode::Opaque ? Qt::OpaqueMode
                                                                    : Qt::TransparentMode);
    impl_->p().setBackground(ToQColor(impl_->st.bk_color));
  }
  impl_->p().fillRect(ToQ(r), impl_->QtBrush(b));
}
void Dc::FrameRect(const Rect& r, Colorref c) {
  if (r.IsRectEmpty()) return;
  Draw3dRect(r, c, c);
}
void Dc::Draw3dRect(const Rect& r, Colorref tl, Colorref br) {
  if (r.IsRectEmpty()) return;
  auto& p = impl_->p();
  int w = r.Width(), h = r.Height();
  p.fillRect(QRect(r.left, r.top, w - 1, 1), ToQColor(tl));
  p.fillRect(QRect(r.left, r.top, 1, h - 1), ToQColor(tl));
  p.fillRect(QRect(r.right - 1, r.top, 1, h), ToQColor(br));
  p.fillRect(QRect(r.left, r.bottom - 1, w, 1), ToQColor(br));
}
void Dc::InvertRect(const Rect& r) {
  impl_->p().setCompositionMode(QPainter::RasterOp_NotDestination);
  impl_->p().fillRect(ToQ(r), Qt::black);
  impl_->ResetComposition();
}
void Dc::DrawFocusRect(const Rect& r) {
  if (r.IsRectEmpty()) return;
  std::vector<QPoint> pts;
  auto add = [&](int x, int y) {
    if (((x + y) & 1) == 0) pts.emplace_back(x, y);
  };
  for (int x = r.left; x < r.right; ++x) { add(x, r.top); add(x, r.bottom - 1); }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) { add(r.left, y); add(r.right - 1, y); }
  auto& p = impl_->p();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QPen pen(Qt::white);
  pen.setWidth(0);
  p.setPen(pen);
  p.drawPoints(pts.data(), int(pts.size()));
  impl_->ResetComposition();
}

Point Dc::MoveTo(Point p) {
  Point o = impl_->st.pos;
  impl_->st.pos = p;
  return o;
}
void Dc::LineTo(Point p) {
  impl_->Segment(impl_->st.pos, p);
  impl_->st.pos = p;
}
void Dc::Polyline(const std::vector<Point>& pts) {
  for (size_t i = 1; i < pts.size(); ++i) impl_->Segment(pts[i - 1], pts[i]);
}
void Dc::Polygon(const std::vector<Point>& pts) {
  if (pts.size() < 2) return;
  QPolygon poly;
  for (Point p : pts) poly << ToQ(p);
  impl_->SetupShape();
  impl_->p().setPen(Qt::NoPen);
  impl_->p().drawPolygon(poly);
  impl_->ResetComposition();
  for (size_t i = 0; i < pts.size(); ++i) impl_->Segment(pts[i], pts[(i + 1) % pts.size()]);
}
void Dc::Rectangle(const Rect& r) {
  if (r.IsRectEmpty()) return;
  auto& st = impl_->st;
  if (st.pen.style == PenStyle::Null) {
    // Without a pen the fill covers one pixel less on the right and bottom.
    Rect f(r.left, r.top, r.right - 1, r.bottom - 1);
    impl_->SetupShape();
    if (!f.IsRectEmpty()) impl_->p().fillRect(ToQ(f), impl_->QtBrush(st.brush));
    impl_->ResetComposition();
    return;
  }
  int pw = std::max(1, st.pen.width);
  Rect inner = r;
  inner.DeflateRect(pw, pw);
  impl_->SetupShape();
  if (!inner.IsRectEmpty() && st.brush.kind != Brush::Kind::Null)
    impl_->p().fillRect(ToQ(inner), impl_->QtBrush(st.brush));
  impl_->ResetComposition();
  if (st.pen.style == PenStyle::Solid) {
    impl_->ApplyRop();
    QColor c = ToQColor(st.pen.color);
    auto& p = impl_->p();
    p.fillRect(QRect(r.left, r.top, r.Width(), pw), c);
    p.fillRect(QRect(r.left, r.bottom - pw, r.Width(), pw), c);
    p.fillRect(QRect(r.left, r.top + pw, pw, r.Height() - 2 * pw), c);
    p.fillRect(QRect(r.right - pw, r.top + pw, pw, r.Height() - 2 * pw), c);
    impl_->ResetComposition();
  } else {
    Point a(r.left, r.top), b(r.right - 1, r.top), c(r.right - 1, r.bottom - 1), d(r.left, r.bottom - 1);
    impl_->Segment(a, b);
    impl_->Segment(b, c);
    impl_->Segment(c, d);
    impl_->Segment(d, a);
  }
}
void Dc::RoundRect(const Rect& r, int ew, int eh) {
  if (r.IsRectEmpty()) return;
  impl_->SetupShape();
  impl_->p().drawRoundedRect(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1), ew / 2.0,
                             eh / 2.0);
  impl_->ResetComposition();
}
void Dc::Ellipse(const Rect& r) {
  if (r.IsRectEmpty()) return;
  impl_->SetupShape();
  impl_->p().drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
  impl_->ResetComposition();
}

namespace {
double RadialAngle(const Rect& r, Point p) {
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  return std::atan2(-(p.y - cy), p.x - cx) * 180.0 / M_PI;
}
}  // namespace

void Dc::Arc(const Rect& r, Point start, Point end) {
  double a0 = RadialAngle(r, start), a1 = RadialAngle(r, end);
  double span = a1 - a0;
  while (span <= 0) span += 360;
  impl_->SetupShape();
  impl_->p().setBrush(Qt::NoBrush);
  impl_->p().drawArc(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), int(std::lround(a0 * 16)),
                     int(std::lround(span * 16)));
  impl_->ResetComposition();
}
void Dc::Pie(const Rect& r, Point start, Point end) {
  double a0 = RadialAngle(r, start), a1 = RadialAngle(r, end);
  double span = a1 - a0;
  while (span <= 0) span += 360;
  impl_->SetupShape();
  impl_->p().drawPie(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), int(std::lround(a0 * 16)),
                     int(std::lround(span * 16)));
  impl_->ResetComposition();
}
void Dc::SetPixel(Point p, Colorref c) {
  impl_->p().fillRect(QRect(p.x, p.y, 1, 1), ToQColor(c));
}
Colorref Dc::GetPixel(Point p) const {
  if (!impl_->image) return CLR_INVALID;
  QPoint d = impl_->p().transform().map(ToQ(p));
  if (!impl_->image->rect().contains(d)) return CLR_INVALID;
  QRgb px = reinterpret_cast<const QRgb*>(impl_->image->constScanLine(d.y()))[d.x()];
  return RGB(qRed(px), qGreen(px), qBlue(px));
}

// ---- Text ----------------------------------------------------------------------------------

void Dc::TextOut(int x, int y, std::string_view text) {
  QFont f = ToQFont(impl_->st.font);
  QFontMetrics fm(f);
  QString s = ToQ(text);
  auto& p = impl_->p();
  p.setFont(f);
  if (impl_->st.bk_mode == BkMode::Opaque)
    p.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(impl_->st.bk_color));
  p.setPen(ToQColor(impl_->st.text_color));
  p.drawText(QPoint(x, y + fm.ascent()), s);
}

int Dc::DrawText(std::string_view text, Rect& r, unsigned flags) {
  QFont f = ToQFont(impl_->st.font);
  QFontMetrics fm(f);
  QString s = ToQ(text);
  int qf = 0;
  if (flags & dt::kCenter) qf |= Qt::AlignHCenter;
  else if (flags & dt::kRight) qf |= Qt::AlignRight;
  else qf |= Qt::AlignLeft;
  const bool single = (flags & dt::kSingleLine) != 0;
  if (single) {
    qf |= Qt::TextSingleLine;
    if (flags & dt::kVCenter) qf |= Qt::AlignVCenter;
    else if (flags & dt::kBottom) qf |= Qt::AlignBottom;
    else qf |= Qt::AlignTop;
  } else {
    qf |= Qt::AlignTop;
    if (flags & dt::kWordBreak) qf |= Qt::TextWordWrap;
  }
  if (!(flags & dt::kNoPrefix)) qf |= Qt::TextShowMnemonic;
  if ((flags & (dt::kEndEllipsis | dt::kPathEllipsis)) && (single || !(flags & dt::kWordBreak))) {
    s = fm.elidedText(s, (flags & dt::kPathEllipsis) ? Qt::ElideMiddle : Qt::ElideRight,
                      std::max(0, r.Width()),
                      (flags & dt::kNoPrefix) ? 0 : int(Qt::TextShowMnemonic));
  }
  QRect qr = ToQ(r);
  if (flags & dt::kCalcRect) {
    QRect b;
    if (!single && (flags & dt::kWordBreak)) {
      b = fm.boundingRect(QRect(r.left, r.top, std::max(1, r.Width()), 1 << 20), qf, s);
    } else {
      // Width is the advance of the longest line, as text extents measure it.
      QString shown = s;
      if (!(flags & dt::kNoPrefix)) {
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        shown.remove('&');
        shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
      }
      QStringList lines = single ? QStringList{shown} : shown.split('\n');
      int w = 0;
      for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
      b = QRect(r.left, r.top, w, fm.height() * int(lines.size()));
    }
    r.right = r.left + b.width();
    r.bottom = r.top + b.height();
    return b.height();
  }
  auto& p = impl_->p();
  p.setFont(f);
  QRect bound = fm.boundingRect(qr, qf, s);
  if (impl_->st.bk_mode == BkMode::Opaque) p.fillRect(bound.intersected(qr), ToQColor(impl_->st.bk_color));
  p.setPen(ToQColor(impl_->st.text_color));
  if (!(flags & dt::kNoClip)) {
    p.save();
    p.setClipRect(qr, Qt::IntersectClip);
    p.drawText(qr, qf, s);
    p.restore();
  } else {
    p.drawText(qr, qf, s);
  }
  return bound.height();
}

Size Dc::GetTextExtent(std::string_view text) const {
  QFontMetrics fm(ToQFont(impl_->st.font));
  return Size(fm.horizontalAdvance(ToQ(text)), fm.height());
}
TextMetrics Dc::GetTextMetrics() const { return GetFontMetrics(impl_->st.font); }

// ---- Pixels ------------------------------------------------------------------------------------

namespace {

// A top-down ARGB32 image of src from rows (bottom-up when flip), opaque unless alpha.
QImage RowsImage(const uint8_t* rows, int width, int height, int stride, const Rect& src,
                 bool bottom_up, bool alpha) {
  Rect s;
  if (!s.IntersectRect(src, Rect(0, 0, width, height))) return QImage();
  QImage img(s.Width(), s.Height(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (img.isNull()) throw std::bad_alloc();
  for (int y = 0; y < s.Height(); ++y) {
    int sy = s.top + y;
    int row = bottom_up ? height - 1 - sy : sy;
    const auto* in = reinterpret_cast<const uint32_t*>(rows + int64_t(row) * stride) + s.left;
    auto* out = reinterpret_cast<uint32_t*>(img.scanLine(y));
    if (alpha) std::memcpy(out, in, size_t(s.Width()) * 4);
    else
      for (int x = 0; x < s.Width(); ++x) out[x] = in[x] | 0xFF000000u;
  }
  return img;
}

void DrawImageRect(QPainter& p, const QImage& img, const Rect& dst, StretchMode mode, bool alpha) {
  if (img.isNull() || dst.IsRectEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, mode == StretchMode::Smooth);
  p.setCompositionMode(alpha ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
  p.drawImage(ToQ(dst), img);
  p.restore();
}

}  // namespace

void Dc::DrawBitmap(const Bitmap& bmp, Point dst, bool alpha) {
  if (bmp.IsEmpty()) return;
  StretchBitmap(bmp, Rect(dst, bmp.GetSize()), Rect(0, 0, bmp.Width(), bmp.Height()),
                StretchMode::Nearest, alpha);
}

void Dc::StretchBitmap(const Bitmap& bmp, const Rect& dst, const Rect& src, StretchMode mode,
                       bool alpha) {
  if (bmp.IsEmpty()) return;
  QImage img = RowsImage(bmp.Bits(), bmp.Width(), bmp.Height(), bmp.Stride(), src, false, alpha);
  DrawImageRect(impl_->p(), img, dst, mode, alpha);
}

void Dc::DrawBottomUpRows(const uint8_t* rows, int width, int height, int stride, const Rect& dst,
                          const Rect& src, StretchMode mode, bool alpha) {
  if (!rows || width <= 0 || height <= 0 || int64_t(stride) < int64_t(width) * 4) return;
  DrawImageRect(impl_->p(), RowsImage(rows, width, height, stride, src, true, alpha), dst, mode, alpha);
}

void Dc::DrawTopDownRows(const uint8_t* rows, int width, int height, int stride, const Rect& dst,
                         const Rect& src, StretchMode mode, bool alpha) {
  if (!rows || width <= 0 || height <= 0 || int64_t(stride) < int64_t(width) * 4) return;
  DrawImageRect(impl_->p(), RowsImage(rows, width, height, stride, src, false, alpha), dst, mode, alpha);
}

void Dc::BitBlt(const Rect& dst, const Dc& src, Point src_origin) {
  if (!src.impl_->image || dst.IsRectEmpty()) return;
  QPoint o = src.impl_->p().transform().map(ToQ(src_origin));
  QImage part = src.impl_->image->copy(QRect(o, QSize(dst.Width(), dst.Height())));
  DrawImageRect(impl_->p(), part, dst, StretchMode::Nearest, false);
}

// ---- MemoryDc --------------------------------------------------------------------------------

MemoryDc::MemoryDc(Dc& target, const Rect& area)
    : target_(target), area_(area), bmp_(std::make_unique<Bitmap>(area.Width(), area.Height())) {
  dc_ = std::make_unique<Dc>(*bmp_);
  dc_->SetViewportOrg(Point(-area.left, -area.top));
  dc_->SelectFont(target.GetFont());
  dc_->SetTextColor(target.GetTextColor());
  dc_->SetBkColor(target.GetBkColor());
}

MemoryDc::~MemoryDc() { Flush(); }

void MemoryDc::Flush() {
  if (flushed_) return;
  flushed_ = true;
  dc_.reset();
  if (!bmp_->IsEmpty()) target_.DrawBitmap(*bmp_, area_.TopLeft(), false);
}

}  // namespace wyl

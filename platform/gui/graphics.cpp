// Graphics: anti-aliased drawing through the Dc's painter.
#include "platform/gui/graphics.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

struct GraphicsPath::Impl {
  QPainterPath path;
};

GraphicsPath::GraphicsPath() : impl_(std::make_unique<Impl>()) {}
GraphicsPath::~GraphicsPath() = default;
GraphicsPath::GraphicsPath(const GraphicsPath& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
GraphicsPath& GraphicsPath::operator=(const GraphicsPath& o) {
  impl_->path = o.impl_->path;
  return *this;
}
void GraphicsPath::MoveTo(PointF p) { impl_->path.moveTo(p.x, p.y); }
void GraphicsPath::LineTo(PointF p) { impl_->path.lineTo(p.x, p.y); }
void GraphicsPath::BezierTo(PointF c1, PointF c2, PointF e) {
  impl_->path.cubicTo(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
}
void GraphicsPath::AddEllipse(const RectF& r) { impl_->path.addEllipse(r.x, r.y, r.width, r.height); }
void GraphicsPath::AddRectangle(const RectF& r) { impl_->path.addRect(r.x, r.y, r.width, r.height); }
void GraphicsPath::AddRoundedRect(const RectF& r, float radius) {
  impl_->path.addRoundedRect(r.x, r.y, r.width, r.height, radius, radius);
}
void GraphicsPath::AddArc(const RectF& r, float start, float sweep) {
  // Angles run clockwise from the x axis, as in the classic API.
  impl_->path.arcMoveTo(r.x, r.y, r.width, r.height, -start);
  impl_->path.arcTo(r.x, r.y, r.width, r.height, -start, -sweep);
}
void GraphicsPath::CloseFigure() { impl_->path.closeSubpath(); }
RectF GraphicsPath::Bounds() const {
  QRectF b = impl_->path.boundingRect();
  return RectF(float(b.x()), float(b.y()), float(b.width()), float(b.height()));
}

struct Graphics::Impl {
  QPainter* p = nullptr;
  int depth = 0;
  bool smooth_images = true;
};

namespace {
QColor Q(Argb c) { return QColor(c.R(), c.G(), c.B(), c.A()); }
QRectF Q(const RectF& r) { return QRectF(r.x, r.y, r.width, r.height); }
QPointF Q(PointF p) { return QPointF(p.x, p.y); }
QPen MakePen(Argb c, float w, LineCap cap) {
  QPen pen(Q(c));
  pen.setWidthF(w);
  pen.setCapStyle(cap == LineCap::Round ? Qt::RoundCap : cap == LineCap::Square ? Qt::SquareCap : Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}
}  // namespace

Graphics::Graphics(Dc& dc) : impl_(std::make_unique<Impl>()) {
  impl_->p = DcPainter(dc);
  impl_->p->save();
  impl_->p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  impl_->p->setRenderHint(QPainter::Antialiasing, true);
  impl_->p->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

Graphics::~Graphics() {
  while (impl_->depth > 0) Restore();
  impl_->p->restore();
}

void Graphics::SetSmoothing(bool on) { impl_->p->setRenderHint(QPainter::Antialiasing, on); }
void Graphics::SetInterpolation(Interpolation mode) {
  impl_->smooth_images = mode != Interpolation::NearestNeighbor;
  impl_->p->setRenderHint(QPainter::SmoothPixmapTransform, impl_->smooth_images);
}
int Graphics::Save() {
  impl_->p->save();
  return ++impl_->depth;
}
void Graphics::Restore(int level) {
  int target = level < 0 ? impl_->depth - 1 : level - 1;
  while (impl_->depth > std::max(0, target)) {
    impl_->p->restore();
    --impl_->depth;
  }
}
void Graphics::TranslateTransform(float dx, float dy) { impl_->p->translate(dx, dy); }
void Graphics::ScaleTransform(float sx, float sy) { impl_->p->scale(sx, sy); }
void Graphics::RotateTransform(float deg) { impl_->p->rotate(deg); }
void Graphics::ResetTransform() { impl_->p->resetTransform(); }
void Graphics::SetClip(const RectF& r) { impl_->p->setClipRect(Q(r), Qt::IntersectClip); }
void Graphics::ResetClip() { impl_->p->setClipping(false); }

void Graphics::DrawLine(Argb c, float w, PointF a, PointF b, LineCap cap) {
  impl_->p->setPen(MakePen(c, w, cap));
  impl_->p->drawLine(Q(a), Q(b));
}
void Graphics::DrawLines(Argb c, float w, const std::vector<PointF>& pts, LineCap cap) {
  if (pts.size() < 2) return;
  QPolygonF poly;
  for (auto p : pts) poly << Q(p);
  impl_->p->setPen(MakePen(c, w, cap));
  impl_->p->setBrush(Qt::NoBrush);
  impl_->p->drawPolyline(poly);
}
void Graphics::DrawBezier(Argb c, float w, PointF p0, PointF c1, PointF c2, PointF p1) {
  QPainterPath path(Q(p0));
  path.cubicTo(Q(c1), Q(c2), Q(p1));
  impl_->p->setPen(MakePen(c, w, LineCap::Flat));
  impl_->p->setBrush(Qt::NoBrush);
  impl_->p->drawPath(path);
}
void Graphics::DrawPath(Argb c, float w, const GraphicsPath& path) {
  impl_->p->setPen(MakePen(c, w, LineCap::Flat));
  impl_->p->setBrush(Qt::NoBrush);
  impl_->p->drawPath(LayerAccess::Of(path)->path);
}
void Graphics::FillPath(Argb c, const GraphicsPath& path) {
  impl_->p->fillPath(LayerAccess::Of(path)->path, Q(c));
}
void Graphics::FillPolygon(Argb c, const std::vector<PointF>& pts) {
  QPolygonF poly;
  for (auto p : pts) poly << Q(p);
  impl_->p->setPen(Qt::NoPen);
  impl_->p->setBrush(Q(c));
  impl_->p->drawPolygon(poly);
}
void Graphics::DrawEllipse(Argb c, float w, const RectF& r) {
  impl_->p->setPen(MakePen(c, w, LineCap::Flat));
  impl_->p->setBrush(Qt::NoBrush);
  impl_->p->drawEllipse(Q(r));
}
void Graphics::FillEllipse(Argb c, const RectF& r) {
  impl_->p->setPen(Qt::NoPen);
  impl_->p->setBrush(Q(c));
  impl_->p->drawEllipse(Q(r));
}
void Graphics::DrawRectangle(Argb c, float w, const RectF& r) {
  impl_->p->setPen(MakePen(c, w, LineCap::Square));
  impl_->p->setBrush(Qt::NoBrush);
  impl_->p->drawRect(Q(r));
}
void Graphics::FillRectangle(Argb c, const RectF& r) { impl_->p->fillRect(Q(r), Q(c)); }
void Graphics::FillRoundedRect(Argb c, const RectF& r, float radius) {
  impl_->p->setPen(Qt::NoPen);
  impl_->p->setBrush(Q(c));
  impl_->p->drawRoundedRect(Q(r), radius, radius);
}
void Graphics::FillGradient(const RectF& r, Argb a, Argb b, bool horizontal) {
  QLinearGradient g(r.x, r.y, horizontal ? r.x + r.width : r.x, horizontal ? r.y : r.y + r.height);
  g.setColorAt(0, Q(a));
  g.setColorAt(1, Q(b));
  impl_->p->fillRect(Q(r), g);
}
void Graphics::DrawString(std::string_view text, const Font& font, Argb c, const RectF& r,
                          unsigned flags) {
  int qf = 0;
  qf |= (flags & dt::kCenter) ? Qt::AlignHCenter : (flags & dt::kRight) ? Qt::AlignRight : Qt::AlignLeft;
  qf |= (flags & dt::kVCenter) ? Qt::AlignVCenter : (flags & dt::kBottom) ? Qt::AlignBottom : Qt::AlignTop;
  if (flags & dt::kWordBreak) qf |= Qt::TextWordWrap;
  impl_->p->setFont(ToQFont(font));
  impl_->p->setPen(Q(c));
  impl_->p->drawText(Q(r), qf, ToQ(text));
}
void Graphics::DrawImage(const Bitmap& bmp, const RectF& dst) {
  if (bmp.IsEmpty()) return;
  impl_->p->drawImage(Q(dst), LayerAccess::Of(bmp)->image);
}
void Graphics::DrawImage(const Bitmap& bmp, const RectF& dst, const RectF& src, float opacity) {
  if (bmp.IsEmpty()) return;
  qreal old = impl_->p->opacity();
  impl_->p->setOpacity(old * opacity);
  impl_->p->drawImage(Q(dst), LayerAccess::Of(bmp)->image, Q(src));
  impl_->p->setOpacity(old);
}

}  // namespace wyl

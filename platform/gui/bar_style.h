// Private to the layer: the style that hands the frame's bars to a
// CommandBarPaintManager, and the status pane that paints through it.
#pragma once

#include <QLabel>
#include <QProxyStyle>

#include <memory>

#include "platform/gui/bar_paint.h"

namespace wyl {

class BarStyle : public QProxyStyle {
 public:
  explicit BarStyle(std::shared_ptr<CommandBarPaintManager> manager);
  CommandBarPaintManager* manager() const { return manager_.get(); }

  void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
  void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                          const QWidget* w) const override;
  int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override;
  QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                         const QWidget* w) const override;

  // What the manager is told of the bar that `w` is (or lies on), in w's coordinates.
  static BarInfo InfoOf(const QWidget* w);

 private:
  std::shared_ptr<CommandBarPaintManager> manager_;
};

// A status pane: a label whose text the bar's manager draws.
class StatusPaneLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::shared_ptr<CommandBarPaintManager> manager;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace wyl

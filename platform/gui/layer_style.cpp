// The layer's style: the toolkit's own, except the frames of controls under
// a control theme, which it draws as one-pixel rectangles in the theme's
// border colour (its selection colour for a focused field).
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {

class LayerStyle : public QProxyStyle {
 public:
  // Both copies of the layer (the program's, the engine library's) know the
  // installed style by its name, whichever copy installed it.
  explicit LayerStyle(QStyle* base) : QProxyStyle(base) { setObjectName(QStringLiteral("wyl_layer_style")); }

  void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
    QColor border, focus;
    if ((pe == PE_IndicatorCheckBox || pe == PE_IndicatorRadioButton) && w &&
        ThemedFrameColors(w, &border, &focus)) {
      // The toolkit's indicator with a visible rim: its own outline is the
      // background darkened, lost on a dark background.
      QProxyStyle::drawPrimitive(pe, opt, p, w);
      p->save();
      p->setRenderHint(QPainter::Antialiasing, pe == PE_IndicatorRadioButton);
      p->setPen((opt->state & State_HasFocus) ? focus : border.lighter(150));
      p->setBrush(Qt::NoBrush);
      const QRect r = opt->rect.adjusted(0, 0, -1, -1);
      if (pe == PE_IndicatorRadioButton) p->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
      else p->drawRect(r);
      p->restore();
      return;
    }
    const bool framed = pe == PE_FrameLineEdit || pe == PE_Frame || pe == PE_FrameGroupBox ||
                        pe == PE_PanelLineEdit;
    if (!framed || !w || !ThemedFrameColors(w, &border, &focus)) {
      QProxyStyle::drawPrimitive(pe, opt, p, w);
      return;
    }
    if (pe == PE_PanelLineEdit) {
      p->fillRect(opt->rect, opt->palette.brush(QPalette::Base));
      const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt);
      if (f && f->lineWidth > 0) drawPrimitive(PE_FrameLineEdit, opt, p, w);
      return;
    }
    const bool has_focus = (opt->state & State_HasFocus) && pe == PE_FrameLineEdit;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(has_focus ? focus : border);
    p->setBrush(Qt::NoBrush);
    p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
    p->restore();
  }
};

}  // namespace

void InstallLayerStyle() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (QApplication::style()->objectName() == QLatin1String("wyl_layer_style")) return;
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  QApplication::setStyle(new LayerStyle(base));
}

}  // namespace wyl

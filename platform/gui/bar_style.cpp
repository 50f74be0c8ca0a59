// The frame's bars drawn through a paint manager: every element the toolkit
// would draw itself (bar backgrounds, grippers, separators, buttons, menu
// items, status-bar parts) becomes a call of the manager on a Dc over the
// toolkit's painter. Only icons and texts are placed here.
#include "platform/gui/bar_style.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "platform/gui/dc.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {

// A Dc over the painter for one element; the painter's state is restored after.
class ElementDc {
 public:
  ElementDc(QPainter* p, const QRect& area) : p_(p) {
    p_->save();
    dc_ = MakeDc(p_, nullptr, area);
  }
  ~ElementDc() {
    dc_.reset();
    p_->restore();
  }
  Dc& dc() { return *dc_; }

 private:
  QPainter* p_;
  std::unique_ptr<Dc> dc_;
};

const QToolBar* ToolBarOf(const QWidget* w) {
  for (const QWidget* x = w; x; x = x->parentWidget())
    if (auto* tb = qobject_cast<const QToolBar*>(x)) return tb;
  return nullptr;
}

bool IsExpandButton(const QWidget* w) {
  return w && w->objectName() == QLatin1String("qt_toolbar_ext_button");
}

BarControlState StateOf(const QStyleOption* opt) {
  BarControlState st;
  st.enabled = opt->state & QStyle::State_Enabled;
  st.selected = (opt->state & (QStyle::State_MouseOver | QStyle::State_Selected)) ? 1 : 0;
  st.pressed = (opt->state & QStyle::State_Sunken) ? 1 : 0;
  st.checked = opt->state & QStyle::State_On;
  return st;
}

Font BarFont() {
  Font f;
  f.face = "Tahoma";
  f.height = -11;
  return f;
}

}  // namespace

BarStyle::BarStyle(std::shared_ptr<CommandBarPaintManager> manager)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))), manager_(std::move(manager)) {}

BarInfo BarStyle::InfoOf(const QWidget* w) {
  BarInfo info;
  if (!w) return info;
  if (qobject_cast<const QMenu*>(w)) {
    info.type = BarType::Popup;
    info.position = BarPosition::Popup;
    info.rect = FromQ(w->rect());
    return info;
  }
  if (qobject_cast<const QMenuBar*>(w)) {
    info.type = BarType::MenuBar;
    info.position = BarPosition::Top;
    info.rect = FromQ(w->rect());
    info.dock_area = info.rect;
    return info;
  }
  const QToolBar* tb = ToolBarOf(w);
  if (!tb) {
    info.rect = FromQ(w->rect());
    return info;
  }
  info.type = BarType::ToolBar;
  info.title = FromQ(tb->windowTitle());
  if (tb->isFloating()) {
    info.position = BarPosition::Floating;
  } else if (auto* mw = qobject_cast<const QMainWindow*>(tb->parentWidget())) {
    switch (mw->toolBarArea(const_cast<QToolBar*>(tb))) {
      case Qt::BottomToolBarArea: info.position = BarPosition::Bottom; break;
      case Qt::LeftToolBarArea: info.position = BarPosition::Left; break;
      case Qt::RightToolBarArea: info.position = BarPosition::Right; break;
      default: info.position = BarPosition::Top; break;
    }
  }
  info.rect = FromQ(tb->rect());
  // Where the last visible control ends, and whether some did not fit.
  for (const QObject* o : tb->children()) {
    auto* c = qobject_cast<const QWidget*>(o);
    if (!c || !c->isVisibleTo(tb)) continue;
    if (IsExpandButton(c)) {
      info.has_hidden = true;
      continue;
    }
    if (c->objectName() == QLatin1String("qt_toolbar_ext_button")) continue;
    const QRect g = c->geometry();
    info.controls_end = std::max(info.controls_end, info.IsVertical() ? g.right() + 1 : g.bottom() + 1);
  }
  // The dock area around the bar: the frame's full width (height for side bars).
  const int screen = 4096;
  info.dock_area = info.IsVertical() ? Rect(0, -tb->y(), tb->width(), screen - tb->y())
                                     : Rect(-tb->x(), 0, screen - tb->x(), tb->height());
  // Into w's own coordinates.
  if (w != tb) {
    const QPoint off = w->mapTo(tb, QPoint(0, 0));
    info.rect.OffsetRect(-off.x(), -off.y());
    info.dock_area.OffsetRect(-off.x(), -off.y());
    info.controls_end -= info.IsVertical() ? off.x() : off.y();
  }
  return info;
}

void BarStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
  CommandBarPaintManager* m = manager_.get();
  switch (pe) {
    case PE_PanelToolBar:
    case PE_PanelMenu: {
      ElementDc e(p, opt->rect);
      m->FillCommandBar(e.dc(), InfoOf(w));
      return;
    }
    case PE_FrameMenu:
    case PE_PanelMenuBar:
    case PE_FrameStatusBarItem:
      return;  // the bar's own fill draws its frames; panes frame themselves
    case PE_IndicatorToolBarHandle: {
      ElementDc e(p, opt->rect);
      m->DrawGripper(&e.dc(), InfoOf(w), true);
      return;
    }
    case PE_IndicatorToolBarSeparator: {
      ElementDc e(p, opt->rect);
      m->DrawSeparator(e.dc(), InfoOf(w), FromQ(opt->rect));
      return;
    }
    case PE_PanelStatusBar: {
      ElementDc e(p, opt->rect);
      if (StatusBarPaintManager* s = m->GetStatusBarPaintManager())
        s->DrawBackground(e.dc(), FromQ(w ? w->rect() : opt->rect));
      else
        m->FillStatusBar(e.dc(), FromQ(opt->rect));
      return;
    }
    case PE_IndicatorDockWidgetResizeHandle: {
      ElementDc e(p, opt->rect);
      m->FillDockArea(e.dc(), FromQ(opt->rect));
      return;
    }
    default:
      QProxyStyle::drawPrimitive(pe, opt, p, w);
  }
}

void BarStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
  CommandBarPaintManager* m = manager_.get();
  switch (ce) {
    case CE_ToolBar: {
      ElementDc e(p, opt->rect);
      m->FillCommandBar(e.dc(), InfoOf(w));
      return;
    }
    case CE_MenuBarEmptyArea: {
      ElementDc e(p, w ? w->rect() : opt->rect);
      m->FillCommandBar(e.dc(), InfoOf(w));
      return;
    }
    case CE_MenuBarItem: {
      auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
      if (!mi) break;
      ElementDc e(p, w ? w->rect() : opt->rect);
      Dc& dc = e.dc();
      dc.IntersectClipRect(FromQ(opt->rect));
      const BarInfo info = InfoOf(w);
      m->FillCommandBar(dc, info);
      BarControlState st = StateOf(opt);
      st.popped = opt->state & QStyle::State_Sunken;
      st.pressed = 0;
      if (st.selected || st.popped) m->DrawButtonFace(dc, FromQ(opt->rect), st, info.type, info.position);
      dc.SelectFont(BarFont());
      dc.SetBkMode(BkMode::Transparent);
      dc.SetTextColor(m->GetColor(!st.enabled ? barcolor::kDisabled
                                  : st.popped ? barcolor::kPushedText
                                  : st.selected ? barcolor::kHighlightText
                                                : barcolor::kMenuText));
      QString t = mi->text;
      t.remove(QLatin1Char('&'));
      dc.DrawText(FromQ(t), FromQ(opt->rect), dt::kSingleLine | dt::kVCenter | dt::kCenter | dt::kNoPrefix);
      return;
    }
    case CE_MenuItem: {
      auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
      if (!mi) break;
      ElementDc e(p, opt->rect);
      Dc& dc = e.dc();
      const BarInfo info = InfoOf(w);
      const Rect rc = FromQ(opt->rect);
      if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
        m->DrawSeparator(dc, info, rc);
        return;
      }
      BarControlState st = StateOf(opt);
      st.selected = (opt->state & QStyle::State_Selected) ? 1 : 0;
      st.pressed = 0;
      if (st.selected) m->DrawButtonFace(dc, Rect(rc.left + 1, rc.top, rc.right - 1, rc.bottom), st, info.type,
                                         info.position);
      const int col = info.popup_column;
      if (mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked) {
        BarControlState cs;
        cs.checked = true;
        const Rect box(rc.left + 3, rc.top + 1, rc.left + col - 1, rc.bottom - 1);
        m->DrawButtonFace(dc, box, cs, info.type, info.position);
        // A check mark of two strokes in the text colour.
        const Colorref c = m->GetColor(st.enabled ? barcolor::kMenuText : barcolor::kDisabled);
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        dc.SelectPen(Pen(PenStyle::Solid, 1, c));
        for (int d = 0; d < 2; ++d) {
          dc.MoveTo(Point(cx - 4, cy - 1 + d));
          dc.LineTo(Point(cx - 1, cy + 2 + d));
          dc.LineTo(Point(cx + 5, cy - 4 + d));
        }
      } else if (!mi->icon.isNull()) {
        const QIcon::Mode mode = st.enabled ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pm = mi->icon.pixmap(QSize(16, 16), mode);
        p->drawPixmap(opt->rect.x() + 3 + (col - 4 - 16) / 2, opt->rect.y() + (opt->rect.height() - 16) / 2, pm);
      }
      dc.SelectFont(BarFont());
      dc.SetBkMode(BkMode::Transparent);
      const Colorref text = m->GetColor(!st.enabled ? barcolor::kDisabled
                                        : st.selected ? barcolor::kHighlightText
                                                      : barcolor::kMenuText);
      dc.SetTextColor(text);
      QString label = mi->text, shortcut;
      if (int tab = label.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = label.mid(tab + 1);
        label = label.left(tab);
      }
      label.remove(QLatin1Char('&'));
      const Rect tr(rc.left + col + 8, rc.top, rc.right - 18, rc.bottom);
      dc.DrawText(FromQ(label), tr, dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix);
      if (!shortcut.isEmpty())
        dc.DrawText(FromQ(shortcut), tr, dt::kSingleLine | dt::kVCenter | dt::kRight | dt::kNoPrefix);
      if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int x = rc.right - 12, cy = (rc.top + rc.bottom) / 2;
        dc.SelectPen(Pen(PenStyle::Solid, 1, text));
        dc.SelectBrush(Brush(text));
        dc.Polygon({Point(x, cy - 4), Point(x + 4, cy), Point(x, cy + 4)});
      }
      return;
    }
    case CE_DockWidgetTitle: {
      auto* dw = qstyleoption_cast<const QStyleOptionDockWidget*>(opt);
      if (!dw) break;
      ElementDc e(p, opt->rect);
      e.dc().SelectFont(BarFont());
      m->DrawPaneCaption(e.dc(), FromQ(opt->rect), FromQ(dw->title));
      return;
    }
    case CE_SizeGrip: {
      ElementDc e(p, opt->rect);
      if (StatusBarPaintManager* s = m->GetStatusBarPaintManager())
        s->DrawSizeGripper(e.dc(), FromQ(opt->rect));
      else
        m->DrawStatusBarGripper(e.dc(), FromQ(opt->rect));
      return;
    }
    default:
      break;
  }
  QProxyStyle::drawControl(ce, opt, p, w);
}

void BarStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                  const QWidget* w) const {
  auto* tbo = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
  if (cc != CC_ToolButton || !tbo || !ToolBarOf(w)) {
    QProxyStyle::drawComplexControl(cc, opt, p, w);
    return;
  }
  CommandBarPaintManager* m = manager_.get();
  const BarInfo info = InfoOf(w);
  BarControlState st = StateOf(opt);
  ElementDc e(p, opt->rect);
  Dc& dc = e.dc();
  Rect rc = FromQ(opt->rect);
  if (IsExpandButton(w)) {
    // The dock area shows beside the expand button where it is not drawn.
    m->FillCommandBar(dc, info);
    m->DrawExpandButton(&dc, info, &rc, st, true);
    return;
  }
  m->DrawButtonFace(dc, rc, st, info.type, info.position);
  if (!tbo->icon.isNull()) {
    const QIcon::Mode mode = st.enabled ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pm = tbo->icon.pixmap(tbo->iconSize, mode, st.checked ? QIcon::On : QIcon::Off);
    const QSize s = pm.deviceIndependentSize().toSize();
    p->drawPixmap(opt->rect.x() + (opt->rect.width() - s.width()) / 2,
                  opt->rect.y() + (opt->rect.height() - s.height()) / 2, pm);
  } else {
    dc.SelectFont(BarFont());
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(m->GetColor(!st.enabled ? barcolor::kDisabled
                                : st.pressed ? barcolor::kPushedText
                                : st.selected ? barcolor::kHighlightText
                                              : barcolor::kToolBarText));
    dc.DrawText(FromQ(tbo->text), rc, dt::kSingleLine | dt::kVCenter | dt::kCenter | dt::kNoPrefix);
  }
}

int BarStyle::pixelMetric(PixelMetric pm, const QStyleOption* opt, const QWidget* w) const {
  CommandBarPaintManager* m = manager_.get();
  switch (pm) {
    case PM_ToolBarHandleExtent: {
      const BarInfo info = InfoOf(w);
      // A floating bar is dragged by a handle at its side; the manager's
      // floating caption is what it measures there, not a handle.
      if (info.position == BarPosition::Floating) return 8;
      const Size s = m->DrawGripper(nullptr, info, false);
      return info.IsVertical() ? s.cy : s.cx;
    }
    case PM_ToolBarExtensionExtent: {
      BarInfo info = InfoOf(w);
      Rect rc;
      const Size s = m->DrawExpandButton(nullptr, info, &rc, BarControlState{}, false);
      const int e = info.IsVertical() ? std::max(s.cy, rc.Height()) : std::max(s.cx, rc.Width());
      return e > 0 ? e : 12;
    }
    case PM_ToolBarItemMargin: {
      const Rect b = m->GetBarBorders(InfoOf(w));
      return std::max({0, std::min({b.left, b.top, b.right, b.bottom})});
    }
    case PM_ToolBarFrameWidth:
    case PM_MenuBarPanelWidth:
      return 0;
    case PM_MenuPanelWidth:
      return 1;
    case PM_MenuBarItemSpacing:
      return 0;
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
      return 1;
    default:
      return QProxyStyle::pixelMetric(pm, opt, w);
  }
}

QSize BarStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                                 const QWidget* w) const {
  QSize s = QProxyStyle::sizeFromContents(ct, opt, size, w);
  if (ct == CT_MenuItem) {
    auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
    if (mi && mi->menuItemType == QStyleOptionMenuItem::Separator) return QSize(s.width(), 5);
    // Room for the icon column, the text, a shortcut and a sub-menu arrow.
    return QSize(std::max(s.width(), InfoOf(w).popup_column + 8 + size.width() + 30), std::max(s.height(), 22));
  }
  if (ct == CT_MenuBarItem) return QSize(s.width() + 6, std::max(s.height(), 20));
  return s;
}

void StatusPaneLabel::paintEvent(QPaintEvent* e) {
  if (!manager) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  auto dc = MakeDc(&p, nullptr, rect());
  // The pane in the status bar's coordinates (the theme looks at its left edge).
  const QPoint off = pos();
  dc->SetViewportOrg(Point(-off.x(), -off.y()));
  dc->SelectFont(BarFont());
  manager->DrawStatusPane(*dc, FromQ(geometry()), 0, FromQ(text()));
}

}  // namespace wyl

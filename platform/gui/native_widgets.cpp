// The widget behind each kind of window, and the text of each kind.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBrowser>

#include "platform/gui/native_widgets.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

void ComboWidget::showPopup() {
  if (on_drop_down) on_drop_down();
  QComboBox::showPopup();
}
void ComboWidget::hidePopup() {
  QComboBox::hidePopup();
  if (on_close_up) on_close_up();
}

namespace {

template <class T, class... A>
QWidget* Make(Window* win, ForwarderLink** link, A&&... a) {
  auto* w = new Forwarder<T>(win, std::forward<A>(a)...);
  *link = w;
  return w;
}

}  // namespace

QWidget* CreateNativeWidget(NativeKind kind, Window* win, QWidget* parent, uint32_t style,
                            ForwarderLink** link) {
  QWidget* w = nullptr;
  switch (kind) {
    case NativeKind::Plain: w = Make<QWidget>(win, link, parent); break;
    case NativeKind::Dialog: w = Make<QDialog>(win, link, parent); break;
    case NativeKind::MainFrame: w = Make<QMainWindow>(win, link, parent); break;
    case NativeKind::PushButton: {
      auto* b = static_cast<QPushButton*>(Make<QPushButton>(win, link, parent));
      b->setAutoDefault(false);
      b->setDefault(style & ws::kDefaultButton);
      if (style & ws::kFlat) b->setFlat(true);
      w = b;
      break;
    }
    case NativeKind::CheckBox: {
      if (style & ws::kPushLike) {
        auto* b = static_cast<QPushButton*>(Make<QPushButton>(win, link, parent));
        b->setCheckable(true);
        b->setAutoDefault(false);
        w = b;
      } else {
        auto* b = static_cast<QCheckBox*>(Make<QCheckBox>(win, link, parent));
        b->setTristate(style & ws::kThreeState);
        w = b;
      }
      break;
    }
    case NativeKind::RadioButton: {
      auto* b = static_cast<QRadioButton*>(Make<QRadioButton>(win, link, parent));
      b->setAutoExclusive(false);
      w = b;
      break;
    }
    case NativeKind::GroupBox: w = Make<QGroupBox>(win, link, parent); break;
    case NativeKind::StaticText: {
      auto* l = static_cast<QLabel*>(Make<QLabel>(win, link, parent));
      Qt::Alignment a = Qt::AlignTop;
      a |= (style & ws::kCenter) ? Qt::AlignHCenter : (style & ws::kRight) ? Qt::AlignRight : Qt::AlignLeft;
      l->setAlignment(a);
      l->setWordWrap(!(style & ws::kPicture));
      if (style & ws::kSunken) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      if (style & ws::kPicture) l->setAlignment(Qt::AlignCenter);
      w = l;
      break;
    }
    case NativeKind::Edit: {
      auto* e = static_cast<QLineEdit*>(Make<QLineEdit>(win, link, parent));
      e->setReadOnly(style & ws::kReadOnly);
      if (style & ws::kPassword) e->setEchoMode(QLineEdit::Password);
      if (!(style & (ws::kClientEdge | ws::kBorder))) e->setFrame(false);
      w = e;
      break;
    }
    case NativeKind::MultiLineEdit: {
      auto* e = static_cast<QPlainTextEdit*>(Make<QPlainTextEdit>(win, link, parent));
      e->setReadOnly(style & ws::kReadOnly);
      e->setTabChangesFocus(true);
      if (!(style & ws::kVScroll)) e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      if (!(style & (ws::kClientEdge | ws::kBorder))) e->setFrameStyle(QFrame::NoFrame);
      w = e;
      break;
    }
    case NativeKind::ComboBox: {
      auto* c = static_cast<ComboWidget*>(Make<ComboWidget>(win, link, parent));
      c->setEditable(style & (ws::kDropDown | ws::kSimple));
      c->setInsertPolicy(QComboBox::NoInsert);
      w = c;
      break;
    }
    case NativeKind::ListBox: {
      auto* l = static_cast<QListWidget*>(Make<QListWidget>(win, link, parent));
      l->setSelectionMode((style & ws::kMultiSelect) ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
      l->setSortingEnabled(style & ws::kSort);
      l->setUniformItemSizes(true);
      w = l;
      break;
    }
    case NativeKind::Slider: {
      auto* s = static_cast<QSlider*>(Make<QSlider>(win, link, parent));
      bool vert = style & ws::kVertical;
      s->setOrientation(vert ? Qt::Vertical : Qt::Horizontal);
      // The classic vertical trackbar has its minimum at the top.
      s->setInvertedAppearance(vert);
      s->setInvertedControls(vert);
      s->setTickPosition((style & ws::kNoTicks) ? QSlider::NoTicks : QSlider::TicksBelow);
      s->setRange(0, 100);
      s->setPageStep(20);
      s->setSingleStep(1);
      w = s;
      break;
    }
    case NativeKind::ScrollBar: {
      auto* s = static_cast<QScrollBar*>(Make<QScrollBar>(win, link, parent));
      s->setOrientation((style & ws::kVertical) ? Qt::Vertical : Qt::Horizontal);
      s->setRange(0, 100);
      w = s;
      break;
    }
    case NativeKind::ProgressBar: {
      auto* p = static_cast<QProgressBar*>(Make<QProgressBar>(win, link, parent));
      p->setOrientation((style & ws::kVertical) ? Qt::Vertical : Qt::Horizontal);
      p->setTextVisible(false);
      p->setRange(0, 100);
      p->setValue(0);
      w = p;
      break;
    }
    case NativeKind::TabControl: {
      auto* t = static_cast<QTabBar*>(Make<QTabBar>(win, link, parent));
      t->setDrawBase(true);
      t->setExpanding(false);
      w = t;
      break;
    }
    case NativeKind::Spin: {
      auto* s = static_cast<QSpinBox*>(Make<QSpinBox>(win, link, parent));
      s->setRange(0, 100);
      w = s;
      break;
    }
    case NativeKind::HtmlView: {
      auto* b = static_cast<QTextBrowser*>(Make<QTextBrowser>(win, link, parent));
      b->setOpenLinks(false);
      b->setOpenExternalLinks(false);
      w = b;
      break;
    }
  }
  return w;
}

void SetNativeText(NativeKind kind, QWidget* w, const QString& text) {
  switch (kind) {
    case NativeKind::PushButton:
    case NativeKind::CheckBox:
    case NativeKind::RadioButton:
      if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
      break;
    case NativeKind::GroupBox:
      if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
      break;
    case NativeKind::StaticText:
      if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
      break;
    case NativeKind::Edit:
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
      break;
    case NativeKind::MultiLineEdit:
      if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(text);
      break;
    case NativeKind::ComboBox:
      if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(text);
      break;
    default:
      break;
  }
}

bool GetNativeText(NativeKind kind, QWidget* w, QString* text) {
  switch (kind) {
    case NativeKind::PushButton:
    case NativeKind::CheckBox:
    case NativeKind::RadioButton:
      if (auto* b = qobject_cast<QAbstractButton*>(w)) { *text = b->text(); return true; }
      return false;
    case NativeKind::GroupBox:
      if (auto* g = qobject_cast<QGroupBox*>(w)) { *text = g->title(); return true; }
      return false;
    case NativeKind::StaticText:
      if (auto* l = qobject_cast<QLabel*>(w)) { *text = l->text(); return true; }
      return false;
    case NativeKind::Edit:
      if (auto* e = qobject_cast<QLineEdit*>(w)) { *text = e->text(); return true; }
      return false;
    case NativeKind::MultiLineEdit:
      if (auto* e = qobject_cast<QPlainTextEdit*>(w)) { *text = e->toPlainText(); return true; }
      return false;
    case NativeKind::ComboBox:
      if (auto* c = qobject_cast<QComboBox*>(w)) { *text = c->currentText(); return true; }
      return false;
    default:
      return false;
  }
}

}  // namespace wyl

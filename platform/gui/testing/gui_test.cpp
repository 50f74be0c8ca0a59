// Synthetic input through Qt's test functions.
#include "platform/gui/testing/gui_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTextBlock>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolTip>
#include <QDockWidget>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dialog.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/html_view.h"
#include "platform/gui/main_frame.h"
#include "platform/gui/window.h"

namespace wyl::guitest {

namespace {

QWidget* Wd(Window& w) { return static_cast<QWidget*>(w.GetHandle()); }

Qt::MouseButton Btn(MouseButton b) {
  switch (b) {
    case MouseButton::Right: return Qt::RightButton;
    case MouseButton::Middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

Qt::KeyboardModifiers Mods(unsigned keys) {
  Qt::KeyboardModifiers m;
  if (keys & MK_SHIFT) m |= Qt::ShiftModifier;
  if (keys & MK_CONTROL) m |= Qt::ControlModifier;
  if (keys & MK_ALT) m |= Qt::AltModifier;
  return m;
}

Qt::Key QtKey(int key) {
  if (key >= 'A' && key <= 'Z') return Qt::Key(Qt::Key_A + (key - 'A'));
  if (key >= '0' && key <= '9') return Qt::Key(Qt::Key_0 + (key - '0'));
  if (key >= vk::kF1 && key <= vk::kF12) return Qt::Key(Qt::Key_F1 + (key - vk::kF1));
  switch (key) {
    case vk::kBack: return Qt::Key_Backspace;
    case vk::kTab: return Qt::Key_Tab;
    case vk::kReturn: return Qt::Key_Return;
    case vk::kEscape: return Qt::Key_Escape;
    case vk::kSpace: return Qt::Key_Space;
    case vk::kPrior: return Qt::Key_PageUp;
    case vk::kNext: return Qt::Key_PageDown;
    case vk::kEnd: return Qt::Key_End;
    case vk::kHome: return Qt::Key_Home;
    case vk::kLeft: return Qt::Key_Left;
    case vk::kUp: return Qt::Key_Up;
    case vk::kRight: return Qt::Key_Right;
    case vk::kDown: return Qt::Key_Down;
    case vk::kDelete: return Qt::Key_Delete;
    case vk::kInsert: return Qt::Key_Insert;
    default: return Qt::Key_unknown;
  }
}

void Settle() { Application::ProcessEvents(); }

}  // namespace

bool ShowAndWait(Window& top) {
  QWidget* w = Wd(top);
  if (!w) return false;
  w->show();
  bool ok = QTest::qWaitForWindowExposed(w, 2000);
  Settle();
  return ok;
}

bool WaitUntilActive(Window& top) {
  QWidget* w = Wd(top);
  if (!w) return false;
  const bool ok = QTest::qWaitForWindowExposed(w, 2000) && QTest::qWaitForWindowActive(w, 2000);
  Settle();
  return ok;
}

// Mouse input goes to the top-level window at the point, so that the
// toolkit routes it as it routes real input.
struct WinPos {
  QWindow* win;
  QPoint pos;
};
WinPos At(Window& w, Point pt) {
  QWidget* wd = Wd(w);
  QWidget* top = wd->window();
  return {top->windowHandle(), wd->mapTo(top, ToQ(pt))};
}

void MousePress(Window& w, Point pt, MouseButton b, unsigned keys) {
  WinPos p = At(w, pt);
  if (p.win) QTest::mousePress(p.win, Btn(b), Mods(keys), p.pos);
  else QTest::mousePress(Wd(w), Btn(b), Mods(keys), ToQ(pt));
  Settle();
}
void MouseRelease(Window& w, Point pt, MouseButton b, unsigned keys) {
  WinPos p = At(w, pt);
  if (p.win) QTest::mouseRelease(p.win, Btn(b), Mods(keys), p.pos);
  else QTest::mouseRelease(Wd(w), Btn(b), Mods(keys), ToQ(pt));
  Settle();
}
void MouseMove(Window& w, Point pt, unsigned keys) {
  WinPos p = At(w, pt);
  // The move carries the modifier keys held (a drag with Shift or Ctrl).
  if (p.win) QTest::mouseEvent(QTest::MouseMove, p.win, Qt::NoButton, Mods(keys), p.pos);
  else QTest::mouseEvent(QTest::MouseMove, Wd(w), Qt::NoButton, Mods(keys), ToQ(pt));
  Settle();
}
void MouseClick(Window& w, Point pt, MouseButton b, unsigned keys) {
  MousePress(w, pt, b, keys);
  MouseRelease(w, pt, b, keys);
}
void MouseDoubleClick(Window& w, Point pt, MouseButton b, unsigned keys) {
  WinPos p = At(w, pt);
  if (p.win) QTest::mouseDClick(p.win, Btn(b), Mods(keys), p.pos);
  else QTest::mouseDClick(Wd(w), Btn(b), Mods(keys), ToQ(pt));
  Settle();
}
void Wheel(Window& w, Point pt, int delta, unsigned keys) {
  QWidget* t = Wd(w);
  QWidget* child = t->childAt(ToQ(pt));
  QWidget* target = child ? child : t;
  QPoint local = target->mapFrom(t, ToQ(pt));
  QWheelEvent ev(QPointF(local), QPointF(t->mapToGlobal(ToQ(pt))), QPoint(), QPoint(0, delta),
                 Qt::NoButton, Mods(keys), Qt::NoScrollPhase, false);
  // Spontaneous, as real input is, so that an unhandled turn goes to the parent.
  QSpontaneKeyEvent::setSpontaneous(&ev);
  QApplication::sendEvent(target, &ev);
  Settle();
}

// Letters go as characters so that the text follows Shift.
char LetterOf(int key, unsigned keys) {
  if (key >= 'A' && key <= 'Z') return char((keys & MK_SHIFT) ? key : key - 'A' + 'a');
  if (key >= '0' && key <= '9') return char(key);
  return 0;
}

void KeyPress(Window& w, int key, unsigned keys) {
  if (char c = LetterOf(key, keys)) QTest::keyPress(Wd(w), c, Mods(keys));
  else QTest::keyPress(Wd(w), QtKey(key), Mods(keys));
  Settle();
}
void KeyRelease(Window& w, int key, unsigned keys) {
  if (char c = LetterOf(key, keys)) QTest::keyRelease(Wd(w), c, Mods(keys));
  else QTest::keyRelease(Wd(w), QtKey(key), Mods(keys));
  Settle();
}
void KeyClick(Window& w, int key, unsigned keys) {
  if (char c = LetterOf(key, keys)) QTest::keyClick(Wd(w), c, Mods(keys));
  else QTest::keyClick(Wd(w), QtKey(key), Mods(keys));
  Settle();
}
void TypeText(Window& w, const std::string& text) {
  QTest::keyClicks(Wd(w), QString::fromStdString(text));
  Settle();
}

bool DropFiles(Window& w, Point pt, const std::vector<std::filesystem::path>& files) {
  QWidget* t = Wd(w);
  QWidget* target = t->childAt(ToQ(pt));
  if (!target) target = t;
  while (target && !target->acceptDrops()) target = target == t ? nullptr : target->parentWidget();
  if (!target) return false;
  QPoint local = target->mapFrom(t, ToQ(pt));
  QMimeData mime;
  QList<QUrl> urls;
  for (const auto& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f.string()));
  mime.setUrls(urls);
  QDragEnterEvent enter(local, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(local), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  Settle();
  return drop.isAccepted();
}

void ChooseFromNextPopup(int id) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, id] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    timer->stop();
    timer->deleteLater();
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (id != 0 && a->data().isValid() && a->data().toInt() == id) chosen = a;
    if (chosen) {
      menu->setActiveAction(chosen);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      menu->close();
    }
  });
  timer->start();
}

void AcceptNextFileDialog(const std::filesystem::path& file) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QString path = QString::fromStdString(file.string());
  QObject::connect(timer, &QTimer::timeout, [timer, path] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    timer->stop();
    timer->deleteLater();
    if (path.isEmpty()) {
      d->reject();
      return;
    }
    d->selectFile(path);
    // selectFile leaves the name field alone while it has the focus, which
    // a dialog shown on an active application soon takes; the dialog would
    // then answer with nothing and stay open. So the name is typed as well.
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
    QApplication::processEvents();
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  });
  timer->start();
}

namespace {
QCheckBox* DialogCheck(QFileDialog* d) {
  return d->findChild<QCheckBox*>(QStringLiteral("wylFileDialogCheck"));
}
}  // namespace

// Lets the dialog take posted events, then paints it at once (a posted
// repaint may wait for the next frame).
void FileDialogDriver::Repaint() {
  Settle();
  d_->repaint();
}

bool FileDialogDriver::HasCheckBox() const { return DialogCheck(d_) != nullptr; }
std::string FileDialogDriver::CheckBoxCaption() const {
  auto* c = DialogCheck(d_);
  return c ? FromQ(c->text()) : std::string();
}
bool FileDialogDriver::IsCheckBoxChecked() const {
  auto* c = DialogCheck(d_);
  return c && c->isChecked();
}
bool FileDialogDriver::ClickCheckBox() {
  auto* c = DialogCheck(d_);
  if (!c || !c->isVisible()) return false;
  // A box wider than its caption takes clicks only on the mark and caption.
  QStyleOptionButton opt;
  opt.initFrom(c);
  opt.text = c->text();
  const QRect hit = c->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, c);
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, hit.isValid() ? hit.center() : QPoint(4, c->height() / 2));
  Repaint();
  return true;
}
void FileDialogDriver::GoToFolder(const std::filesystem::path& folder) {
  d_->setDirectory(QString::fromStdString(folder.string()));
  Repaint();
}
// Makes the file the current one of the list, as the arrow keys or a click
// would; the list fills in the background, so this waits for the file to be
// listed (bounded).
void FileDialogDriver::Select(const std::filesystem::path& file) {
  const QString path = QString::fromStdString(file.string());
  d_->selectFile(path);
  auto* view = d_->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  auto* model = d_->findChild<QFileSystemModel*>();
  if (view && model && view->model() == model) {
    bool current = false;
    auto conn = QObject::connect(d_, &QFileDialog::currentChanged, [&](const QString& f) {
      if (QFileInfo(f) == QFileInfo(path)) current = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!current && waited.elapsed() < 5000) {
      const QModelIndex i = model->index(path);
      if (i.isValid() && i.parent() == view->rootIndex()) view->setCurrentIndex(i);
      if (!current) QTest::qWait(10);
    }
    QObject::disconnect(conn);
  }
  Repaint();
}
void FileDialogDriver::Accept(const std::filesystem::path& file) {
  Select(file);
  QMetaObject::invokeMethod(d_, "accept", Qt::DirectConnection);
}
void FileDialogDriver::Cancel() { d_->reject(); }

void DriveNextFileDialog(std::function<void(FileDialogDriver&)> driver) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, driver = std::move(driver)] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    timer->stop();
    timer->deleteLater();
    // The timer goes at the next pass of the loop, and its slot with it:
    // the driver runs from a copy.
    auto run = driver;
    Settle();
    FileDialogDriver drive(d);
    run(drive);
  });
  timer->start();
}

void DriveNextModalDialog(std::function<void(Dialog&)> driver) {
  // The driver sees the dialog as a user does: shown and active, with the
  // focus where the dialog put it, however busy the machine is.
  SetNextModalDriver([driver = std::move(driver)](Dialog& d) {
    WaitUntilActive(d);
    driver(d);
  });
}

bool ClickControl(Dialog& dialog, int id) {
  Window* c = dialog.GetControl(id);
  if (!c || !c->IsCreated()) return false;
  MouseClick(*c, c->GetClientRect().CenterPoint());
  return true;
}

namespace {
// The toolkit hides a tip after a delay; a test hides it at once.
void HideTipNow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("QTipLabel")) top->hide();
}
}  // namespace

std::string ShowToolTipAt(Window& w, Point pt) {
  QWidget* widget = Wd(w);
  if (!widget) return {};
  HideTipNow();
  QHelpEvent ev(QEvent::ToolTip, ToQ(pt), widget->mapToGlobal(ToQ(pt)));
  QApplication::sendEvent(widget, &ev);
  Settle();
  std::string shown = QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string();
  HideTipNow();
  return shown;
}

bool SelectPaneTab(MainFrame& frame, int pane_id) {
  auto* mw = qobject_cast<QMainWindow*>(Wd(frame));
  if (!mw) return false;
  auto* dock = mw->findChild<QDockWidget*>(QStringLiteral("pane_%1").arg(pane_id));
  if (!dock) return false;
  for (QTabBar* bar : mw->findChildren<QTabBar*>()) {
    for (int i = 0; i < bar->count(); ++i) {
      if (bar->tabText(i) != dock->windowTitle()) continue;
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
      Settle();
      return true;
    }
  }
  return false;
}

bool ClosePaneAsUser(MainFrame& frame, int pane_id) {
  auto* mw = qobject_cast<QMainWindow*>(Wd(frame));
  auto* dock = mw ? mw->findChild<QDockWidget*>(QStringLiteral("pane_%1").arg(pane_id)) : nullptr;
  if (!dock) return false;
  dock->close();  // the close button's path: a close event the frame can refuse
  Settle();
  return true;
}

void AboutToShowMenu(MainFrame& frame, int index) {
  auto* mw = qobject_cast<QMainWindow*>(static_cast<QWidget*>(frame.GetHandle()));
  if (!mw || !mw->menuBar()) return;
  auto actions = mw->menuBar()->actions();
  if (index < 0 || index >= actions.size() || !actions[index]->menu()) return;
  emit actions[index]->menu()->aboutToShow();
  Settle();
}

Bitmap RenderMenu(MainFrame& frame, int index, int hot) {
  Bitmap out;
  auto* mw = qobject_cast<QMainWindow*>(static_cast<QWidget*>(frame.GetHandle()));
  if (!mw || !mw->menuBar()) return out;
  auto actions = mw->menuBar()->actions();
  if (index < 0 || index >= actions.size() || !actions[index]->menu()) return out;
  QMenu* m = actions[index]->menu();
  emit m->aboutToShow();
  m->ensurePolished();
  m->adjustSize();
  auto items = m->actions();
  m->setActiveAction(hot >= 0 && hot < items.size() ? items[hot] : nullptr);
  QImage img(m->size(), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  m->render(&img);
  m->setActiveAction(nullptr);
  out.Create(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) out.SetPixel(x, y, img.pixel(x, y));
  return out;
}

bool ClickLink(HtmlView& view, const std::string& href) {
  auto* b = qobject_cast<QTextBrowser*>(static_cast<QWidget*>(view.GetHandle()));
  if (!b) return false;
  QTextDocument* doc = b->document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment f = it.fragment();
      if (!f.isValid() || f.charFormat().anchorHref() != QString::fromStdString(href)) continue;
      QTextCursor c(doc);
      c.setPosition(f.position() + f.length() / 2);
      QRect r = b->cursorRect(c);
      QPoint p = r.center();
      QTest::mouseMove(b->viewport(), p);
      QTest::mouseClick(b->viewport(), Qt::LeftButton, Qt::NoModifier, p);
      Settle();
      return true;
    }
  }
  return false;
}

namespace {
std::vector<std::string>& CollectedWarnings() {
  static std::vector<std::string> messages;
  return messages;
}
QtMessageHandler g_previousHandler = nullptr;
}  // namespace

ToolkitWarnings::ToolkitWarnings() {
  CollectedWarnings().clear();
  g_previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) CollectedWarnings().push_back(text.toStdString());
  });
}

ToolkitWarnings::~ToolkitWarnings() { qInstallMessageHandler(g_previousHandler); }

const std::vector<std::string>& ToolkitWarnings::Messages() const { return CollectedWarnings(); }

}  // namespace wyl::guitest

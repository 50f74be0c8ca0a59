// Window: creation, state, geometry, timers, messages, and the event
// forwarding from the backing widget to the virtual handlers.
#include "platform/gui/window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QToolTip>
#include <QHelpEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <unordered_map>

#include "platform/core/safe_assert.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

int g_dispatch_depth = 0;
int g_modal_level = 0;

// Windows are touched on the UI thread only; debug builds say so when not.
#ifndef NDEBUG
#define WYL_UI_THREAD_ONLY() WYL_SAFE_ASSERT(Application::IsUiThread())
#else
#define WYL_UI_THREAD_ONLY() ((void)0)
#endif

namespace {

std::unordered_map<QWidget*, Window*>& Registry() {
  static std::unordered_map<QWidget*, Window*> map;
  return map;
}

Window* g_capture = nullptr;

unsigned KeysFrom(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  unsigned k = 0;
  if (b & Qt::LeftButton) k |= MK_LBUTTON;
  if (b & Qt::RightButton) k |= MK_RBUTTON;
  if (b & Qt::MiddleButton) k |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) k |= MK_SHIFT;
  if (m & Qt::ControlModifier) k |= MK_CONTROL;
  if (m & Qt::AltModifier) k |= MK_ALT;
  return k;
}

int VkFromQt(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vk::kF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return vk::kBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vk::kTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vk::kReturn;
    case Qt::Key_Shift: return vk::kShift;
    case Qt::Key_Control: return vk::kControl;
    case Qt::Key_Alt: return vk::kMenu;
    case Qt::Key_Pause: return vk::kPause;
    case Qt::Key_Escape: return vk::kEscape;
    case Qt::Key_Space: return vk::kSpace;
    case Qt::Key_PageUp: return vk::kPrior;
    case Qt::Key_PageDown: return vk::kNext;
    case Qt::Key_End: return vk::kEnd;
    case Qt::Key_Home: return vk::kHome;
    case Qt::Key_Left: return vk::kLeft;
    case Qt::Key_Up: return vk::kUp;
    case Qt::Key_Right: return vk::kRight;
    case Qt::Key_Down: return vk::kDown;
    case Qt::Key_Insert: return vk::kInsert;
    case Qt::Key_Delete: return vk::kDelete;
    case Qt::Key_Plus: return vk::kOemPlus;
    case Qt::Key_Minus: return vk::kOemMinus;
    default: return 0;
  }
}

void RepostDeferred(WindowImpl* im) {
  if (im->deferred.empty()) return;
  auto list = std::move(im->deferred);
  im->deferred.clear();
  std::lock_guard<std::mutex> lock(im->mailbox->m);
  if (!im->mailbox->target) return;
  for (auto& d : list)
    QCoreApplication::postEvent(im->mailbox->target, new MessageEvent(d.message, d.w, d.l, nullptr));
}

bool IsPlainKind(NativeKind k) { return k == NativeKind::Plain || k == NativeKind::Dialog; }

}  // namespace

// ---- Event forwarding ----------------------------------------------------------

Window* WindowBridge::Lookup(QWidget* w) {
  auto it = Registry().find(w);
  return it == Registry().end() ? nullptr : it->second;
}

void WindowBridge::WidgetDestroyed(Window* win) {
  WindowImpl* im = win->impl();
  QWidget* w = im->widget.data();
  {
    std::lock_guard<std::mutex> lock(im->mailbox->m);
    im->mailbox->target = nullptr;
  }
  if (!im->destroyed_notified) {
    im->destroyed_notified = true;
    win->OnDestroy();
  }
  // The widget's timers die with it; only the maps are left to clear.
  im->qt_timer_by_id.clear();
  im->id_by_qt_timer.clear();
  if (g_capture == win) g_capture = nullptr;
  Registry().erase(w);
  for (auto it = Registry().begin(); it != Registry().end();) {
    if (it->second == win) it = Registry().erase(it);
    else ++it;
  }
  im->link = nullptr;
}

namespace {
// How many windows of this thread are inside their paint handler. A window
// asked to redraw at once from there is only marked for the next paint: Qt
// cannot start a paint while one of the same top-level window runs.
thread_local int t_paintDepth = 0;
}  // namespace

void WindowBridge::CallPaint(Window* win, QPainter& p, const QRect& clip) {
  ++t_paintDepth;
  struct Leave {
    ~Leave() { --t_paintDepth; }
  } leave;
  auto dc = MakeDc(&p, nullptr, clip);
  // Without a background of its own the window shows its parent below, so
  // whether the erase did anything changes nothing here.
  win->OnEraseBackground(*dc);
  win->OnPaint(*dc);
}

void WindowBridge::SetOwnerDrawPaint(Window* w, bool on) { w->impl()->owner_draw = on; }

bool WindowBridge::PreTranslate(QObject* receiver, QEvent* e) {
  if (!receiver->isWidgetType()) return false;
  InputMessage m;
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      m.kind = e->type() == QEvent::KeyPress ? InputMessage::Kind::KeyDown : InputMessage::Kind::KeyUp;
      m.vk = VkFromQt(ke->key());
      m.repeat = ke->isAutoRepeat();
      m.keys = KeysFrom(Qt::NoButton, ke->modifiers()) & (MK_SHIFT | MK_CONTROL | MK_ALT);
      break;
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(e);
      m.kind = InputMessage::Kind::Wheel;
      m.delta = we->angleDelta().y() != 0 ? we->angleDelta().y() : we->angleDelta().x();
      m.keys = KeysFrom(we->buttons(), we->modifiers());
      m.screen_pt = FromQ(we->globalPosition().toPoint());
      break;
    }
    default:
      return false;
  }
  // The target is the window of this layer behind the receiving widget (or
  // the nearest one above a toolkit-internal child, such as a combo's edit).
  Window* target = nullptr;
  for (QWidget* w = static_cast<QWidget*>(receiver); w && !target; w = w->parentWidget()) target = Lookup(w);
  if (!target) return false;
  m.target = target;
  std::shared_ptr<int> target_alive = target->impl()->alive;
  for (Window* p = target; p && *target_alive;) {
    std::shared_ptr<int> alive = p->impl()->alive;
    QWidget* pw = p->impl()->w();
    if (!pw) break;
    const bool top = pw->isWindow();
    Window* parent = p->GetParent();
    if (p->PreTranslateMessage(m)) {
      e->accept();
      return true;
    }
    if (!*alive || top) break;
    p = parent;
  }
  return false;
}

void WindowBridge::IdleUpdateAll() {
  // A handler may create or destroy windows: walk a snapshot and skip those
  // gone meanwhile.
  std::vector<std::pair<Window*, std::shared_ptr<int>>> list;
  list.reserve(Registry().size());
  for (auto& [w, win] : Registry()) {
    if (win->impl()->w() == w && w->isVisible()) list.emplace_back(win, win->impl()->alive);
  }
  for (auto& [win, alive] : list) {
    if (*alive && win->IsCreated()) win->OnIdleUpdate();
  }
}

bool WindowBridge::HandleEvent(Window* win, QWidget* widget, QEvent* e,
                               const std::function<bool()>& base, bool* result) {
  WindowImpl* im = win->impl();
  const NativeKind kind = win->GetNativeKind();
  const bool plain = IsPlainKind(kind);
  bool base_called = false;
  bool base_result = false;
  std::function<void()> def = [&] {
    if (!base_called) {
      base_called = true;
      base_result = base();
    }
  };
  std::shared_ptr<int> alive = im->alive;
  struct Scope {
    WindowImpl* im;
    std::shared_ptr<int> alive;
    std::function<void()>* prev;
    Scope(WindowImpl* i, std::shared_ptr<int> a, std::function<void()>* d)
        : im(i), alive(std::move(a)), prev(i->current_default) {
      im->current_default = d;
      BeginWindowDispatch(im);
      g_dispatch_depth++;
    }
    ~Scope() {
      g_dispatch_depth--;
      if (*alive) {
        im->current_default = prev;
        if (--im->dispatch_depth == 0) RepostDeferred(im);
      }
    }
  };

  if (e->type() == kMessageEventType) {
    auto* me = static_cast<MessageEvent*>(e);
    if (!me->reply && im->dispatch_depth > 0 && g_modal_level <= im->modal_level_at_dispatch) {
      // A post must not run inside a handler of its window (a nested pump):
      // it waits until that handler has returned. Sends are served at once.
      im->deferred.push_back({me->message, me->w, me->l});
      *result = true;
      return true;
    }
    intptr_t r = 0;
    {
      Scope s(im, alive, &def);
      r = win->Dispatch(me->message, me->w, me->l);
    }
    if (me->reply) me->reply->Complete(r);
    *result = true;
    return true;
  }
  switch (e->type()) {
    case QEvent::Paint: {
      if (!plain && !im->owner_draw) return false;
      Scope s(im, alive, &def);
      QPainter p(widget);
      CallPaint(win, p, static_cast<QPaintEvent*>(e)->rect());
      *result = true;
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      unsigned keys = KeysFrom(me->buttons(), me->modifiers());
      Point pt = FromQ(me->position().toPoint());
      e->accept();
      {
        Scope s(im, alive, &def);
        if (plain) base_called = true;  // plain windows keep their clicks
        const auto t = e->type();
        const auto b = me->button();
        if (t == QEvent::MouseMove) {
          win->OnMouseMove(keys, pt);
        } else if (b == Qt::LeftButton) {
          if (t == QEvent::MouseButtonPress) win->OnLButtonDown(keys, pt);
          else if (t == QEvent::MouseButtonRelease) win->OnLButtonUp(keys, pt);
          else win->OnLButtonDblClk(keys, pt);
        } else if (b == Qt::RightButton) {
          if (t == QEvent::MouseButtonPress) win->OnRButtonDown(keys, pt);
          else if (t == QEvent::MouseButtonRelease) win->OnRButtonUp(keys, pt);
          else win->OnRButtonDblClk(keys, pt);
        } else if (b == Qt::MiddleButton) {
          if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
            win->OnMButtonDown(keys, pt);
          else win->OnMButtonUp(keys, pt);
        } else {
          def();
        }
      }
      if (plain) e->accept();
      *result = true;
      return true;
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(e);
      int delta = we->angleDelta().y() != 0 ? we->angleDelta().y() : we->angleDelta().x();
      unsigned keys = KeysFrom(we->buttons(), we->modifiers());
      e->accept();
      bool handled;
      const Point screen = FromQ(we->globalPosition().toPoint());
      {
        Scope s(im, alive, &def);
        handled = win->OnMouseWheel(keys, delta, screen);
      }
      // Unhandled, the turn goes up to the parents, as default processing
      // of the classic wheel message does.
      if (!base_called && !handled && *alive) {
        for (Window* p = win->GetParent(); p && !handled; p = p->GetParent()) {
          if (!p->IsCreated()) break;
          handled = p->OnMouseWheel(keys, delta, screen);
        }
      }
      if (!base_called && !handled) e->ignore();
      *result = true;
      return true;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      unsigned keys = KeysFrom(Qt::NoButton, ke->modifiers()) & (MK_SHIFT | MK_CONTROL | MK_ALT);
      int vkey = VkFromQt(ke->key());
      e->accept();
      {
        Scope s(im, alive, &def);
        if (vkey != 0) win->OnKeyDown(vkey, ke->isAutoRepeat(), keys);
        QString t = ke->text();
        if (*alive && !t.isEmpty() && t.at(0).isPrint()) win->OnChar(FromQ(t));
        if (*alive && vkey == 0 && (t.isEmpty() || !t.at(0).isPrint())) def();
      }
      *result = true;
      return true;
    }
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      unsigned keys = KeysFrom(Qt::NoButton, ke->modifiers()) & (MK_SHIFT | MK_CONTROL | MK_ALT);
      int vkey = VkFromQt(ke->key());
      e->accept();
      Scope s(im, alive, &def);
      if (vkey != 0) win->OnKeyUp(vkey, keys);
      else def();
      *result = true;
      return true;
    }
    case QEvent::Timer: {
      auto* te = static_cast<QTimerEvent*>(e);
      auto it = im->id_by_qt_timer.find(te->timerId());
      if (it == im->id_by_qt_timer.end()) return false;
      int id = it->second;
      Scope s(im, alive, &def);
      base_called = true;
      win->OnTimer(id);
      *result = true;
      return true;
    }
    case QEvent::ContextMenu: {
      auto* ce = static_cast<QContextMenuEvent*>(e);
      e->accept();
      Scope s(im, alive, &def);
      win->OnContextMenu(win, FromQ(ce->globalPos()));
      *result = true;
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      if (!im->accept_files) return false;
      auto* de = static_cast<QDropEvent*>(e);
      if (de->mimeData() && de->mimeData()->hasUrls()) de->acceptProposedAction();
      else de->ignore();
      *result = true;
      return true;
    }
    case QEvent::Drop: {
      if (!im->accept_files) return false;
      auto* de = static_cast<QDropEvent*>(e);
      std::vector<std::filesystem::path> files;
      if (de->mimeData()) {
        for (const QUrl& u : de->mimeData()->urls())
          if (u.isLocalFile()) files.emplace_back(u.toLocalFile().toStdString());
      }
      de->acceptProposedAction();
      if (!files.empty()) {
        Scope s(im, alive, &def);
        base_called = true;
        win->OnDropFiles(files, FromQ(de->position().toPoint()));
      }
      *result = true;
      return true;
    }
    case QEvent::ToolTip: {
      if (im->tools.empty()) return false;
      auto* he = static_cast<QHelpEvent*>(e);
      std::string text, title;
      const Point pt = FromQ(he->pos());
      if (!win->GetToolTipAt(pt, &text, &title)) {
        // Outside every tool: the whole window's tip, if it has one.
        if (!widget->toolTip().isEmpty()) return false;
        QToolTip::hideText();
        e->ignore();
        *result = true;
        return true;
      }
      Rect area;
      for (const auto& t : im->tools)
        if (t.rect.PtInRect(pt)) {
          area = t.rect;
          break;
        }
      QString shown = ToQ(text).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
      if (!title.empty()) shown = QStringLiteral("<b>%1</b><br>%2").arg(ToQ(title).toHtmlEscaped(), shown);
      QToolTip::showText(he->globalPos(), shown, widget, ToQ(area));
      *result = true;
      return true;
    }
    case QEvent::Close: {
      e->ignore();
      Scope s(im, alive, &def);
      win->OnClose();
      *result = true;
      return true;
    }
    default:
      break;
  }

  // Notifications: the toolkit processes them first, then the handler runs.
  switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::Enter:
    case QEvent::Leave: {
      bool r = base();
      base_called = true;
      Scope s(im, alive, &def);
      switch (e->type()) {
        case QEvent::Resize: {
          auto* re = static_cast<QResizeEvent*>(e);
          win->OnSize(re->size().width(), re->size().height());
          break;
        }
        case QEvent::Move: win->OnMove(FromQ(widget->pos())); break;
        case QEvent::Show: win->OnShowWindow(true); break;
        case QEvent::Hide: win->OnShowWindow(false); break;
        case QEvent::FocusIn: win->OnSetFocus(); break;
        case QEvent::FocusOut: win->OnKillFocus(); break;
        case QEvent::EnabledChange: win->OnEnable(widget->isEnabled()); break;
        case QEvent::Enter: win->OnMouseEnter(); break;
        case QEvent::Leave: win->OnMouseLeave(); break;
        default: break;
      }
      *result = r;
      return true;
    }
    default:
      return false;
  }
}

// ---- Window --------------------------------------------------------------------------

Window::Window() : impl_(std::make_unique<WindowImpl>()) { impl_->self = this; }

Window::~Window() {
  *impl_->alive = 0;
  QWidget* w = impl_->widget.data();
  if (impl_->link) impl_->link->window_ = nullptr;
  {
    std::lock_guard<std::mutex> lock(impl_->mailbox->m);
    impl_->mailbox->target = nullptr;
  }
  if (g_capture == this) {
    g_capture = nullptr;
    if (w) w->releaseMouse();
  }
  if (w) {
    Registry().erase(w);
    for (const auto& timer : impl_->qt_timer_by_id) w->killTimer(timer.second);
    // Children of this layer lose their link through their own destructor
    // or WidgetDestroyed when the widget tree goes.
    if (g_dispatch_depth > 0) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    } else {
      delete w;
    }
  }
}

bool Window::Create(Window* parent, const Rect& rect, int id, std::string_view text,
                    uint32_t style) {
  return CreateWith(parent, parent ? parent->impl()->w() : nullptr, rect, id, text, style);
}

bool Window::CreateInHandle(NativeHandle parent, const Rect& rect, int id, std::string_view text,
                            uint32_t style) {
  if (!parent) return false;
  return CreateWith(FromHandle(parent), parent, rect, id, text, style & ~(ws::kPopup | ws::kOverlapped));
}

bool Window::CreateWith(Window* parent, void* parent_widget, const Rect& rect, int id,
                        std::string_view text, uint32_t style) {
  if (impl_->widget) return false;
  WYL_SAFE_ASSERT_RECOVER(Application::IsUiThread()) { return false; }
  QWidget* pw = static_cast<QWidget*>(parent_widget);
  const bool top = (style & (ws::kPopup | ws::kOverlapped)) != 0 || pw == nullptr;
  if (!top) style |= ws::kChild;
  impl_->style = style;
  ForwarderLink* link = nullptr;
  QWidget* w = CreateNativeWidget(GetNativeKind(), this, pw, style, &link);
  if (!w) return false;
  impl_->widget = w;
  impl_->link = link;
  impl_->id = id;
  impl_->style = style;
  impl_->parent = parent;
  impl_->destroyed_notified = false;
  Registry()[w] = this;
  {
    std::lock_guard<std::mutex> lock(impl_->mailbox->m);
    impl_->mailbox->target = w;
  }
  if (top) {
    Qt::WindowFlags f = Qt::Window;
    if (GetNativeKind() == NativeKind::Dialog) f = Qt::Dialog;
    if (style & ws::kPopup) f |= Qt::FramelessWindowHint;
    if (style & ws::kToolWindow) f = (f & ~Qt::WindowType_Mask) | Qt::Tool;
    if (style & ws::kStayOnTop) f |= Qt::WindowStaysOnTopHint;
    w->setWindowFlags(f);
  } else if (w->isWindow()) {
    w->setWindowFlags(Qt::Widget);  // a dialog kind used as a child pane
  }
  w->setMouseTracking(true);
  if (style & ws::kTransparentToMouse) w->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (impl_->has_font) w->setFont(ToQFont(impl_->font));
  else if (parent && parent->impl_->has_font && !top) w->setFont(ToQFont(parent->impl_->font));
  w->setGeometry(ToQ(rect));
  impl_->text = std::string(text);
  if (!text.empty()) {
    SetNativeText(GetNativeKind(), w, ToQ(text));
    if (top) w->setWindowTitle(ToQ(text));
  }
  if (style & ws::kDisabled) w->setEnabled(false);
  if (!top) ThemeNewWidget(w);
  if (impl_->owner_draw) SetOwnerDraw(true);
  OnNativeCreated();
  if (!OnCreate()) {
    DestroyWindow();
    return false;
  }
  if (impl_->widget && (style & ws::kVisible)) w->show();
  return impl_->widget != nullptr;
}

void Window::DestroyWindow() {
  WYL_UI_THREAD_ONLY();
  QWidget* w = impl_->widget.data();
  if (!w) return;
  if (!impl_->destroyed_notified) {
    impl_->destroyed_notified = true;
    OnDestroy();
  }
  w = impl_->widget.data();
  if (!w) return;
  if (impl_->link) impl_->link->window_ = nullptr;
  impl_->link = nullptr;
  {
    std::lock_guard<std::mutex> lock(impl_->mailbox->m);
    impl_->mailbox->target = nullptr;
  }
  if (g_capture == this) {
    g_capture = nullptr;
    w->releaseMouse();
  }
  Registry().erase(w);
  for (auto& [id, qt] : impl_->qt_timer_by_id) w->killTimer(qt);
  impl_->qt_timer_by_id.clear();
  impl_->id_by_qt_timer.clear();
  impl_->widget = nullptr;
  if (g_dispatch_depth > 0) {
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
  } else {
    delete w;
  }
}

bool Window::IsCreated() const { return impl_->widget != nullptr; }
NativeHandle Window::GetHandle() const { return impl_->w(); }
Window* Window::FromHandle(NativeHandle h) {
  return h ? WindowBridge::Lookup(static_cast<QWidget*>(h)) : nullptr;
}
uint32_t Window::GetStyle() const { return impl_->style; }

int Window::GetDlgCtrlID() const { return impl_->id; }
void Window::SetDlgCtrlID(int id) { impl_->id = id; }
Window* Window::GetParent() const { return impl_->parent; }
Window* Window::GetTopLevel() const {
  QWidget* w = impl_->w();
  if (!w) return nullptr;
  return WindowBridge::Lookup(w->window());
}

std::vector<Window*> Window::GetChildren() const {
  std::vector<Window*> out;
  QWidget* w = impl_->w();
  if (!w) return out;
  std::function<void(QObject*)> walk = [&](QObject* o) {
    for (QObject* c : o->children()) {
      auto* cw = qobject_cast<QWidget*>(c);
      if (!cw || cw->isWindow()) continue;
      if (Window* win = WindowBridge::Lookup(cw)) {
        if (win->impl_->parent == this) out.push_back(win);
        continue;
      }
      walk(cw);  // toolkit-internal containers (scroll areas, dock hosts)
    }
  };
  walk(w);
  return out;
}

Window* Window::GetDlgItem(int id) const {
  for (Window* c : GetChildren())
    if (c->GetDlgCtrlID() == id) return c;
  return nullptr;
}

bool Window::IsChild(const Window* other) const {
  if (!other || !other->impl_->w() || !impl_->w()) return false;
  return other != this && impl_->w()->isAncestorOf(other->impl_->w());
}

void Window::SetWindowText(std::string_view text) {
  WYL_UI_THREAD_ONLY();
  impl_->text = std::string(text);
  QWidget* w = impl_->w();
  if (!w) return;
  SetNativeText(GetNativeKind(), w, ToQ(text));
  if (w->isWindow()) w->setWindowTitle(ToQ(text));
  if (IsPlainKind(GetNativeKind()) || impl_->owner_draw) w->update();
}

std::string Window::GetWindowText() const {
  QWidget* w = impl_->w();
  QString t;
  if (w && GetNativeText(GetNativeKind(), w, &t)) return FromQ(t);
  return impl_->text;
}

void Window::SetFont(const Font& f) {
  impl_->font = f;
  impl_->has_font = true;
  if (QWidget* w = impl_->w()) {
    w->setFont(ToQFont(f));
    w->update();
  }
}

Font Window::GetFont() const {
  if (impl_->has_font) return impl_->font;
  if (impl_->parent) return impl_->parent->GetFont();
  return Font{};
}

void Window::SetBackgroundColor(Colorref c) {
  impl_->background = c;
  if (QWidget* w = impl_->w()) w->update();
}
void Window::ClearBackgroundColor() { impl_->background.reset(); }
void Window::SetControlColors(Colorref text, Colorref background) {
  QWidget* w = impl_->w();
  if (!w) return;
  QPalette pal = w->palette();
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(role, ToQColor(text));
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
    pal.setColor(role, ToQColor(background));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
  w->setProperty(kOwnColorsProperty, true);  // a control theme leaves it alone
}
void Window::SetToolTip(std::string_view text) {
  if (QWidget* w = impl_->w()) w->setToolTip(ToQ(text));
}

int Window::AddToolTip(const Rect& rect, std::function<std::string()> text, std::string_view title) {
  const int id = impl_->next_tool++;
  impl_->tools.push_back({id, rect, std::move(text), std::string(title)});
  if (QWidget* w = impl_->w()) w->setAttribute(Qt::WA_AlwaysShowToolTips);
  return id;
}
int Window::AddToolTip(const Rect& rect, std::string_view text, std::string_view title) {
  return AddToolTip(rect, [t = std::string(text)] { return t; }, title);
}
bool Window::SetToolTipRect(int tool, const Rect& rect) {
  for (auto& t : impl_->tools)
    if (t.id == tool) {
      t.rect = rect;
      return true;
    }
  return false;
}
bool Window::RemoveToolTip(int tool) {
  auto& tools = impl_->tools;
  const auto before = tools.size();
  tools.erase(std::remove_if(tools.begin(), tools.end(), [&](const auto& t) { return t.id == tool; }), tools.end());
  return tools.size() != before;
}
void Window::ClearToolTips() { impl_->tools.clear(); }
bool Window::GetToolTipAt(Point client, std::string* text, std::string* title) const {
  for (const auto& t : impl_->tools) {
    if (!t.rect.PtInRect(client)) continue;
    std::string s = t.text ? t.text() : std::string();
    if (s.empty()) return false;
    if (text) *text = std::move(s);
    if (title) *title = t.title;
    return true;
  }
  return false;
}

void Window::ShowWindow(bool show) {
  WYL_UI_THREAD_ONLY();
  if (QWidget* w = impl_->w()) w->setVisible(show);
  if (show) impl_->style |= ws::kVisible;
  else impl_->style &= ~ws::kVisible;
}
bool Window::IsWindowVisible() const {
  QWidget* w = impl_->w();
  if (!w) return false;
  // Offscreen, a top-level that was shown counts as visible as on screen.
  return w->isVisible();
}
void Window::EnableWindow(bool enable) {
  WYL_UI_THREAD_ONLY();
  if (QWidget* w = impl_->w()) w->setEnabled(enable);
}
bool Window::IsWindowEnabled() const {
  QWidget* w = impl_->w();
  return w && w->isEnabled();
}
void Window::BringToTop() {
  if (QWidget* w = impl_->w()) w->raise();
}
void Window::SendToBottom() {
  if (QWidget* w = impl_->w()) w->lower();
}
void Window::SetOpacity(double opacity) {
  if (QWidget* w = impl_->w()) w->setWindowOpacity(opacity);
}

void Window::ShowMaximized() {
  if (QWidget* w = impl_->w()) w->showMaximized();
}
void Window::ShowMinimized() {
  if (QWidget* w = impl_->w()) w->showMinimized();
}
void Window::ShowNormal() {
  if (QWidget* w = impl_->w()) w->showNormal();
}
bool Window::IsMaximized() const {
  QWidget* w = impl_->w();
  return w && w->isMaximized();
}
bool Window::IsMinimized() const {
  QWidget* w = impl_->w();
  return w && w->isMinimized();
}
void Window::SetForeground() {
  if (QWidget* w = impl_->w()) {
    w->window()->raise();
    w->window()->activateWindow();
  }
}

Rect Window::GetClientRect() const {
  QWidget* w = impl_->w();
  return w ? Rect(0, 0, w->width(), w->height()) : Rect();
}
Rect Window::GetWindowRect() const {
  QWidget* w = impl_->w();
  if (!w) return Rect();
  QPoint tl = w->mapToGlobal(QPoint(0, 0));
  return Rect(tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height());
}
Rect Window::GetRectInParent() const {
  QWidget* w = impl_->w();
  if (!w) return Rect();
  if (w->isWindow()) return GetWindowRect();
  QWidget* pw = impl_->parent ? impl_->parent->impl_->w() : w->parentWidget();
  QPoint tl = pw ? w->mapTo(pw, QPoint(0, 0)) : w->pos();
  return Rect(tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height());
}
void Window::MoveWindow(const Rect& r, bool repaint) {
  WYL_UI_THREAD_ONLY();
  QWidget* w = impl_->w();
  if (!w) return;
  QWidget* pw = impl_->parent ? impl_->parent->impl_->w() : nullptr;
  QRect target = ToQ(r);
  if (!w->isWindow() && pw && w->parentWidget() && w->parentWidget() != pw) {
    QPoint tl = w->parentWidget()->mapFrom(pw, target.topLeft());
    target.moveTopLeft(tl);
  }
  w->setGeometry(target);
  if (repaint) w->update();
}
void Window::SetSize(int cx, int cy) {
  if (QWidget* w = impl_->w()) w->resize(cx, cy);
}
Point Window::ClientToScreen(Point p) const {
  QWidget* w = impl_->w();
  return w ? FromQ(w->mapToGlobal(ToQ(p))) : p;
}
Point Window::ScreenToClient(Point p) const {
  QWidget* w = impl_->w();
  return w ? FromQ(w->mapFromGlobal(ToQ(p))) : p;
}
Rect Window::ClientToScreen(const Rect& r) const {
  Point a = ClientToScreen(r.TopLeft());
  return Rect(a, r.GetSize());
}
Rect Window::ScreenToClient(const Rect& r) const {
  Point a = ScreenToClient(r.TopLeft());
  return Rect(a, r.GetSize());
}
Window* Window::WindowFromPoint(Point screen) {
  QWidget* w = QApplication::widgetAt(ToQ(screen));
  while (w) {
    if (Window* win = WindowBridge::Lookup(w)) return win;
    w = w->parentWidget();
  }
  return nullptr;
}
Point Window::GetCursorPos() { return FromQ(QCursor::pos()); }
double Window::DevicePixelRatio() const {
  QWidget* w = impl_->w();
  return w ? w->devicePixelRatioF() : 1.0;
}

void Window::Invalidate(bool) {
  WYL_UI_THREAD_ONLY();
  if (QWidget* w = impl_->w()) w->update();
}
void Window::InvalidateRect(const Rect& r, bool) {
  WYL_UI_THREAD_ONLY();
  if (QWidget* w = impl_->w()) w->update(ToQ(r));
}
void Window::UpdateWindow() {
  if (QWidget* w = impl_->w()) t_paintDepth > 0 ? w->update() : w->repaint();
}
void Window::RedrawWindow() {
  if (QWidget* w = impl_->w()) t_paintDepth > 0 ? w->update() : w->repaint();
}

Bitmap Window::Render() const {
  QWidget* w = impl_->w();
  Bitmap out;
  if (!w || w->width() <= 0 || w->height() <= 0) return out;
  QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  w->ensurePolished();
  w->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  out.Create(w->width(), w->height());
  LayerAccess::Of(out)->image = img.convertToFormat(QImage::Format_ARGB32);
  return out;
}

void Window::SetCapture() {
  QWidget* w = impl_->w();
  if (!w) return;
  if (g_capture && g_capture != this) ReleaseCapture();
  g_capture = this;
  w->grabMouse();
}
void Window::ReleaseCapture() {
  if (!g_capture) return;
  if (QWidget* w = g_capture->impl_->w()) w->releaseMouse();
  g_capture = nullptr;
}
Window* Window::GetCapture() { return g_capture; }
void Window::SetFocus() {
  if (QWidget* w = impl_->w()) {
    if (w->focusPolicy() == Qt::NoFocus) w->setFocusPolicy(Qt::ClickFocus);
    w->setFocus(Qt::OtherFocusReason);
  }
}
Window* Window::GetActiveWindow() {
  for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
    if (Window* win = WindowBridge::Lookup(w)) return win;
  return nullptr;
}

Window* Window::GetFocus() {
  QWidget* w = QApplication::focusWidget();
  if (!w && QApplication::activeWindow()) w = QApplication::activeWindow()->focusWidget();
  while (w) {
    if (Window* win = WindowBridge::Lookup(w)) return win;
    w = w->parentWidget();
  }
  return nullptr;
}
bool Window::HasFocus() const {
  QWidget* w = impl_->w();
  return w && w->hasFocus();
}
void Window::SetCursor(const Cursor& c) {
  if (QWidget* w = impl_->w()) w->setCursor(LayerAccess::Of(c)->cursor);
}
void Window::DragAcceptFiles(bool accept) {
  impl_->accept_files = accept;
  if (QWidget* w = impl_->w()) w->setAcceptDrops(accept);
}
void Window::StartSystemMove() {
  QWidget* w = impl_->w();
  if (w && w->window()->windowHandle()) w->window()->windowHandle()->startSystemMove();
}

void Window::SetTimer(int id, int ms) {
  WYL_UI_THREAD_ONLY();
  QWidget* w = impl_->w();
  if (!w) return;
  KillTimer(id);
  int qt = w->startTimer(std::max(ms, 0), Qt::PreciseTimer);
  if (qt == 0) return;
  impl_->qt_timer_by_id[id] = qt;
  impl_->id_by_qt_timer[qt] = id;
}
bool Window::KillTimer(int id) {
  WYL_UI_THREAD_ONLY();
  auto it = impl_->qt_timer_by_id.find(id);
  if (it == impl_->qt_timer_by_id.end()) return false;
  if (QWidget* w = impl_->w()) w->killTimer(it->second);
  impl_->id_by_qt_timer.erase(it->second);
  impl_->qt_timer_by_id.erase(it);
  return true;
}
bool Window::HasTimer(int id) const { return impl_->qt_timer_by_id.count(id) != 0; }

// ---- Messages --------------------------------------------------------------------------------

namespace {

intptr_t SendTo(const std::shared_ptr<Mailbox>& mb, int message, intptr_t w, intptr_t l) {
  auto reply = std::make_shared<SendReply>();
  {
    std::lock_guard<std::mutex> lock(mb->m);
    if (!mb->target) return 0;
    QCoreApplication::postEvent(mb->target, new MessageEvent(message, w, l, reply));
  }
  std::unique_lock<std::mutex> lock(reply->m);
  reply->cv.wait(lock, [&] { return reply->done; });
  return reply->result;
}

}  // namespace

intptr_t Window::Dispatch(int message, intptr_t w, intptr_t l) {
  std::shared_ptr<int> alive = impl_->alive;
  g_dispatch_depth++;
  BeginWindowDispatch(impl_.get());
  intptr_t r = 0;
  const NativeHandle outer_sender = impl_->message_sender;
  switch (message) {
    case msg::kCommand:
      impl_->message_sender = reinterpret_cast<NativeHandle>(l);
      r = OnCommand(msg::LowPart(w), msg::HighPart(w), FromHandle(reinterpret_cast<NativeHandle>(l))) ? 1 : 0;
      break;
    case msg::kHScroll:
    case msg::kVScroll:
      impl_->message_sender = reinterpret_cast<NativeHandle>(l);
      OnScroll(message == msg::kHScroll ? Orientation::Horizontal : Orientation::Vertical,
               msg::LowPart(w), msg::HighPart(w), FromHandle(reinterpret_cast<NativeHandle>(l)));
      break;
    case msg::kTimer: OnTimer(int(w)); break;
    case msg::kClose: OnClose(); break;
    case msg::kNotify: r = OnNotify(int(w), int(l), GetDlgItem(int(w))) ? 1 : 0; break;
    default: r = OnMessage(message, w, l); break;
  }
  g_dispatch_depth--;
  if (*alive) impl_->message_sender = outer_sender;
  if (*alive && --impl_->dispatch_depth == 0) RepostDeferred(impl_.get());
  return r;
}

NativeHandle Window::GetMessageSender() const { return impl_->message_sender; }

intptr_t Window::Send(int message, intptr_t w, intptr_t l) {
  if (Application::IsUiThread()) return Dispatch(message, w, l);
  return SendTo(impl_->mailbox, message, w, l);
}

bool Window::Post(int message, intptr_t w, intptr_t l) {
  std::lock_guard<std::mutex> lock(impl_->mailbox->m);
  if (!impl_->mailbox->target) return false;
  QCoreApplication::postEvent(impl_->mailbox->target, new MessageEvent(message, w, l, nullptr));
  return true;
}

namespace {
// The sender travels as its handle (see msg::kCommand).
intptr_t SenderArg(const Window* sender) {
  return reinterpret_cast<intptr_t>(sender ? sender->GetHandle() : nullptr);
}
}  // namespace

bool Window::SendCommand(int id, int code, Window* sender) {
  return Send(msg::kCommand, msg::PackWParam(id, code), SenderArg(sender)) != 0;
}
bool Window::PostCommand(int id, int code, Window* sender) {
  return Post(msg::kCommand, msg::PackWParam(id, code), SenderArg(sender));
}
void Window::SendScroll(Orientation o, int code, int pos, Window* sender) {
  Send(o == Orientation::Horizontal ? msg::kHScroll : msg::kVScroll, msg::PackWParam(code, pos),
       SenderArg(sender));
}
bool Window::PostScroll(Orientation o, int code, int pos, Window* sender) {
  return Post(o == Orientation::Horizontal ? msg::kHScroll : msg::kVScroll,
              msg::PackWParam(code, pos), SenderArg(sender));
}

intptr_t SendMessageTo(NativeHandle h, int message, intptr_t w, intptr_t l) {
  if (!h) return 0;
  auto* obj = static_cast<QWidget*>(h);
  auto reply = std::make_shared<SendReply>();
  if (Application::IsUiThread()) {
    MessageEvent ev(message, w, l, reply);
    QCoreApplication::sendEvent(obj, &ev);
    return reply->done ? reply->result : 0;
  }
  QCoreApplication::postEvent(obj, new MessageEvent(message, w, l, reply));
  std::unique_lock<std::mutex> lock(reply->m);
  reply->cv.wait(lock, [&] { return reply->done; });
  return reply->result;
}

bool PostMessageTo(NativeHandle h, int message, intptr_t w, intptr_t l) {
  if (!h) return false;
  QCoreApplication::postEvent(static_cast<QWidget*>(h), new MessageEvent(message, w, l, nullptr));
  return true;
}

// ---- Default handlers -------------------------------------------------------------------------

void Window::Default() {
  if (impl_->current_default && *impl_->current_default) (*impl_->current_default)();
}

void Window::OnPaint(Dc&) {}
bool Window::OnEraseBackground(Dc& dc) {
  if (!impl_->background) return false;
  dc.FillSolidRect(GetClientRect(), *impl_->background);
  return true;
}
void Window::OnLButtonDown(unsigned, Point) { Default(); }
void Window::OnLButtonUp(unsigned, Point) { Default(); }
void Window::OnLButtonDblClk(unsigned, Point) { Default(); }
void Window::OnRButtonDown(unsigned, Point) { Default(); }
void Window::OnRButtonUp(unsigned, Point) { Default(); }
void Window::OnRButtonDblClk(unsigned, Point) { Default(); }
void Window::OnMButtonDown(unsigned, Point) { Default(); }
void Window::OnMButtonUp(unsigned, Point) { Default(); }
void Window::OnMouseMove(unsigned, Point) { Default(); }
bool Window::OnMouseWheel(unsigned, int, Point) {
  if (IsPlainKind(GetNativeKind())) return false;
  Default();
  return true;
}
void Window::OnMouseEnter() {}
void Window::OnMouseLeave() {}
void Window::OnKeyDown(int, bool, unsigned) { Default(); }
void Window::OnKeyUp(int, unsigned) { Default(); }
void Window::OnChar(const std::string&) { Default(); }
void Window::OnSize(int, int) {}
void Window::OnMove(Point) {}
void Window::OnTimer(int) {}
bool Window::OnCommand(int, int, Window*) { return false; }
void Window::OnScroll(Orientation, int, int, Window*) {}
bool Window::OnUpdateCommand(CommandUi&) { return false; }
bool Window::RouteCommandUpdate(CommandUi& ui) {
  for (Window* w = this; w; w = w->GetParent()) {
    if (w->OnUpdateCommand(ui) || ui.handled()) return true;
  }
  return false;
}
bool Window::OnNotify(int, int, Window*) { return false; }
intptr_t Window::OnMessage(int, intptr_t, intptr_t) { return 0; }
void Window::OnDropFiles(const std::vector<std::filesystem::path>&, Point) {}
void Window::OnContextMenu(Window*, Point) { Default(); }
void Window::OnEnable(bool) {}
void Window::OnIdleUpdate() {}
bool Window::PreTranslateMessage(const InputMessage&) { return false; }
void Window::OnShowWindow(bool) {}
void Window::OnSetFocus() {}
void Window::OnKillFocus() {}
void Window::OnClose() { Default(); }
bool Window::OnCreate() { return true; }
void Window::OnDestroy() {}

void Window::SetOwnerDraw(bool on) {
  impl_->owner_draw = on;
  if (QWidget* w = impl_->w()) w->update();
}
bool Window::IsOwnerDraw() const { return impl_->owner_draw; }

}  // namespace wyl

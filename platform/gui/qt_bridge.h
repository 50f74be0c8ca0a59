// Private to the window layer: the toolkit types behind the public classes.
// Only the layer's .cpp files include this header.
#pragma once

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/window.h"

namespace wyl {

inline QString ToQ(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string FromQ(const QString& s) { return s.toStdString(); }
inline QRect ToQ(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQ(const QRect& r) { return Rect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }
inline QPoint ToQ(Point p) { return QPoint(p.x, p.y); }
inline Point FromQ(QPoint p) { return Point(p.x(), p.y()); }
inline QColor ToQColor(Colorref c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline Colorref FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The toolkit font for a layer font (face mapped, pixel size from the height).
QFont ToQFont(const Font& f);

// ---- Messages across threads and across the two copies of the layer ----------
// Both copies use this fixed event type and this exact layout.
constexpr QEvent::Type kMessageEventType = QEvent::Type(QEvent::User + 0x2A57);

struct SendReply {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  intptr_t result = 0;
  void Complete(intptr_t r) {
    {
      std::lock_guard<std::mutex> lock(m);
      if (done) return;
      done = true;
      result = r;
    }
    cv.notify_all();
  }
};

class MessageEvent : public QEvent {
 public:
  MessageEvent(int m, intptr_t w_, intptr_t l_, std::shared_ptr<SendReply> r)
      : QEvent(kMessageEventType), message(m), w(w_), l(l_), reply(std::move(r)) {}
  // A message dropped unserved (its window went away) answers 0.
  ~MessageEvent() override {
    if (reply) reply->Complete(0);
  }
  int message;
  intptr_t w;
  intptr_t l;
  std::shared_ptr<SendReply> reply;
};

// Where other threads post a window's messages; cleared under the lock before
// the widget goes away.
struct Mailbox {
  std::mutex m;
  QObject* target = nullptr;
};

// The link from a widget back to its Window; cleared when the Window goes first.
struct ForwarderLink {
  Window* window_ = nullptr;
};

struct WindowImpl {
  Window* self = nullptr;
  ForwarderLink* link = nullptr;
  std::shared_ptr<int> alive = std::make_shared<int>(1);
  QPointer<QWidget> widget;
  std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
  int id = 0;
  uint32_t style = 0;
  Window* parent = nullptr;
  std::map<int, int> qt_timer_by_id;
  std::map<int, int> id_by_qt_timer;
  bool owner_draw = false;
  std::optional<Colorref> background;
  std::function<void()>* current_default = nullptr;
  int dispatch_depth = 0;
  int modal_level_at_dispatch = 0;  // g_modal_level when the outermost handler began
  // Posted messages that arrived while a handler of this window ran (in a
  // nested pump); delivered again once it has returned.
  struct Deferred {
    int message;
    intptr_t w, l;
  };
  std::vector<Deferred> deferred;
  bool accept_files = false;
  std::string text;  // text of plain windows
  Font font;
  bool has_font = false;
  bool destroyed_notified = false;
  struct ToolRegion {
    int id;
    Rect rect;
    std::function<std::string()> text;
    std::string title;
  };
  std::vector<ToolRegion> tools;
  NativeHandle message_sender = nullptr;  // of the command or scroll handled now
  int next_tool = 1;

  QWidget* w() const { return widget.data(); }
};

// Forwards a widget's events to its Window. Each widget class of the layer is
// Forwarder<QtClass>; event() is the one entry point.
class WindowBridge {
 public:
  // Returns true when the event was taken over (the widget returns `result`).
  static bool HandleEvent(Window* win, QWidget* widget, QEvent* e,
                          const std::function<bool()>& base, bool* result);
  static void WidgetDestroyed(Window* win);
  static Window* Lookup(QWidget* w);
  static void CallPaint(Window* win, QPainter& p, const QRect& clip);
  static void SetOwnerDrawPaint(Window* w, bool on);
  // The pre-translate walk of a key or wheel event about to reach `receiver`
  // (the application's notify calls it once per event); true when a window
  // took it.
  static bool PreTranslate(QObject* receiver, QEvent* e);
  // OnIdleUpdate of every visible window of this copy of the layer.
  static void IdleUpdateAll();
};

template <class Base>
class Forwarder : public Base, public ForwarderLink {
 public:
  template <class... A>
  explicit Forwarder(Window* win, A&&... a) : Base(std::forward<A>(a)...) { window_ = win; }
  ~Forwarder() override {
    if (window_) WindowBridge::WidgetDestroyed(window_);
  }
  Window* window() const { return window_; }

 protected:
  bool event(QEvent* e) override {
    if (!window_) {
      if (e->type() == kMessageEventType) {
        auto* me = static_cast<MessageEvent*>(e);
        if (me->reply) me->reply->Complete(0);
        return true;
      }
      return Base::event(e);
    }
    bool result = true;
    if (WindowBridge::HandleEvent(window_, this, e, [&] { return Base::event(e); }, &result))
      return result;
    return Base::event(e);
  }
};

// Creates the widget of a kind (used by Window::Create).
// Creates the widget of a kind (used by Window::Create); sets *link.
QWidget* CreateNativeWidget(NativeKind kind, Window* win, QWidget* parent, uint32_t style,
                            ForwarderLink** link);
void SetNativeText(NativeKind kind, QWidget* w, const QString& text);
bool GetNativeText(NativeKind kind, QWidget* w, QString* text);
// Events being handled by the layer right now (UI thread); windows destroyed
// meanwhile delete their widgets later.
extern int g_dispatch_depth;
// Modal loops running now (dialogs, menus, message boxes). Posts reach a
// window whose handler opened a modal loop, as they do on the desktop.
extern int g_modal_level;
struct ModalLoop {
  ModalLoop() { ++g_modal_level; }
  ~ModalLoop() { --g_modal_level; }
};
inline void BeginWindowDispatch(WindowImpl* im) {
  if (im->dispatch_depth++ == 0) im->modal_level_at_dispatch = g_modal_level;
}

// The control theme's frame colours for a widget below a themed root
// (control_theme.cpp); false when no theme applies.
inline constexpr const char* kThemeBorderProperty = "wyl_theme_border";
inline constexpr const char* kThemeFocusProperty = "wyl_theme_focus";
bool ThemedFrameColors(const QWidget* w, QColor* border, QColor* focus);
// A window just created below a themed root takes the theme's palette.
void ThemeNewWidget(QWidget* w);
// Marks a widget whose colours are its own (Window::SetControlColors).
inline constexpr const char* kOwnColorsProperty = "wyl_own_colors";
// The layer's style over the toolkit's (installed by the Application).
void InstallLayerStyle();

class Dialog;
// Test input: runs `driver` inside the next modal dialog's loop, once.
void SetNextModalDriver(std::function<void(Dialog&)> driver);

// The toolkit image behind a Bitmap (Format_ARGB32).
struct Bitmap::Impl {
  QImage image;
};

struct Cursor::Impl {
  QCursor cursor;
  int stock = -1;
};

// The one way from a public class to its toolkit object: the accessors are
// private, so code above the layer cannot reach under it.
struct LayerAccess {
  static WindowImpl* Of(const Window& w) { return w.impl(); }
  static Bitmap::Impl* Of(const Bitmap& b) { return b.impl(); }
  static Cursor::Impl* Of(const Cursor& c) { return c.impl(); }
  static Dc::Impl* Of(const Dc& d) { return d.impl(); }
  static GraphicsPath::Impl* Of(const GraphicsPath& p) { return p.impl(); }
};
// The widget behind a window (null before it is created).
inline QWidget* WidgetOf(const Window& w) { return LayerAccess::Of(w)->w(); }

// A Dc over a painter that it may own.
std::unique_ptr<Dc> MakeDc(QPainter* painter, QImage* image, const QRect& paint_area);
QPainter* DcPainter(const Dc& dc);

}  // namespace wyl

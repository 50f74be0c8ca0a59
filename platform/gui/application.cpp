// Application: the toolkit application, the event loop with idle processing,
// and the pumping wait of the UI thread.
#include "platform/gui/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <map>

#include "platform/core/pumping_wait.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/window.h"

namespace wyl {

void InstallFontSubstitutions();  // font.cpp

namespace {
Application* g_app = nullptr;

// The toolkit application; every event passes notify once, where the layer
// runs the pre-translate walk of keys and wheel turns.
class LayerApplication : public QApplication {
 public:
  LayerApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
        if (WindowBridge::PreTranslate(receiver, e)) return true;
        break;
      default:
        break;
    }
    return QApplication::notify(receiver, e);
  }
};

// Notes that something happened since the last idle pass.
class ActivityFilter : public QObject {
 public:
  explicit ActivityFilter(Application::Impl* impl) : impl_(impl) {}
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  Application::Impl* impl_;
};
}  // namespace

struct Application::Impl {
  int argc_copy = 0;
  std::unique_ptr<QApplication> qapp;
  Window* main_window = nullptr;
  std::map<int, std::function<void()>> idle_handlers;
  int next_idle_key = 1;
  bool dirty = true;
  bool idle_scheduled = false;
  bool in_idle = false;
  bool running = false;  // inside Run()
  QTimer* idle_timer = nullptr;
  std::unique_ptr<ActivityFilter> filter;
};

bool ActivityFilter::eventFilter(QObject* o, QEvent* e) {
  switch (e->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::MetaCall:
      break;
    case QEvent::Timer:
      if (o != impl_->idle_timer) impl_->dirty = true;
      break;
    default:
      impl_->dirty = true;
      break;
  }
  return false;
}

Application::Application(int& argc, char** argv, const std::string& name)
    : impl_(std::make_unique<Impl>()) {
  g_app = this;
  impl_->qapp = std::make_unique<LayerApplication>(argc, argv);
  QCoreApplication::setApplicationName(ToQ(name));
  InstallFontSubstitutions();
  InstallLayerStyle();
  // The dialog font of the system's templates, mapped.
  QApplication::setFont(ToQFont(Font::FromPoints("MS Sans Serif", 8)));
  impl_->idle_timer = new QTimer(impl_->qapp.get());
  impl_->idle_timer->setSingleShot(true);
  impl_->idle_timer->setInterval(0);
  QObject::connect(impl_->idle_timer, &QTimer::timeout, [this] {
    impl_->idle_scheduled = false;
    if (!impl_->dirty) return;
    impl_->dirty = false;
    RunIdleNow();
  });
  InstallPumpingWait();
  impl_->filter = std::make_unique<ActivityFilter>(impl_.get());
  impl_->qapp->installEventFilter(impl_->filter.get());
  if (auto* disp = QAbstractEventDispatcher::instance()) {
    QObject::connect(disp, &QAbstractEventDispatcher::aboutToBlock, [this] {
      if (impl_->dirty && !impl_->idle_scheduled && !impl_->in_idle) {
        impl_->idle_scheduled = true;
        impl_->idle_timer->start();
      }
    });
  }
}

Application::~Application() {
  SetPumpingWaitHooks({});
  if (impl_->qapp) impl_->qapp->removeEventFilter(impl_->filter.get());
  impl_->qapp.reset();
  g_app = nullptr;
}

Application* Application::Instance() { return g_app; }

// The toolkit application's thread. Asked of the toolkit, not of this copy
// of the layer, so that the engine library's copy (which makes no
// Application) agrees with the program's.
bool Application::IsUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

int Application::Run() {
  impl_->running = true;
  const int code = impl_->qapp->exec();
  impl_->running = false;
  return code;
}

// Ends Run(). Outside Run() there is nothing to end: the toolkit would mark
// the thread as quitting, and every modal loop opened afterwards (a message
// box, a dialog) would return at once without showing anything.
void Application::Quit(int code) {
  if (impl_->running) QCoreApplication::exit(code);
}

void Application::ProcessEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Application::PumpingWait(const std::function<bool()>& done, int timeout_ms, PumpMode mode) {
  if (done()) return true;
  QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
  if (mode == PumpMode::ExcludeUserInput) flags |= QEventLoop::ExcludeUserInputEvents;
  QElapsedTimer clock;
  clock.start();
  // A short tick bounds how long a condition set without any event (a worker
  // ending) goes unnoticed.
  QTimer tick;
  tick.setInterval(5);
  tick.start();
  while (!done()) {
    if (timeout_ms >= 0 && clock.elapsed() >= timeout_ms) return done();
    QCoreApplication::processEvents(flags);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void Application::PumpFor(int ms, PumpMode mode) {
  QElapsedTimer clock;
  clock.start();
  PumpingWait([&] { return clock.elapsed() >= ms; }, -1, mode);
}

void Application::Wake() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (auto* disp = QAbstractEventDispatcher::instance(app->thread())) disp->wakeUp();
}

void Application::InstallPumpingWait() {
  PumpingWaitHooks hooks;
  hooks.is_pump_thread = [] { return Application::IsUiThread(); };
  hooks.pump_until = [](const std::function<bool()>& done, int timeout_ms) {
    return Application::PumpingWait(done, timeout_ms, PumpMode::ExcludeUserInput);
  };
  hooks.wake = [] { Application::Wake(); };
  SetPumpingWaitHooks(hooks);
}

void Application::SetMainWindow(Window* w) { impl_->main_window = w; }
Window* Application::GetMainWindow() const { return impl_->main_window; }

bool Application::OnIdle(int count) {
  if (count == 0) WindowBridge::IdleUpdateAll();
  auto handlers = impl_->idle_handlers;  // a handler may remove itself
  for (const auto& entry : handlers) {
    if (entry.second) entry.second();
  }
  return false;
}

int Application::AddIdleHandler(std::function<void()> fn) {
  int key = impl_->next_idle_key++;
  impl_->idle_handlers[key] = std::move(fn);
  return key;
}

void Application::RemoveIdleHandler(int key) { impl_->idle_handlers.erase(key); }

void Application::RunIdleNow() {
  if (impl_->in_idle) return;
  impl_->in_idle = true;
  int count = 0;
  // A handler that asks for more is called again, at most a hundred times.
  bool more = true;
  while (more && count < 100) more = OnIdle(count++);
  impl_->in_idle = false;
}

bool Application::IsKeyDown(int key) {
  Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  switch (key) {
    case vk::kShift: return m & Qt::ShiftModifier;
    case vk::kControl: return m & Qt::ControlModifier;
    case vk::kMenu: return m & Qt::AltModifier;
    default: return false;
  }
}

void Application::Beep() { QApplication::beep(); }

}  // namespace wyl

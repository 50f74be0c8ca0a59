// MainFrame over QMainWindow (menu bar, tool bars, status bar) and the
// docking panes over QDockWidget.
#include "platform/gui/main_frame.h"

#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include <map>

#include "platform/gui/application.h"
#include "platform/gui/bar_style.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/menu_build.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace frame_detail {

// The window a pane's content lives in; keeps the content filling it.
class PaneHost : public Window {
 public:
  Window* content = nullptr;

 protected:
  void OnSize(int cx, int cy) override {
    if (content && content->IsCreated()) content->MoveWindow(Rect(0, 0, cx, cy));
  }
};

// Asks the frame before a pane closes.
class CloseFilter : public QObject {
 public:
  CloseFilter(QObject* parent, std::function<bool()> allow) : QObject(parent), allow_(std::move(allow)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Close && !allow_()) {
      e->ignore();
      return true;
    }
    return false;
  }

 private:
  std::function<bool()> allow_;
};

}  // namespace frame_detail
using frame_detail::CloseFilter;
using frame_detail::PaneHost;

struct Pane {
  QDockWidget* dock = nullptr;
  std::unique_ptr<PaneHost> host;
  std::unique_ptr<Window> content;  // destroyed before the host
  int icon = 0;
  unsigned features = pane::kAllFeatures;
  bool shown = false;  // visible as the toolkit last told
};

namespace {
QDockWidget::DockWidgetFeatures DockFeatures(unsigned f) {
  QDockWidget::DockWidgetFeatures d = QDockWidget::NoDockWidgetFeatures;
  if (f & pane::kClosable) d |= QDockWidget::DockWidgetClosable;
  if (f & pane::kFloatable) d |= QDockWidget::DockWidgetFloatable;
  if (f & pane::kMovable) d |= QDockWidget::DockWidgetMovable;
  return d;
}
}  // namespace

struct DockingPanes::Impl {
  MainFrame& frame;
  std::map<int, Pane> panes;
  explicit Impl(MainFrame& f) : frame(f) {}
  QMainWindow* mw() const { return qobject_cast<QMainWindow*>(static_cast<QWidget*>(frame.GetHandle())); }
  Pane* Find(int id) {
    auto it = panes.find(id);
    return it == panes.end() ? nullptr : &it->second;
  }
  // The toolkit says the pane's visibility changed (a show, a tab switch,
  // a restored layout, a close): the first sight makes the content, and
  // each hidden-to-visible change tells the frame once.
  void VisibilityChanged(int id, bool visible) {
    Pane* p = Find(id);
    if (!p) return;
    if (!visible) {
      p->shown = false;
      return;
    }
    MakeContent(id);
    p = Find(id);
    if (!p || p->shown || p->dock->isHidden()) return;
    p->shown = true;
    frame.OnPaneShown(id);
  }
  void MakeContent(int id) {
    Pane* p = Find(id);
    if (!p || p->content || !p->host) return;
    p->content = frame.OnCreatePaneContent(id, *p->host);
    p->host->content = p->content.get();
    if (p->content && p->content->IsCreated()) {
      p->content->MoveWindow(p->host->GetClientRect());
      p->content->ShowWindow(true);
    }
  }
};

struct MainFrame::Impl {
  std::map<int, std::vector<QAction*>> menu_actions;
  std::map<int, std::vector<QAction*>> tool_actions;
  std::map<int, QToolBar*> toolbars;
  // A control bar: the program's window in an unstyled, fixed holder.
  struct ControlBar {
    QToolBar* holder = nullptr;
    Window* bar = nullptr;
    QPointer<QWidget> widget;  // gone when the bar's window was destroyed
  };
  std::map<int, ControlBar> control_bars;
  QToolBar* FindBar(int bar_id) const {
    if (auto it = toolbars.find(bar_id); it != toolbars.end()) return it->second;
    if (auto it = control_bars.find(bar_id); it != control_bars.end()) return it->second.holder;
    return nullptr;
  }
  std::vector<std::pair<int, QLabel*>> status;  // StatusPaneLabel
  Window* view = nullptr;
  CommandTarget* document = nullptr;
  std::unique_ptr<DockingPanes> panes;
  int idle_key = 0;
  QString theme_css;  // applied to bars added later
  std::shared_ptr<CommandBarPaintManager> painter;
  std::unique_ptr<BarStyle> style;  // draws the bars through `painter`
  // Gives a bar widget and everything on it the bar style (or the default).
  void Style(QWidget* w) {
    if (!w) return;
    QStyle* s = style.get();
    if (s) w->setStyleSheet(QString());
    w->setStyle(s);
    for (QWidget* c : w->findChildren<QWidget*>()) c->setStyle(s);
    for (QMenu* m : w->findChildren<QMenu*>()) m->setStyle(s);
    if (auto* sb = qobject_cast<QStatusBar*>(w))
      for (auto* pane : sb->findChildren<StatusPaneLabel*>()) {
        pane->manager = painter;
        pane->update();
      }
    w->update();
  }
};

// ---- MainFrame --------------------------------------------------------------------------

MainFrame::MainFrame() : fimpl_(std::make_unique<Impl>()) {
  fimpl_->panes = std::make_unique<DockingPanes>(*this);
}

MainFrame::~MainFrame() {
  if (fimpl_->idle_key && Application::Instance())
    Application::Instance()->RemoveIdleHandler(fimpl_->idle_key);
  // The bars let go of the style before it goes.
  if (fimpl_->style && IsCreated()) SetBarPaintManager(nullptr);
  fimpl_->panes.reset();
}

bool MainFrame::CreateFrame(std::string_view title, const Rect& r) {
  if (!Create(nullptr, r, 0, title, ws::kOverlapped)) return false;
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  mw->setDockNestingEnabled(true);
  mw->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                     QMainWindow::AllowNestedDocks);
  QObject::connect(mw->menuBar(), &QMenuBar::triggered, [this](QAction* a) {
    if (a->data().isValid()) RouteCommand(a->data().toInt());
  });
  if (Application::Instance())
    fimpl_->idle_key = Application::Instance()->AddIdleHandler([this] {
      if (IsCreated()) UpdateCommandUi();
    });
  return true;
}

void MainFrame::SetMenu(const std::vector<MenuItem>& top) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  if (!mw) return;
  QMenuBar* bar = mw->menuBar();
  bar->clear();
  fimpl_->menu_actions.clear();
  for (const MenuItem& item : top) {
    if (item.children.empty()) continue;
    QMenu* m = bar->addMenu(ToQ(item.text));
    FillMenu(m, item.children, &fimpl_->menu_actions);
    std::function<void(QMenu*)> hook = [&](QMenu* menu) {
      QObject::connect(menu, &QMenu::aboutToShow, [this, menu] {
        UpdateMenuActions(menu, [this](CommandUi& ui) { return RouteUpdate(ui); });
      });
      for (QAction* a : menu->actions())
        if (a->menu()) hook(a->menu());
    };
    hook(m);
  }
  if (fimpl_->style) fimpl_->Style(bar);
}

bool MainFrame::AddToolBar(int bar_id, std::string_view title, const std::vector<ToolItem>& items,
                           Size icon_size) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  if (!mw || fimpl_->FindBar(bar_id)) return false;
  auto* tb = new QToolBar(ToQ(title), mw);
  tb->setObjectName(QStringLiteral("toolbar_%1").arg(bar_id));
  tb->setIconSize(QSize(icon_size.cx, icon_size.cy));
  for (const ToolItem& it : items) {
    if (it.id == 0) {
      tb->addSeparator();
      continue;
    }
    QAction* a = tb->addAction(ToQ(it.tip));
    a->setData(it.id);
    a->setToolTip(ToQ(it.tip));
    a->setCheckable(it.checkable);
    if (it.icon) {
      Bitmap b = Resources::LoadIcon(it.icon);
      if (!b.IsEmpty()) a->setIcon(QIcon(QPixmap::fromImage(LayerAccess::Of(b)->image)));
    }
    int id = it.id;
    QObject::connect(a, &QAction::triggered, [this, id] { RouteCommand(id); });
    fimpl_->tool_actions[id].push_back(a);
  }
  if (!fimpl_->theme_css.isEmpty() && !fimpl_->style) tb->setStyleSheet(fimpl_->theme_css);
  mw->addToolBar(Qt::TopToolBarArea, tb);
  if (fimpl_->style) fimpl_->Style(tb);
  fimpl_->toolbars[bar_id] = tb;
  return true;
}

void MainFrame::SetToolBarSide(int bar_id, DockSide side) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  auto it = fimpl_->toolbars.find(bar_id);
  if (!mw || it == fimpl_->toolbars.end()) return;
  Qt::ToolBarArea area = Qt::TopToolBarArea;
  switch (side) {
    case DockSide::Left: area = Qt::LeftToolBarArea; break;
    case DockSide::Right: area = Qt::RightToolBarArea; break;
    case DockSide::Top: area = Qt::TopToolBarArea; break;
    case DockSide::Bottom: area = Qt::BottomToolBarArea; break;
  }
  const bool visible = !it->second->isHidden();
  mw->removeToolBar(it->second);
  mw->addToolBar(area, it->second);
  it->second->setVisible(visible);
}

void MainFrame::ShowToolBar(int bar_id, bool show) {
  if (QToolBar* tb = fimpl_->FindBar(bar_id)) tb->setVisible(show);
}
bool MainFrame::IsToolBarVisible(int bar_id) const {
  QToolBar* tb = fimpl_->FindBar(bar_id);
  return tb && !tb->isHidden();
}

bool MainFrame::AddControlBar(int bar_id, Window& bar, int height, DockSide side) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  QWidget* w = LayerAccess::Of(bar)->w();
  if (!mw || !w || height <= 0 || fimpl_->FindBar(bar_id)) return false;
  if (side != DockSide::Top && side != DockSide::Bottom) return false;
  auto* holder = new QToolBar(mw);
  holder->setObjectName(QStringLiteral("controlbar_%1").arg(bar_id));
  holder->setMovable(false);
  holder->setFloatable(false);
  const bool bottom = side == DockSide::Bottom;
  holder->setAllowedAreas(bottom ? Qt::BottomToolBarArea : Qt::TopToolBarArea);
  holder->setContextMenuPolicy(Qt::PreventContextMenu);
  holder->toggleViewAction()->setVisible(false);
  // No frame, margin or handle: the bar paints the whole strip.
  holder->setStyleSheet(QStringLiteral("QToolBar { border: none; padding: 0px; margin: 0px; spacing: 0px; }"));
  holder->setContentsMargins(0, 0, 0, 0);
  if (holder->layout()) {
    holder->layout()->setContentsMargins(0, 0, 0, 0);
    holder->layout()->setSpacing(0);
  }
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  w->setFixedHeight(height);
  holder->addWidget(w);
  if (bottom) {
    // Its own row at the bottom edge, above the status bar.
    mw->addToolBarBreak(Qt::BottomToolBarArea);
    mw->addToolBar(Qt::BottomToolBarArea, holder);
    bar.ShowWindow(true);
    fimpl_->control_bars[bar_id] = {holder, &bar, w};
    return true;
  }
  // Its own row, above the tool bars of the top edge (those added later
  // start a row below it).
  QToolBar* first = nullptr;
  for (QToolBar* t : mw->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (t != holder && mw->toolBarArea(t) == Qt::TopToolBarArea && (!first || t->y() < first->y())) first = t;
  if (first) {
    mw->insertToolBar(first, holder);
    mw->insertToolBarBreak(first);
  } else {
    mw->addToolBar(Qt::TopToolBarArea, holder);
    mw->addToolBarBreak(Qt::TopToolBarArea);
  }
  bar.ShowWindow(true);
  fimpl_->control_bars[bar_id] = {holder, &bar, w};
  return true;
}

void MainFrame::SetControlBarHeight(int bar_id, int height) {
  auto it = fimpl_->control_bars.find(bar_id);
  if (it == fimpl_->control_bars.end() || height <= 0) return;
  if (it->second.widget) it->second.widget->setFixedHeight(height);
}

Window* MainFrame::GetControlBar(int bar_id) const {
  auto it = fimpl_->control_bars.find(bar_id);
  return it == fimpl_->control_bars.end() || !it->second.widget ? nullptr : it->second.bar;
}
void MainFrame::SetToolItemBitmap(int id, const Bitmap& bmp) {
  auto it = fimpl_->tool_actions.find(id);
  if (it == fimpl_->tool_actions.end()) return;
  for (QAction* a : it->second) a->setIcon(QIcon(QPixmap::fromImage(LayerAccess::Of(bmp)->image)));
}

namespace {
QString Css(Colorref c) {
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(c), 2, 16, QLatin1Char('0'));
}
}  // namespace

void MainFrame::SetBarTheme(const BarTheme& t) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  if (!mw) return;
  QString css = QStringLiteral(
      "QMenuBar { background: %1; color: %2; border-bottom: 1px solid %6; }"
      "QMenuBar::item { background: transparent; padding: 3px 8px; }"
      "QMenuBar::item:selected { background: %3; }"
      "QMenuBar::item:pressed { background: %8; }"
      "QMenu { background: %8; color: %9; border: 1px solid %6; }"
      "QMenu::item:selected { background: %10; }"
      "QMenu::item:disabled { color: %11; }"
      "QMenu::separator { height: 1px; background: %5; margin: 3px 6px; }"
      "QToolBar { background: %1; border: none; spacing: 2px; }"
      "QToolBar::separator { background: %5; width: 1px; margin: 4px 3px; }"
      "QToolButton { background: transparent; color: %2; border: 1px solid transparent; padding: 2px; }"
      "QToolButton:hover { background: %3; border-color: %6; }"
      "QToolButton:pressed { background: %4; }"
      "QToolButton:checked { background: %7; border-color: %6; }"
      "QToolButton:disabled { color: %11; }"
      "QDockWidget { color: %13; }"
      "QDockWidget::title { background: %12; padding: 3px; }"
      "QMainWindow::separator { background: %1; width: 4px; height: 4px; }"
      "QStatusBar { background: %14; color: %15; }"
      "QStatusBar QLabel { color: %15; }"
      "QTabBar::tab { background: %1; color: %2; padding: 3px 8px; border: 1px solid %6; }"
      "QTabBar::tab:selected { background: %3; }")
      .arg(Css(t.bar_background), Css(t.bar_text), Css(t.item_hot), Css(t.item_pressed), Css(t.separator),
           Css(t.border), Css(t.item_checked), Css(t.menu_background), Css(t.menu_text))
      .arg(Css(t.menu_highlight), Css(t.disabled_text), Css(t.pane_caption), Css(t.pane_caption_text),
           Css(t.status_background), Css(t.status_text));
  // The bars take the sheet; the view and the pane contents keep their own look.
  if (QMenuBar* mb = mw->menuBar()) mb->setStyleSheet(css);
  mw->setStyleSheet(QStringLiteral(
      "QMainWindow::separator { background: %1; width: 4px; height: 4px; }"
      "QDockWidget { color: %2; }"
      "QDockWidget::title { background: %3; padding: 3px; }"
      "QTabBar::tab { background: %4; color: %5; padding: 3px 8px; border: 1px solid %6; }"
      "QTabBar::tab:selected { background: %7; }")
      .arg(Css(t.bar_background), Css(t.pane_caption_text), Css(t.pane_caption), Css(t.bar_background),
           Css(t.bar_text), Css(t.border), Css(t.item_hot)));
  for (auto& [id, tb] : fimpl_->toolbars) {
    (void)id;
    tb->setStyleSheet(css);
  }
  if (QStatusBar* sb = mw->statusBar()) sb->setStyleSheet(css);
  fimpl_->theme_css = css;
}

void MainFrame::SetBarPaintManager(std::shared_ptr<CommandBarPaintManager> manager) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  if (!mw) return;
  // The widgets let go of the old style before it is deleted.
  std::unique_ptr<BarStyle> old = std::move(fimpl_->style);
  fimpl_->painter = std::move(manager);
  if (fimpl_->painter) {
    fimpl_->painter->RefreshMetrics();
    fimpl_->style = std::make_unique<BarStyle>(fimpl_->painter);
    mw->setStyleSheet(QString());
    fimpl_->theme_css.clear();
  }
  fimpl_->Style(mw->menuBar());
  for (auto& [id, tb] : fimpl_->toolbars) {
    (void)id;
    fimpl_->Style(tb);
  }
  fimpl_->Style(mw->statusBar());
  // The separators between docked windows are the dock area's, and the
  // panes' caption bars are drawn by the manager too.
  mw->setStyle(fimpl_->style.get());
  for (QDockWidget* dock : mw->findChildren<QDockWidget*>()) dock->setStyle(fimpl_->style.get());
  for (auto& [id, label] : fimpl_->status) {
    (void)id;
    static_cast<StatusPaneLabel*>(label)->manager = fimpl_->painter;
  }
}

CommandBarPaintManager* MainFrame::GetBarPaintManager() const { return fimpl_->painter.get(); }

void MainFrame::SetStatusPanes(const std::vector<StatusPane>& panes) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  if (!mw) return;
  QStatusBar* sb = mw->statusBar();
  for (auto& [id, label] : fimpl_->status) {
    (void)id;
    sb->removeWidget(label);
    delete label;
  }
  fimpl_->status.clear();
  for (const StatusPane& p : panes) {
    auto* label = new StatusPaneLabel(ToQ(p.text), sb);
    label->manager = fimpl_->painter;
    if (fimpl_->style) label->setStyle(fimpl_->style.get());
    label->setObjectName(QStringLiteral("pane_%1").arg(p.id));
    if (!p.stretch) label->setFixedWidth(p.width);
    sb->addWidget(label, p.stretch ? 1 : 0);
    fimpl_->status.emplace_back(p.id, label);
  }
}

void MainFrame::SetPaneText(int pane_id, std::string_view text) {
  for (auto& [id, label] : fimpl_->status)
    if (id == pane_id) label->setText(ToQ(text));
}
std::string MainFrame::GetPaneText(int pane_id) const {
  for (auto& [id, label] : fimpl_->status)
    if (id == pane_id) return FromQ(label->text());
  return {};
}

void MainFrame::SetView(Window* view) {
  auto* mw = qobject_cast<QMainWindow*>(LayerAccess::Of(*this)->w());
  fimpl_->view = view;
  if (mw && view && view->IsCreated()) {
    mw->setCentralWidget(static_cast<QWidget*>(view->GetHandle()));
    view->ShowWindow(true);
  }
}
Window* MainFrame::GetView() const { return fimpl_->view; }
DockingPanes& MainFrame::Panes() { return *fimpl_->panes; }

void MainFrame::SetDocument(CommandTarget* document) { fimpl_->document = document; }
CommandTarget* MainFrame::GetDocument() const { return fimpl_->document; }

bool MainFrame::RouteUpdate(CommandUi& ui) {
  Window* view = fimpl_->view;
  if (view && view->IsCreated() && (view->OnUpdateCommand(ui) || ui.handled())) return true;
  if (fimpl_->document && (fimpl_->document->UpdateCommand(ui) || ui.handled())) return true;
  return RouteCommandUpdate(ui);
}

void MainFrame::UpdateCommandUi() {
  auto update = [&](std::map<int, std::vector<QAction*>>& actions) {
    for (auto& [id, list] : actions) {
      CommandUi ui(id);
      if (!RouteUpdate(ui)) continue;
      for (QAction* a : list) ApplyCommandUi(a, ui);
    }
  };
  update(fimpl_->menu_actions);
  update(fimpl_->tool_actions);
}

namespace {
MainFrame::ItemState StateOf(const std::map<int, std::vector<QAction*>>& actions, int id) {
  MainFrame::ItemState s;
  auto it = actions.find(id);
  if (it == actions.end() || it->second.empty()) return s;
  QAction* a = it->second.front();
  s.exists = true;
  s.enabled = a->isEnabled();
  s.checked = a->isCheckable() && a->isChecked();
  s.text = FromQ(a->text());
  return s;
}
}  // namespace

MainFrame::ItemState MainFrame::GetMenuItemState(int id) const { return StateOf(fimpl_->menu_actions, id); }
MainFrame::ItemState MainFrame::GetToolItemState(int id) const { return StateOf(fimpl_->tool_actions, id); }

bool MainFrame::RouteCommand(int id) {
  if (fimpl_->view && fimpl_->view->IsCreated() &&
      fimpl_->view->Dispatch(msg::kCommand, msg::PackWParam(id, 0), 0))
    return true;
  if (fimpl_->document && fimpl_->document->HandleCommand(id)) return true;
  return Dispatch(msg::kCommand, msg::PackWParam(id, 0), 0) != 0;
}

bool MainFrame::OnUpdateCommand(CommandUi&) { return false; }
std::unique_ptr<Window> MainFrame::OnCreatePaneContent(int, Window&) { return nullptr; }
bool MainFrame::OnPaneAction(int, PaneAction) { return true; }
void MainFrame::OnPaneShown(int) {}

// ---- DockingPanes ------------------------------------------------------------------------------

DockingPanes::DockingPanes(MainFrame& frame) : impl_(std::make_unique<Impl>(frame)) {}
DockingPanes::~DockingPanes() {
  // The docks outlive this object (they go with the frame's widget): their
  // signals must not reach it any more.
  for (auto& entry : impl_->panes)
    if (entry.second.dock) QObject::disconnect(entry.second.dock, nullptr, nullptr, nullptr);
}

bool DockingPanes::CreatePane(int id, std::string_view title, DockSide side, Size size, int icon,
                              unsigned features) {
  QMainWindow* mw = impl_->mw();
  if (!mw || impl_->panes.count(id)) return false;
  Pane& p = impl_->panes[id];
  p.icon = icon;
  p.features = features;
  p.dock = new QDockWidget(ToQ(title), mw);
  p.dock->setObjectName(QStringLiteral("pane_%1").arg(id));
  p.dock->setFeatures(DockFeatures(features));
  // A pane made after the bars were themed draws its caption through the bar style too.
  if (auto* bar_style = dynamic_cast<BarStyle*>(mw->style())) p.dock->setStyle(bar_style);
  if (icon) {
    Bitmap b = Resources::LoadIcon(icon);
    if (!b.IsEmpty()) p.dock->setWindowIcon(QIcon(QPixmap::fromImage(LayerAccess::Of(b)->image)));
  }
  p.host = std::make_unique<PaneHost>();
  p.host->Create(&impl_->frame, Rect(0, 0, size.cx, size.cy), id, {}, ws::kChild | ws::kVisible);
  auto* hw = static_cast<QWidget*>(p.host->GetHandle());
  hw->setMinimumSize(QSize(std::min(size.cx, 60), std::min(size.cy, 40)));
  p.dock->setWidget(hw);
  Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
  switch (side) {
    case DockSide::Left: area = Qt::LeftDockWidgetArea; break;
    case DockSide::Right: area = Qt::RightDockWidgetArea; break;
    case DockSide::Top: area = Qt::TopDockWidgetArea; break;
    case DockSide::Bottom: area = Qt::BottomDockWidgetArea; break;
  }
  mw->addDockWidget(area, p.dock);
  p.dock->hide();
  MainFrame* frame = &impl_->frame;
  Impl* im = impl_.get();
  QObject::connect(p.dock, &QDockWidget::visibilityChanged,
                   [im, id](bool visible) { im->VisibilityChanged(id, visible); });
  QObject::connect(p.dock, &QDockWidget::topLevelChanged, [frame, id](bool floating) {
    frame->OnPaneAction(id, floating ? PaneAction::Float : PaneAction::Dock);
  });
  p.dock->installEventFilter(new CloseFilter(p.dock, [frame, id] {
    return frame->OnPaneAction(id, PaneAction::Close);
  }));
  if (side == DockSide::Left || side == DockSide::Right)
    mw->resizeDocks({p.dock}, {size.cx}, Qt::Horizontal);
  else
    mw->resizeDocks({p.dock}, {size.cy}, Qt::Vertical);
  return true;
}

bool DockingPanes::HasPane(int id) const { return impl_->panes.count(id) != 0; }
std::vector<int> DockingPanes::PaneIds() const {
  std::vector<int> ids;
  for (auto& [id, p] : impl_->panes) ids.push_back(id);
  return ids;
}

void DockingPanes::ShowPane(int id) {
  Pane* p = impl_->Find(id);
  if (!p) return;
  if (!impl_->frame.OnPaneAction(id, PaneAction::Show)) return;
  p->dock->show();
  p->dock->raise();
  impl_->VisibilityChanged(id, true);
}

void DockingPanes::ClosePane(int id) {
  if (Pane* p = impl_->Find(id)) p->dock->hide();
}

bool DockingPanes::IsPaneVisible(int id) const {
  Pane* p = impl_->Find(id);
  return p && !p->dock->isHidden();
}
bool DockingPanes::IsPaneCreated(int id) const {
  Pane* p = impl_->Find(id);
  return p && p->content != nullptr;
}
Window* DockingPanes::GetContent(int id) const {
  Pane* p = impl_->Find(id);
  return p ? p->content.get() : nullptr;
}
Window* DockingPanes::GetHost(int id) const {
  Pane* p = impl_->Find(id);
  return p ? p->host.get() : nullptr;
}
void DockingPanes::ActivatePane(int id) {
  Pane* p = impl_->Find(id);
  if (!p || !impl_->frame.OnPaneAction(id, PaneAction::Activate)) return;
  p->dock->show();
  p->dock->raise();
  impl_->VisibilityChanged(id, true);
  if (p->content) p->content->SetFocus();
}
void DockingPanes::AttachPane(int id, int to_id) {
  Pane* p = impl_->Find(id);
  Pane* to = impl_->Find(to_id);
  if (p && to && impl_->mw()) impl_->mw()->tabifyDockWidget(to->dock, p->dock);
}
bool DockingPanes::FloatPane(int id, const Rect& screen) {
  Pane* p = impl_->Find(id);
  if (!p || !(p->features & pane::kFloatable)) return false;
  p->dock->setFloating(true);
  p->dock->setGeometry(ToQ(screen));
  return true;
}
bool DockingPanes::IsPaneFloating(int id) const {
  Pane* p = impl_->Find(id);
  return p && p->dock->isFloating();
}
void DockingPanes::SetPaneFeatures(int id, unsigned features) {
  Pane* p = impl_->Find(id);
  if (!p) return;
  p->features = features;
  p->dock->setFeatures(DockFeatures(features));
}
unsigned DockingPanes::GetPaneFeatures(int id) const {
  Pane* p = impl_->Find(id);
  return p ? p->features : 0u;
}
void DockingPanes::SetPaneTitle(int id, std::string_view title) {
  if (Pane* p = impl_->Find(id)) p->dock->setWindowTitle(ToQ(title));
}
std::string DockingPanes::GetPaneTitle(int id) const {
  Pane* p = impl_->Find(id);
  return p ? FromQ(p->dock->windowTitle()) : std::string();
}

std::string DockingPanes::SaveLayout() const {
  QMainWindow* mw = impl_->mw();
  return mw ? mw->saveState().toBase64().toStdString() : std::string();
}
bool DockingPanes::RestoreLayout(const std::string& layout) {
  QMainWindow* mw = impl_->mw();
  if (!mw) return false;
  return mw->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout)));
}

}  // namespace wyl

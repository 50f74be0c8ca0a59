// Popup menus over QMenu.
#include "platform/gui/menu.h"

#include <QMenu>

#include "platform/gui/menu_build.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace {
MenuItem* FindIn(std::vector<MenuItem>& items, int id) {
  for (auto& m : items) {
    if (m.id == id && !m.IsSeparator()) return &m;
    if (MenuItem* c = FindIn(m.children, id)) return c;
  }
  return nullptr;
}
}  // namespace

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, std::map<int, std::vector<QAction*>>* actions) {
  for (const MenuItem& m : items) {
    if (m.IsSeparator()) {
      menu->addSeparator();
      continue;
    }
    QString text = ToQ(m.text);
    QString shortcut;
    int tab = int(text.indexOf('\t'));
    if (tab >= 0) {
      shortcut = text.mid(tab + 1);
      text = text.left(tab);
    }
    if (!m.children.empty()) {
      QMenu* sub = menu->addMenu(text);
      FillMenu(sub, m.children, actions);
      continue;
    }
    QAction* a = menu->addAction(text);
    a->setData(m.id);
    a->setCheckable(m.checked || m.radio);
    a->setChecked(m.checked);
    a->setEnabled(m.enabled);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    a->setShortcutVisibleInContextMenu(true);
    if (m.icon) {
      Bitmap b = Resources::LoadIcon(m.icon);
      if (!b.IsEmpty()) a->setIcon(QIcon(QPixmap::fromImage(LayerAccess::Of(b)->image)));
    }
    if (actions) (*actions)[m.id].push_back(a);
  }
}

void ApplyCommandUi(QAction* a, const CommandUi& ui) {
  if (ui.enabled()) a->setEnabled(*ui.enabled());
  if (ui.checked()) {
    a->setCheckable(true);
    a->setChecked(*ui.checked() != 0);
  }
  if (ui.text()) {
    QString t = ToQ(*ui.text());
    int tab = int(t.indexOf('\t'));
    a->setText(tab >= 0 ? t.left(tab) : t);
  }
}

void UpdateMenuActions(QMenu* menu, const std::function<bool(CommandUi&)>& route) {
  for (QAction* a : menu->actions()) {
    if (a->menu()) continue;
    if (!a->data().isValid()) continue;
    CommandUi ui(a->data().toInt());
    if (route(ui)) ApplyCommandUi(a, ui);
  }
}

void UpdateMenuActions(QMenu* menu, Window* route) {
  if (!route) return;
  UpdateMenuActions(menu, [route](CommandUi& ui) { return route->RouteCommandUpdate(ui); });
}

MenuItem* Menu::Find(int id) { return FindIn(items_, id); }
void Menu::SetChecked(int id, bool on) {
  if (MenuItem* m = Find(id)) m->checked = on;
}
void Menu::SetEnabled(int id, bool on) {
  if (MenuItem* m = Find(id)) m->enabled = on;
}

int Menu::TrackPopup(Window* owner, Point screen, bool send_command) {
  QWidget* parent = owner ? static_cast<QWidget*>(owner->GetHandle()) : nullptr;
  QMenu menu(parent);
  FillMenu(&menu, items_, nullptr);
  std::function<void(QMenu*)> hook = [&](QMenu* m) {
    QObject::connect(m, &QMenu::aboutToShow, [m, owner] { UpdateMenuActions(m, owner); });
    for (QAction* a : m->actions())
      if (a->menu()) hook(a->menu());
  };
  hook(&menu);
  QAction* chosen = nullptr;
  {
    ModalLoop modal;
    chosen = menu.exec(ToQ(screen));
  }
  int id = chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
  // The command goes to the owner, then up its parents until one handles it.
  if (id && send_command)
    for (Window* w = owner; w; w = w->GetParent())
      if (w->SendCommand(id, 0, nullptr)) break;
  return id;
}

}  // namespace wyl

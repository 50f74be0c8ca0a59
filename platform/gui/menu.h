// Menus from tables: items with a command id, text, check and enabled state,
// separators and sub-menus. A popup menu is tracked at a screen point and
// returns the chosen id; before it opens, each item's state comes from the
// owner's command update route.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

class Window;

struct MenuItem {
  MenuItem(int id_ = 0, std::string t = {}, bool check = false, bool enable = true)
      : id(id_), text(std::move(t)), checked(check), enabled(enable) {}
  int id = 0;          // 0 with empty text and no children: a separator
  std::string text;    // "&Open...\tCtrl+O": after a tab, the shortcut shown
  bool checked = false;
  bool enabled = true;
  bool radio = false;  // checked items show a bullet
  std::vector<MenuItem> children;  // non-empty: a sub-menu
  int icon = 0;        // icon resource id, 0 for none

  static MenuItem Separator() { return MenuItem{}; }
  static MenuItem Popup(std::string text, std::vector<MenuItem> children) {
    MenuItem m;
    m.text = std::move(text);
    m.children = std::move(children);
    return m;
  }
  bool IsSeparator() const { return id == 0 && text.empty() && children.empty(); }
};

class Menu {
 public:
  Menu() = default;
  explicit Menu(std::vector<MenuItem> items) : items_(std::move(items)) {}
  void Append(MenuItem item) { items_.push_back(std::move(item)); }
  void AppendSeparator() { items_.push_back(MenuItem::Separator()); }
  std::vector<MenuItem>& Items() { return items_; }
  const std::vector<MenuItem>& Items() const { return items_; }
  // The item with `id` anywhere in the tree, or null.
  MenuItem* Find(int id);
  void SetChecked(int id, bool on);
  void SetEnabled(int id, bool on);

  // Shows the menu at a screen point, runs the owner's command update route
  // for each item, and returns the chosen id (0 when dismissed). With
  // `send_command` the choice is also sent to the owner, then up its parents
  // until one handles it.
  int TrackPopup(Window* owner, Point screen, bool send_command = false);

 private:
  std::vector<MenuItem> items_;
};

}  // namespace wyl

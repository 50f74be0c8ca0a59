// Private to the window layer: building toolkit menus from item tables.
#pragma once

#include <QAction>
#include <QMenu>

#include <functional>
#include <map>
#include <vector>

#include "platform/gui/command_ui.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace wyl {

// Adds the items to menu; records each command's actions in *actions.
void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, std::map<int, std::vector<QAction*>>* actions);
void ApplyCommandUi(QAction* a, const CommandUi& ui);
// Runs the update route of `route` for the menu's own command items.
void UpdateMenuActions(QMenu* menu, Window* route);
// The same with a route of its own (the frame's: view, document, frame).
void UpdateMenuActions(QMenu* menu, const std::function<bool(CommandUi&)>& route);

}  // namespace wyl

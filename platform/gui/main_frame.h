// MainFrame: the program's top-level frame: a central view, a menu bar and
// tool bars built from tables of command ids, a status bar of panes with ids,
// docking panes, and the command update pass (before a menu opens and on
// idle, each item asks the view, then the frame, for its state).
// Commands from menus and tool bars go to the view's OnCommand first, then
// to the document (a CommandTarget), then to the frame's; the update pass
// asks the same route.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/command_target.h"
#include "platform/gui/docking_panes.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace wyl {

class Bitmap;
class CommandBarPaintManager;

struct ToolItem {
  ToolItem(int id_ = 0, std::string t = {}, int icon_ = 0, bool check = false)
      : id(id_), tip(std::move(t)), icon(icon_), checkable(check) {}
  int id = 0;           // 0: a separator
  std::string tip;      // tool tip (and text when there is no icon)
  int icon = 0;         // icon resource id
  bool checkable = false;
  static ToolItem Separator() { return ToolItem{}; }
};

struct StatusPane {
  StatusPane(int id_ = 0, int w = 100, bool s = false, std::string t = {})
      : id(id_), width(w), stretch(s), text(std::move(t)) {}
  int id = 0;
  int width = 100;      // pixels; ignored when stretch
  bool stretch = false;
  std::string text;
};

// The colours of the frame's bars: menu bar and menus, tool bars, pane
// captions and the status bar (what a dark theme of the bars sets).
struct BarTheme {
  Colorref bar_background = RGB(45, 45, 48);
  Colorref bar_text = RGB(241, 241, 241);
  Colorref item_hot = RGB(62, 62, 64);
  Colorref item_pressed = RGB(0, 122, 204);
  Colorref item_checked = RGB(51, 51, 52);
  Colorref separator = RGB(63, 63, 70);
  Colorref border = RGB(63, 63, 70);
  Colorref menu_background = RGB(27, 27, 28);
  Colorref menu_text = RGB(241, 241, 241);
  Colorref menu_highlight = RGB(51, 51, 52);
  Colorref disabled_text = RGB(101, 101, 101);
  Colorref pane_caption = RGB(45, 45, 48);
  Colorref pane_caption_text = RGB(241, 241, 241);
  Colorref status_background = RGB(0, 122, 204);
  Colorref status_text = RGB(255, 255, 255);
};

class MainFrame : public Window {
 public:
  MainFrame();
  ~MainFrame() override;

  // Creates the frame window (top-level, system frame) at r in screen coordinates.
  bool CreateFrame(std::string_view title, const Rect& r);

  void SetMenu(const std::vector<MenuItem>& top_level);
  // A tool bar of items; icons of `icon_size`. Returns false when bar_id exists.
  bool AddToolBar(int bar_id, std::string_view title, const std::vector<ToolItem>& items,
                  Size icon_size = Size(16, 16));
  void ShowToolBar(int bar_id, bool show);
  // Moves a tool bar to another edge of the frame (a new bar is at the top).
  void SetToolBarSide(int bar_id, DockSide side);
  bool IsToolBarVisible(int bar_id) const;
  // A control bar: a window of the program's own (created as a child of the
  // frame) docked at the top, under the menu and above every tool bar, or at
  // the bottom, above the status bar; across the frame's width and `height`
  // pixels high. ShowToolBar and IsToolBarVisible take its id as a tool
  // bar's. Returns false when bar_id is taken, the bar is not created, the
  // height is not positive or the side is not the top or the bottom.
  bool AddControlBar(int bar_id, Window& bar, int height, DockSide side = DockSide::Top);
  // A new height (the bar's thickness changed).
  void SetControlBarHeight(int bar_id, int height);
  Window* GetControlBar(int bar_id) const;
  // A bitmap for a tool item (instead of its icon resource).
  void SetToolItemBitmap(int id, const Bitmap& bmp);

  // Colours of every bar of the frame, now and for bars added later.
  void SetBarTheme(const BarTheme& theme);
  // A paint manager that measures and draws the menu bar, its menus, the tool
  // bars and the status bar from now on (bars added later too); it takes the
  // place of the colours of SetBarTheme. Null gives the bars back to the
  // toolkit's look. RefreshMetrics is called once here.
  void SetBarPaintManager(std::shared_ptr<CommandBarPaintManager> manager);
  CommandBarPaintManager* GetBarPaintManager() const;

  void SetStatusPanes(const std::vector<StatusPane>& panes);
  void SetPaneText(int pane_id, std::string_view text);
  std::string GetPaneText(int pane_id) const;

  // The central view: a window created as a child of the frame.
  void SetView(Window* view);
  Window* GetView() const;
  // The document on the command route, between the view and the frame (not
  // owned; null takes it off the route).
  void SetDocument(CommandTarget* document);
  CommandTarget* GetDocument() const;
  // The update rule of ui.id() along the route: view, document, frame.
  bool RouteUpdate(CommandUi& ui);

  DockingPanes& Panes();

  // The command update pass over every menu and tool-bar item.
  void UpdateCommandUi();
  struct ItemState {
    bool exists = false;
    bool enabled = false;
    bool checked = false;
    std::string text;
  };
  ItemState GetMenuItemState(int id) const;
  ItemState GetToolItemState(int id) const;
  // Sends a command as a menu choice would (view, document, frame).
  bool RouteCommand(int id);

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::MainFrame; }
  // Asks the view, then the frame's OnUpdateCommand.
  bool OnUpdateCommand(CommandUi& ui) override;

 public:
  // The content window of a docking pane, made the first time the pane is
  // shown: create it as a child of `host` filling host's client area and
  // return it (the panes own it). Null leaves the pane empty.
  virtual std::unique_ptr<Window> OnCreatePaneContent(int pane_id, Window& host);
  // The program shows or activates a pane (ShowPane, ActivatePane) or the
  // user closes one: return false to refuse. Floating and docking are told
  // after they happened (the answer is ignored): a pane that must not float
  // is created without pane::kFloatable.
  virtual bool OnPaneAction(int pane_id, PaneAction action);
  // A pane became visible, whoever showed it (the program, a tab switch, a
  // restored layout); its content exists by then.
  virtual void OnPaneShown(int pane_id);

 private:
  friend class DockingPanes;
  struct Impl;
  std::unique_ptr<Impl> fimpl_;
};

}  // namespace wyl

// The favourite sheet: CFavoriteSheet lays a column of drawing tools, a strip
// of page tabs ("Favorites", "Sheet 1".."Sheet 3", "Notes", "Close") and the
// board over the canvas view; CFavoritesWnd is the scrollable 2500 x 2500
// board on which presets, texts and rectangles are arranged (the items and
// what the mouse does to them are FavoriteBoard's); CFavoriteText is the
// "Enter Text" dialog. Closing the sheet writes the favourites file.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "browsers/favorite_board.h"
#include "platform/gui/dialog.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"
#include "ui/black_button.h"
#include "ui/black_dlg.h"
#include "ui/black_scroll_bar.h"
#include "ui/tab_bar.h"

namespace wyl {

class CFavoriteText : public ui::CBlackDlg {
 public:
  CFavoriteText();
  std::string m_sText;

 protected:
  bool OnInitDialog() override;
};

class CFavoritesWnd : public Window {
 public:
  static constexpr int kControlId = 54321;
  static constexpr int kArrowTimer = 20;
  static constexpr int kBar = 13;

  explicit CFavoritesWnd(std::string filePath = FavoriteSheetFile::GetFavoritesFilePath());
  ~CFavoritesWnd() override;  // writes the favourites file unless SaveAndReport did

  // Writes the favourites file; a failure is told to the user, and the items
  // stay as they are. True when written.
  bool SaveAndReport();

  bool CreateIn(Window* parent, const Rect& r);
  FavoriteBoard& Board() { return m_board; }
  void AddPreset(const std::string& presetPath, const std::string& snapshotPath);
  void SetTool(int tool);
  void SelectPage(int index);
  Point ScrollOffset() const { return Point(m_nScrollX, m_nScrollY); }
  void ScrollTo(int x, int y);
  ui::CBlackScrollBar& HorizontalBar() { return m_HBar; }
  ui::CBlackScrollBar& VerticalBar() { return m_VBar; }
  // The item menu's command on the selection (ids of the menu table).
  void RunItemCommand(int command);
  // The item menu: "Delete Item", the "Change Color" and "Text Size" sub-menus.
  static Menu ItemMenu();
  enum ItemCommand {
    kDeleteItem = 32907, kCustomColor = 32918, kSetOutline = 32919, kIncrease = 32921, kDecrease = 32922
  };
  // Stands in for showing the item menu (tests): gets the menu, returns the
  // chosen command, 0 for none. Unset, the menu pops up at the pointer.
  std::function<int(const Menu&)> m_fnTrackMenu;
  // Asks for a colour starting at `c` (true on OK). Unset, the program's
  // colour dialog runs.
  std::function<bool(Colorref* c)> m_fnPickColor;

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  void OnRButtonUp(unsigned keys, Point pt) override;
  bool PickColor(Colorref* c);
  void OnMouseMove(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnTimer(int id) override;
  void OnSize(int cx, int cy) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void UpdateScrollLimits();
  void UpdateCursor();
  Point ToBoard(Point client) const { return Point(client.x + m_nScrollX, client.y + m_nScrollY); }
  Rect ToClient(const FavoriteItem& it) const;
  void DrawItems(Dc& dc);
  void ClampScroll();

  FavoriteBoard m_board;
  ui::CBlackScrollBar m_HBar, m_VBar;
  int m_nScrollX = 0, m_nScrollY = 0;
  Rect m_rcHandle, m_rcPrompt;
  int m_nCursorTool = 0;
  bool m_bSaved = false;
};

class CFavoriteSheet : public Window {
 public:
  static constexpr int kToolArrow = 32903, kToolLargeText = 32906, kToolSmallText = 32904, kToolRect = 32905,
                       kToolOutline = 32902;
  static constexpr int kFirstPage = 32923, kClose = 32928;
  static constexpr int kToolWidth = 52;

  explicit CFavoriteSheet(std::string filePath = FavoriteSheetFile::GetFavoritesFilePath());
  ~CFavoriteSheet() override;

  bool ShowOver(Window* view);
  // The view's wheel turns while the sheet is open: taken, and nothing more.
  bool OnViewMouseWheel(unsigned keys, int delta, Point pt) {
    (void)keys, (void)delta, (void)pt;
    return true;
  }
  void AddFavorite(const std::string& presetPath, const std::string& snapshotPath) { m_board.AddPreset(presetPath, snapshotPath); }
  static std::string GetFavoritesFolder() { return FavoriteSheetFile::GetFavoritesFolder(); }
  void SelectTool(int command);
  CFavoritesWnd& BoardWnd() { return m_board; }
  ui::CTabBar& Tabs() { return m_tabs; }
  std::function<void()> onClose;

 protected:
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnTimer(int id) override;

 private:
  void RefreshTools();
  CFavoritesWnd m_board;
  ui::CTabBar m_tabs;
  ui::CBlackButton m_tools[5];
  bool m_bFollowParent = false;
};

}  // namespace wyl

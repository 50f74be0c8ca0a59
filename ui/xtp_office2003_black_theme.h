// The dark look of the main frame's bars: CXTPOffice2003BlackTheme paints the
// menu bar, tool bars, popup menus and the status-bar parts that the command
// bars draw; CXTPStatusBarBlackTheme, which the command-bar theme creates for
// itself, paints the status bar. The frame installs them with
// InstallDarkBarTheme and loads its 16-colour tool-bar pictures through
// LoadRecolouredBitmap, which swaps the classic colours for the dark set.
#pragma once

#include <memory>

#include "platform/gui/bar_paint.h"
#include "platform/gui/bitmap.h"

namespace wyl {
class MainFrame;
}

namespace wyl::ui {

class CXTPOffice2003BlackTheme;

class CXTPStatusBarBlackTheme : public StatusBarPaintManager {
 public:
  explicit CXTPStatusBarBlackTheme(CXTPOffice2003BlackTheme* owner);
  void DrawBackground(Dc& dc, const Rect& client) override;
  void DrawPaneBorder(Dc& dc, const Rect& pane) override;
  void DrawSizeGripper(Dc& dc, const Rect& r) override;
  void RefreshMetrics() override;

 private:
  CXTPOffice2003BlackTheme* m_pOwner;
};

class CXTPOffice2003BlackTheme : public CommandBarPaintManager {
 public:
  CXTPOffice2003BlackTheme();
  ~CXTPOffice2003BlackTheme() override;

  void RefreshMetrics() override;
  void FillCommandBar(Dc& dc, const BarInfo& bar) override;
  Size DrawGripper(Dc* dc, const BarInfo& bar, bool draw) override;
  // `control` is the control the separator stands before: the line runs 2
  // pixels above its top.
  void DrawSeparator(Dc& dc, const BarInfo& bar, const Rect& control) override;
  void FillDockArea(Dc& dc, const Rect& client) override;
  Size DrawExpandButton(Dc* dc, const BarInfo& bar, Rect* rc, const BarControlState& st, bool draw) override;
  Rect GetBarBorders(const BarInfo& bar) override;
  void DrawButtonFace(Dc& dc, const Rect& rc, const BarControlState& st, BarType type,
                      BarPosition position) override;
  void FillStatusBar(Dc& dc, const Rect& client) override;
  void DrawStatusBarGripper(Dc& dc, const Rect& r) override;
  void DrawStatusPane(Dc& dc, const Rect& pane, unsigned flags, const std::string& text) override;
  void DrawStatusPaneBorder(Dc& dc, const Rect& pane) override;
  // A docking pane's caption: the floating caption colour with the menu text.
  void DrawPaneCaption(Dc& dc, const Rect& rc, const std::string& title) override;

  // The gripper at the bottom of a popup menu that expands hidden items;
  // returns its size.
  Size DrawPopupExpandGripper(Dc* dc, const Rect& rc, bool selected, bool draw);
  // The item at the bottom of a popup menu that shows its hidden items: the
  // plain item face, the shaded glyph and a double chevron in the dc's
  // current pen. Returns its size (0, 18).
  Size DrawPopupExpandItem(Dc* dc, const Rect& rc, const BarControlState& st, bool draw);
  // A band of the popup column colours (flag set) or of the dock colour.
  void DrawGradientBand(Dc& dc, int x, int y, int cx, int cy, bool flag);
  // The 16 x 16 shaded glyph of the expand items (transparent where the mask is).
  const Bitmap& GetGlyph() const { return m_glyph; }
  // Whether a system theme draws the status-bar gripper (none on this platform).
  bool IsStatusThemeActive() const { return false; }

  Colorref m_clrDock[2];
  Colorref m_clrToolBar[2];
  Colorref m_clrToolBarEdge;
  Colorref m_clrFloatingCaption;
  Colorref m_clrPopupColumn[2];
  Colorref m_clrExpand[2];
  Colorref m_clrGlyph[2];
  Colorref m_clrStatusFill;

 private:
  void DrawExpandGlyph(Dc& dc, const Rect& rc, bool vertical, bool hidden, Colorref c);
  Bitmap m_glyph;
};

// Loads a 16-colour tool-bar picture by its resource id with the classic
// colours swapped for the dark set (the mask colour stays); empty when the
// resource is missing.
Bitmap LoadRecolouredBitmap(int resource_id, Colorref mask = RGB(255, 0, 255));
// The same recolouring on a picture in memory.
void RecolourClassicColours(Bitmap& bmp, Colorref mask);

// Makes the dark bar theme the frame's paint manager.
void InstallDarkBarTheme(MainFrame& frame);

}  // namespace wyl::ui

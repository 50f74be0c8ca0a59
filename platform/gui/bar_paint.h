// Paint managers of the frame's bars: the menu bar, the tool bars, their
// popup menus and the status bar are measured and drawn through them once a
// frame has one (MainFrame::SetBarPaintManager). The layer asks the manager
// for every element it draws and keeps only the placing of icons and texts;
// a theme derives from these classes and draws the elements itself.
//
// Colours are kept in an indexed table (`GetColor`, `SetColors`): 0..29 are
// the classic system colours (15 the face, 20 the highlight edge), 30..52
// the bar colours named by the constants below.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

class Dc;

enum class BarType { MenuBar = 0, ToolBar = 1, Popup = 2 };
enum class BarPosition { Top = 0, Bottom = 1, Left = 2, Right = 3, Floating = 4, Popup = 5 };

namespace barcolor {
enum : int {
  kFace = 15,              // classic button face
  kHighlightEdge = 20,     // classic 3D highlight
  kToolBarFace = 30,
  kHighlight = 31,
  kHighlightBorder = 32,
  kHighlightPushed = 33,
  kHighlightChecked = 36,
  kCheckedBorder = 37,
  kGripper = 38,
  kSeparator = 39,
  kDisabled = 40,
  kMenuFace = 41,
  kMenuBorder = 43,
  kMenuText = 44,
  kHighlightText = 45,
  kToolBarText = 46,
  kPushedText = 47,
  kPushedBorder = 50,
  kFrame = 51,
  kCount = 53
};
}  // namespace barcolor

// What a manager is told of the bar it draws.
struct BarInfo {
  BarType type = BarType::ToolBar;
  BarPosition position = BarPosition::Top;
  Rect rect;               // the bar's client rectangle
  Rect dock_area;          // the dock area around it, in the bar's coordinates
  int controls_end = 0;    // bottom (right for vertical bars) of the last visible control
  int popup_column = 22;   // width of a popup menu's icon column
  bool has_hidden = false; // controls that did not fit (shown by the expand button)
  std::string title;       // caption of a floating bar
  bool IsVertical() const { return position == BarPosition::Left || position == BarPosition::Right; }
};

// The state of a control (button, menu item) being drawn. `selected` and
// `pressed` take 0, 1 or 2 (2: selected by the keyboard, pressed while popped up).
struct BarControlState {
  int selected = 0;
  int pressed = 0;
  bool enabled = true;
  bool checked = false;
  bool popped = false;  // its popup is open
};

class StatusBarPaintManager {
 public:
  StatusBarPaintManager();
  virtual ~StatusBarPaintManager();
  // The status bar's background over its client rectangle.
  virtual void DrawBackground(Dc& dc, const Rect& client);
  // The frame of one pane.
  virtual void DrawPaneBorder(Dc& dc, const Rect& pane);
  // The size gripper in the bottom-right corner of `r`.
  virtual void DrawSizeGripper(Dc& dc, const Rect& r);
  virtual void RefreshMetrics();

  // A colour with its default and an override; the override wins unless it is CLR_NONE.
  struct ThemeColor {
    Colorref standard = RGB(0, 0, 0);
    Colorref override_value = kColorNone;
    Colorref Get() const { return override_value == kColorNone ? standard : override_value; }
    void Set(Colorref c) { override_value = c; }
    static constexpr Colorref kColorNone = 0xFFFFFFFFu;
  };
  ThemeColor m_clrBackground, m_clrText, m_clrGrayText, m_clrTopLine, m_clrPaneBorder;
};

class CommandBarPaintManager {
 public:
  CommandBarPaintManager();
  virtual ~CommandBarPaintManager();

  Colorref GetColor(int index) const;
  // Replaces entries of the colour table in one call.
  void SetColors(const std::vector<std::pair<int, Colorref>>& entries);

  // Called when the bars are themed and whenever the system settings change.
  virtual void RefreshMetrics();

  virtual void FillCommandBar(Dc& dc, const BarInfo& bar);
  // Measures (draw false) or draws the gripper; returns its size.
  virtual Size DrawGripper(Dc* dc, const BarInfo& bar, bool draw);
  virtual void DrawSeparator(Dc& dc, const BarInfo& bar, const Rect& control);
  virtual void FillDockArea(Dc& dc, const Rect& client);
  // The expand button at the end of a tool bar: measuring sets *rc and
  // returns its size; drawing draws it in *rc.
  virtual Size DrawExpandButton(Dc* dc, const BarInfo& bar, Rect* rc, const BarControlState& st, bool draw);
  // Extra space between a bar's edges and its controls (left, top, right, bottom).
  virtual Rect GetBarBorders(const BarInfo& bar);
  virtual void DrawButtonFace(Dc& dc, const Rect& rc, const BarControlState& st, BarType type,
                              BarPosition position);
  virtual void FillStatusBar(Dc& dc, const Rect& client);
  virtual void DrawStatusBarGripper(Dc& dc, const Rect& r);
  // A status pane with its text; flags bit kNoPaneText leaves the text out.
  virtual void DrawStatusPane(Dc& dc, const Rect& pane, unsigned flags, const std::string& text);
  virtual void DrawStatusPaneBorder(Dc& dc, const Rect& pane);
  // The caption bar of a docking pane over `rc`, with its title.
  virtual void DrawPaneCaption(Dc& dc, const Rect& rc, const std::string& title);
  static constexpr unsigned kNoPaneText = 0x4000000;

  // The status bar's own manager (the layer draws the status bar through it).
  StatusBarPaintManager* GetStatusBarPaintManager() const { return m_pStatusBarPaintManager.get(); }
  void SetStatusBarPaintManager(std::unique_ptr<StatusBarPaintManager> p) { m_pStatusBarPaintManager = std::move(p); }

 protected:
  Colorref m_colors[barcolor::kCount];
  std::unique_ptr<StatusBarPaintManager> m_pStatusBarPaintManager;
};

}  // namespace wyl

// DockingPanes: the frame's docking panes by id, each with a title and an
// icon. A pane's content window is made (MainFrame::OnCreatePaneContent) the
// first time the pane is shown, never before. Panes can be shown, hidden,
// activated, attached to another pane as tabs, floated, and their layout
// saved and restored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

class MainFrame;
class Window;

enum class DockSide { Left, Right, Top, Bottom };
enum class PaneAction { Show, Close, Activate, Float, Dock };

class DockingPanes {
 public:
  explicit DockingPanes(MainFrame& frame);
  ~DockingPanes();
  DockingPanes(const DockingPanes&) = delete;
  DockingPanes& operator=(const DockingPanes&) = delete;

  // A hidden pane; false when the id exists.
  bool CreatePane(int id, std::string_view title, DockSide side, Size size, int icon = 0);
  bool HasPane(int id) const;
  std::vector<int> PaneIds() const;

  void ShowPane(int id);   // shows (making the content on first show) and raises
  void ClosePane(int id);  // hides
  bool IsPaneVisible(int id) const;
  bool IsPaneCreated(int id) const;  // its content window exists
  Window* GetContent(int id) const;
  Window* GetHost(int id) const;     // the window the content lives in
  void ActivatePane(int id);
  void AttachPane(int id, int to_id);  // as tabs of one group
  void FloatPane(int id, const Rect& screen);
  void SetPaneTitle(int id, std::string_view title);
  std::string GetPaneTitle(int id) const;

  // An opaque layout text (positions, sizes, visibility, tabs).
  std::string SaveLayout() const;
  bool RestoreLayout(const std::string& layout);

  struct Impl;

 private:
  Impl* impl_;
};

}  // namespace wyl

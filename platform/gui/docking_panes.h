// DockingPanes: the frame's docking panes by id, each with a title and an
// icon. A pane's content window is made (MainFrame::OnCreatePaneContent) the
// first time the pane is shown, never before. Panes can be shown, hidden,
// activated, attached to another pane as tabs, floated, and their layout
// saved and restored.
//
// Whenever a pane becomes visible - shown by the program, picked among
// tabs by the user, restored with a layout - the frame gets
// MainFrame::OnPaneShown once. What the user may do to a pane (close it,
// float it, move it, pin it) is set per pane by its features: an action a
// pane lacks is never offered, so it is refused before it happens.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

class MainFrame;
class Window;

enum class DockSide { Left, Right, Top, Bottom };
enum class PaneAction { Show, Close, Activate, Float, Dock };

// What the user may do to a pane (bits).
namespace pane {
constexpr unsigned kClosable = 0x1;
constexpr unsigned kFloatable = 0x2;
constexpr unsigned kMovable = 0x4;   // dragged to another side or into a tab group
constexpr unsigned kPinnable = 0x8;  // auto-hidden at its side (the dark kit's pin button)
constexpr unsigned kAllFeatures = kClosable | kFloatable | kMovable | kPinnable;
}  // namespace pane

class DockingPanes {
 public:
  explicit DockingPanes(MainFrame& frame);
  ~DockingPanes();
  DockingPanes(const DockingPanes&) = delete;
  DockingPanes& operator=(const DockingPanes&) = delete;

  // A hidden pane; false when the id exists.
  bool CreatePane(int id, std::string_view title, DockSide side, Size size, int icon = 0,
                  unsigned features = pane::kAllFeatures);
  void SetPaneFeatures(int id, unsigned features);
  unsigned GetPaneFeatures(int id) const;  // 0 for an unknown id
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
  // Floats the pane at a screen rectangle; false when it lacks kFloatable.
  bool FloatPane(int id, const Rect& screen);
  bool IsPaneFloating(int id) const;
  void SetPaneTitle(int id, std::string_view title);
  std::string GetPaneTitle(int id) const;

  // An opaque layout text (positions, sizes, visibility, tabs).
  std::string SaveLayout() const;
  bool RestoreLayout(const std::string& layout);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace wyl

// Synthetic input for window tests: mouse, wheel, keys, dropped files and
// menu choices, delivered through the toolkit's own routing (so a click on a
// top-level window at a point reaches the child under that point, capture
// and implicit grabs included). Points are client coordinates of the window
// passed. Runs offscreen (QT_QPA_PLATFORM=offscreen).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_defs.h"

class QFileDialog;

namespace wyl {
class Dialog;
class Window;
class MainFrame;
class HtmlView;
}  // namespace wyl

namespace wyl::guitest {

// Shows a top-level window and waits until the toolkit reports it exposed.
bool ShowAndWait(Window& top);
// Waits until a shown top-level window is exposed and active, with the focus
// where it put it, so that its rendering does not depend on how soon the
// toolkit got there.
bool WaitUntilActive(Window& top);

void MousePress(Window& w, Point pt, MouseButton b = MouseButton::Left, unsigned keys = 0);
void MouseRelease(Window& w, Point pt, MouseButton b = MouseButton::Left, unsigned keys = 0);
void MouseMove(Window& w, Point pt, unsigned keys = 0);
void MouseClick(Window& w, Point pt, MouseButton b = MouseButton::Left, unsigned keys = 0);
void MouseDoubleClick(Window& w, Point pt, MouseButton b = MouseButton::Left, unsigned keys = 0);
void Wheel(Window& w, Point pt, int delta, unsigned keys = 0);

// A key press and release sent to the window (vk:: codes, letters 'A'..'Z').
void KeyClick(Window& w, int vk, unsigned keys = 0);
void KeyPress(Window& w, int vk, unsigned keys = 0);
void KeyRelease(Window& w, int vk, unsigned keys = 0);
void TypeText(Window& w, const std::string& text);

// Drags files over the window at pt and drops them; returns whether a window
// took the drop.
bool DropFiles(Window& w, Point pt, const std::vector<std::filesystem::path>& files);

// When the next popup menu opens, chooses the item with command `id`
// (0 dismisses the menu).
void ChooseFromNextPopup(int id);

// When the next file dialog opens, selects `file` in it and accepts it
// (an empty path cancels it).
void AcceptNextFileDialog(const std::filesystem::path& file);

// A running file dialog as a user sees it: its check box (when it has one),
// its folder, its selection. Each step lets the dialog repaint.
class FileDialogDriver {
 public:
  explicit FileDialogDriver(QFileDialog* d) : d_(d) {}
  bool HasCheckBox() const;
  std::string CheckBoxCaption() const;  // as set, "&" included
  bool IsCheckBoxChecked() const;
  bool ClickCheckBox();  // false when there is none
  void GoToFolder(const std::filesystem::path& folder);
  void Select(const std::filesystem::path& file);
  void Accept(const std::filesystem::path& file);
  void Cancel();

 private:
  void Repaint();
  QFileDialog* d_;
};
// When the next file dialog opens, calls `driver` with it inside its modal
// loop; the driver should end it (Accept or Cancel).
void DriveNextFileDialog(std::function<void(FileDialogDriver&)> driver);

// When the next modal dialog (Dialog::DoModal) runs, calls `driver` with it
// inside its modal loop, after OnInitDialog and once it is shown and active:
// the driver types, clicks and ends the dialog (ClickControl on IDOK,
// EndDialog) as a user would. A driver that does not end the dialog leaves it
// running.
void DriveNextModalDialog(std::function<void(Dialog&)> driver);

// Clicks the middle of the dialog's control `id`; false when there is none.
bool ClickControl(Dialog& dialog, int id);

// Hovers the pointer at pt long enough for a tip: returns the text the tip
// shows (title and text as shown, HTML), empty when no tip shows.
std::string ShowToolTipAt(Window& w, Point pt);

// Picks the tab of a docking pane among the tabbed panes, as a click on the
// tab would; false when the pane is not tabbed.
bool SelectPaneTab(MainFrame& frame, int pane_id);

// Closes a docking pane as its close button does (the frame may refuse);
// false when there is no such pane.
bool ClosePaneAsUser(MainFrame& frame, int pane_id);

// Announces the opening of top-level menu `index` of a frame (its command
// update pass runs), without showing it.
void AboutToShowMenu(MainFrame& frame, int index);
// Renders top-level menu `index` of a frame as it would show (after its
// update pass), with item `hot` (counted over all items, separators too)
// under the pointer, -1 for none; empty when there is no such menu.
Bitmap RenderMenu(MainFrame& frame, int index, int hot = -1);

// Clicks the first link whose target is `href` in an HTML view; false when
// the page holds no such link.
bool ClickLink(HtmlView& view, const std::string& href);

// Collects the toolkit's warnings while it lives (and passes none on).
class ToolkitWarnings {
 public:
  ToolkitWarnings();
  ~ToolkitWarnings();
  ToolkitWarnings(const ToolkitWarnings&) = delete;
  ToolkitWarnings& operator=(const ToolkitWarnings&) = delete;
  const std::vector<std::string>& Messages() const;
};

}  // namespace wyl::guitest

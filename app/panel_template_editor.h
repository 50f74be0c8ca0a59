// The template editor as the panes open it: on a start template of the
// preset overlay, saving into the overlay's user folder. What it saved is
// handed back so that the preset lists can follow.
#pragma once

#include <filesystem>
#include <string>

namespace wyl {

class Window;
class CMainFrame;
class CMakeZefDlg;
class CWYLDoc;

struct TemplateEditorOutcome {
  bool saved = false;
  std::filesystem::path savedPath;  // the last template file written
};

// Hands the editor what it takes from the document: the image its previews
// and choosers show, the last painting's dry reveal values, and the
// document's side of "Visual Adjust", "Grab Current" and "Use Current".
// `doc` must outlive the editor.
void ConnectTemplateEditor(CMakeZefDlg& dlg, CWYLDoc& doc);

// Runs the editor modally over `parent` with `startTemplate` loaded (none
// when empty); over the main frame it is connected to the frame's document.
TemplateEditorOutcome RunTemplateEditor(Window* parent, const std::filesystem::path& startTemplate);

// The Presets pane's "Edit in Template Editor" on a preset of its list (`path`
// as the list holds it, resolved in the template folders): the editor opens
// on it; what it saved shows in the preset lists and becomes the chosen preset.
void EditPresetInTemplateEditor(CMainFrame& frame, const std::string& path);

}  // namespace wyl

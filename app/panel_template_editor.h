// The template editor as the panes open it: on a start template of the
// preset overlay, saving into the overlay's user folder. What it saved is
// handed back so that the preset lists can follow.
#pragma once

#include <filesystem>

namespace wyl {

class Window;

struct TemplateEditorOutcome {
  bool saved = false;
  std::filesystem::path savedPath;  // the last template file written
};

// Runs the editor modally over `parent` with `startTemplate` loaded (none when empty).
TemplateEditorOutcome RunTemplateEditor(Window* parent, const std::filesystem::path& startTemplate);

}  // namespace wyl

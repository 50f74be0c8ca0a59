// The installer's questions answered by windows: the file-open dialog, the
// install dialog and the program's message box. Used by the document's
// "Install Template..." command and by the opening of a ".wpk" handed to
// the program.
#pragma once

#include <filesystem>

#include "templates/packs/archive_installer.h"

namespace wyl {

class Window;

InstallPrompts MakeInstallPrompts(Window* owner);

// Installs an archive (an empty path asks for one) with the windows
// answering. 1 when installed; the Presets pane is then to be rescanned.
int InstallTemplateArchiveWithWindows(Window* owner, const std::filesystem::path& archive);

}  // namespace wyl

// The open and save prompts of the batch dialogs' list files (".bt1" for the
// template batch, ".bt2" for the file batch); each type remembers its folder.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/core/profile.h"
#include "platform/gui/window.h"

namespace wyl {

// type 1 or 2; the chosen path, or nothing on Cancel.
std::optional<std::filesystem::path> AskBatchFile(Window* owner, Profile& profile, int type, bool open);

}  // namespace wyl

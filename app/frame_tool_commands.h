// The frame's picture commands: the colour corrections of the input photo
// (Levels, Brightness/Contrast, Hue/Saturation, Reduce Colors, Reset All), the bake and resize
// of the painting, the caricature warp of the input, the step tool and the colour-template helper. Each runs its
// dialog modally on the UI thread; the update rules are CommandRule's.
#pragma once

#include "platform/gui/menu.h"

namespace wyl {

class CMainFrame;
class Profile;

// The "Edit", "Adjust" and "Plug-ins" popups of the main menu.
MenuItem EditMenu();
MenuItem AdjustMenu();
MenuItem PluginsMenu();
// The Tools menu's entry of the colour-template helper.
MenuItem TemplateColorHelperItem();

// Runs one of these commands (its rule has been checked by the caller);
// false for any other id.
bool HandleToolCommand(CMainFrame& frame, Profile& profile, int id);

}  // namespace wyl

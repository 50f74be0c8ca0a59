// The guide, help and web commands of the menu and the update check:
// "Show On-Screen Guide" (32949), "Online Guide" (32824), "Go to Home Page"
// (32808), "Plug-ins Page" (32861) and "Check for Update" (32978). The
// frame hands these ids to HelpCommands; the web addresses are settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "help/update_check.h"
#include "platform/gui/command_ui.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace wyl::help {

namespace helpcmd {
constexpr int kOnScreenGuide = 32949, kOnlineGuide = 32824, kHomePage = 32808, kPluginsPage = 32861,
              kCheckForUpdate = 32978;
}

class HelpCommands {
 public:
  static bool Handles(int id);
  // The Help menu's entries for these commands.
  static std::vector<MenuItem> MenuItems();
  // Enabled; the on-screen guide is checked while it is shown.
  static bool OnUpdate(CommandUi& ui);
  // Runs the command with `frame` as the owner of its messages.
  static bool OnCommand(int id, Window* frame);

  // "Guide"/"Onscreen" of the profile, and its toggle (returns the new state).
  static bool IsOnScreenGuideShown();
  static bool ToggleOnScreenGuide();
  // The update check on a worker thread while the window stays alive (no
  // input, wait cursor); then the message and, for a newer version, the
  // download page.
  static UpdateCheckResult RunUpdateCheck(Window* frame, const UpdateCheckSettings& s);
  // Called after an on-screen guide change (the views redraw).
  static void SetGuideChangedHook(std::function<void(bool shown)> hook);
};

}  // namespace wyl::help

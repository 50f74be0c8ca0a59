#include "help/windows/help_commands.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "help/web_addresses.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/cursor.h"
#include "platform/gui/message_box.h"

namespace wyl::help {

namespace {
std::function<void(bool)>& GuideHook() {
  static std::function<void(bool)> h;
  return h;
}
std::string ForDisplay(std::string s) {
  for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, "\n");
  return s;
}
}  // namespace

bool HelpCommands::Handles(int id) {
  return id == helpcmd::kOnScreenGuide || id == helpcmd::kOnlineGuide || id == helpcmd::kHomePage ||
         id == helpcmd::kPluginsPage || id == helpcmd::kCheckForUpdate;
}

std::vector<MenuItem> HelpCommands::MenuItems() {
  return {{helpcmd::kOnScreenGuide, "Show On-Screen &Guide"},
          {helpcmd::kOnlineGuide, "&Online Guide"},
          {helpcmd::kHomePage, "Go to &Home Page"},
          {helpcmd::kPluginsPage, "&Plug-ins Page"}};
}

bool HelpCommands::IsOnScreenGuideShown() { return Profile::App().GetProfileInt("Guide", "Onscreen", 0) != 0; }

bool HelpCommands::ToggleOnScreenGuide() {
  const bool shown = !IsOnScreenGuideShown();
  Profile::App().WriteProfileInt("Guide", "Onscreen", shown ? 1 : 0);
  if (GuideHook()) GuideHook()(shown);
  return shown;
}

void HelpCommands::SetGuideChangedHook(std::function<void(bool)> hook) { GuideHook() = std::move(hook); }

bool HelpCommands::OnUpdate(CommandUi& ui) {
  if (!Handles(ui.id())) return false;
  ui.Enable(true);
  ui.SetCheck(ui.id() == helpcmd::kOnScreenGuide && IsOnScreenGuideShown() ? 1 : 0);
  return true;
}

UpdateCheckResult HelpCommands::RunUpdateCheck(Window* frame, const UpdateCheckSettings& s) {
  struct Shared {
    std::mutex m;
    std::atomic<bool> done{false};
    UpdateCheckResult result;
  };
  auto sh = std::make_shared<Shared>();
  {
    OverrideCursor busy;
    std::thread([sh, s] {
      UpdateCheckResult r = CheckForUpdate(s);
      std::lock_guard<std::mutex> g(sh->m);
      sh->result = std::move(r);
      sh->done = true;
    }).detach();
    // The fetch ends within its own time limits; the bound here is a second guard.
    Application::PumpingWait([&] { return sh->done.load(); }, 4 * s.timeout_ms + 2000);
  }
  UpdateCheckResult r;
  {
    std::lock_guard<std::mutex> g(sh->m);
    if (sh->done) r = sh->result;
    else r.message = "Could not reach the update server.\r\nPlease check your internet connection and try again.";
  }
  MessageBox(frame, ForDisplay(r.message), "Check for Update", MB_OK | MB_ICONINFORMATION);
  if (r.status == UpdateStatus::kNewer && IsWebAddress(r.open_url)) ShellOpen(r.open_url);
  return r;
}

bool HelpCommands::OnCommand(int id, Window* frame) {
  const WebAddresses web = WebAddresses::Load(Profile::App());
  switch (id) {
    case helpcmd::kOnScreenGuide: ToggleOnScreenGuide(); return true;
    case helpcmd::kOnlineGuide: ShellOpen(web.online_guide); return true;
    case helpcmd::kHomePage: ShellOpen(web.home_page); return true;
    case helpcmd::kPluginsPage: ShellOpen(web.plugins_page); return true;
    case helpcmd::kCheckForUpdate: {
      static bool running = false;
      if (running) return true;
      running = true;
      UpdateCheckSettings s;
      s.version_text_url = web.version_text;
      s.default_download_page = web.download_page;
      RunUpdateCheck(frame, s);
      running = false;
      return true;
    }
    default: return false;
  }
}

}  // namespace wyl::help

#include "app/desktop_app.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/headless_paint.h"
#include "app/main_frame_wnd.h"
#include "app/options_values.h"
#include "app/splash_wnd.h"
#include "app/program_start.h"
#include "document/settings/painter_profile.h"
#include "document/wyl_doc.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "platform/core/wakeup_channel.h"
#include "platform/gui/application.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/message_box.h"
#include "ui/black_message_box.h"

namespace wyl {

std::filesystem::path DefaultTemplatePath(const std::filesystem::path& stored) {
  std::error_code ec;
  if (!stored.empty() && std::filesystem::is_regular_file(stored, ec)) return stored;
  const std::filesystem::path folder = GetStockContentFolder() / "objectpacks";
  if (std::filesystem::is_regular_file(folder / "Quorrin.zef", ec)) return folder / "Quorrin.zef";
  std::vector<std::filesystem::path> found;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".zef" && it->is_regular_file(ec)) found.push_back(it->path());
  std::sort(found.begin(), found.end());
  return found.empty() ? std::filesystem::path() : found.front();
}

bool ParseDesktopArguments(int argc, char** argv, DesktopArguments& out, std::string* error) {
  out = DesktopArguments{};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quit-after") {
      char* end = nullptr;
      const long ms = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
      if (i + 1 >= argc || *end != '\0' || ms < 0 || ms > 24L * 3600 * 1000) {
        if (error) *error = "--quit-after needs a time in milliseconds";
        return false;
      }
      out.quitAfterMs = static_cast<int>(ms);
      ++i;
    } else if (!a.empty() && a[0] == '-') {
      if (error) *error = "unknown argument " + a;
      return false;
    } else if (out.open.empty()) {
      std::error_code ec;
      out.open = std::filesystem::absolute(a, ec);
      if (ec) out.open = a;
    } else {
      if (error) *error = "only one file can be opened at the start";
      return false;
    }
  }
  return true;
}

int RunDesktop(int argc, char** argv) {
  DesktopArguments args;
  std::string parseError;
  if (!ParseDesktopArguments(argc, argv, args, &parseError)) {
    std::fprintf(stderr, "wylvora: %s\n", parseError.c_str());
    PrintUsage(stderr);
    return 2;
  }
  const std::filesystem::path toOpen = args.open;
  // One program per user: a second start hands its path over and ends.
  // Paths that arrive before the frame exists wait for it.
  struct Relay {
    std::mutex lock;
    CMainFrame* frame = nullptr;
    std::vector<std::string> early;
  } relay;
  WakeupListener listener;
  std::string error;
  if (!listener.Start(
          [&relay](const std::string& p) {
            std::lock_guard<std::mutex> l(relay.lock);
            if (relay.frame)
              relay.frame->OnWakeupPath(p);
            else
              relay.early.push_back(p);
          },
          &error)) {
    if (SendWakeupPath(toOpen.string(), &error)) return 0;
    std::fprintf(stderr, "wylvora: %s\n", error.c_str());
  }

  Application app(argc, argv, "wylvora");
  ui::InstallDarkMessageBox("Wylvora PRO");
  CSplashWnd::EnableSplashScreen(true);
  Profile& profile = Profile::App();
  PainterSettings settings;
  ReadStartupSettings(profile, settings);
  if (RegisterProgramFileTypesOnce(profile, &error) != 0)
    std::fprintf(stderr, "wylvora: the template file type is not registered: %s\n", error.c_str());
  int code = 0;
  {
    CWYLDoc doc;
    doc.SetPainterSettings(&settings);
    {
      // The Options values as stored, each brought into its range (a
      // negative radius stored reads back as a huge one); the video export's
      // intervals are the document's.
      OptionsValues v;
      v.Read(doc);
      v.ReadVideo(profile);
      v.Apply(doc);
    }
    CMainFrame frame(doc, profile);
    if (!frame.Build()) {
      std::fprintf(stderr, "wylvora: the main window could not be made\n");
      return 1;
    }
    const std::filesystem::path templ = DefaultTemplatePath(settings.m_sTemplatePath);
    if (!templ.empty() && !frame.SelectTemplate(templ, &error))
      std::fprintf(stderr, "wylvora: %s: %s\n", templ.string().c_str(), error.c_str());
    app.SetMainWindow(&frame);
    frame.ShowWindow(true);
    // The splash, made while the frame was built, stays above it until it closes.
    if (CSplashWnd* splash = CSplashWnd::Current()) {
      splash->BringToTop();
      splash->SetForeground();
    }
    // A program that cannot find its content says so at once, rather than
    // opening with an empty Presets list and painting without its effects.
    if (const std::string missing = MissingStockContent(GetStockContentFolder()); !missing.empty()) {
      const size_t split = missing.find('\n');
      std::fprintf(stderr, "wylvora: %s: %s\n", missing.substr(0, split).c_str(), missing.substr(split + 1).c_str());
      MessageBox(&frame, missing, "", MB_OK | MB_ICONWARNING);
    }
    if (!toOpen.empty()) frame.SetPendingOpen(toOpen, 1000);
    if (args.quitAfterMs >= 0) frame.QuitAfterFirstPaint(args.quitAfterMs);
    {
      std::lock_guard<std::mutex> l(relay.lock);
      relay.frame = &frame;
      for (const std::string& p : relay.early) frame.OnWakeupPath(p);
      relay.early.clear();
    }
    code = app.Run();
    CSplashWnd::Release();
    // The listener's thread is joined before the frame goes.
    listener.Stop();
    if (doc.IsPainting()) doc.StopPainting(3000);
  }
  SavePainterSettings(profile, settings, PainterSettingsWriter::kExit);
  return code;
}

}  // namespace wyl
